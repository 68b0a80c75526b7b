/*
 * Passes screen metrics, pointer positions and triangles between the UI and the Draw2D and Window
 * services, in one of two builds. With KELM_UI_RENDER and the render headers present, Submit
 * copies each batch's vertices and draws them with a texture from a cache held as a world service.
 * Otherwise the same three functions are stubs: no screen is reported, pointers map straight onto
 * the given size and nothing is drawn.
 */
#include "engine/ui/UiRenderBridge.h"

#include "engine/ui/UiDrawList.h"

#if defined(KELM_UI_RENDER) && __has_include("engine/render/Draw2D.h") && \
                                             __has_include("engine/render/Texture.h")
#define KELM_UI_DRAWS 1
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#endif

namespace engine {

#ifdef KELM_UI_DRAWS
namespace {

std::shared_ptr<Texture> MakeTexture(const Sprite& sprite) {
    auto texture = Texture::FromPixels(sprite.Width(), sprite.Height(), sprite.Pixels().data());
    texture->SetName("ui/" + sprite.Name());
    return texture;
}

// Textures of the sprites drawn so far. A texture goes once its sprite is used nowhere else
// (the last frame's draw list holds the sprites it drew, so nothing in flight is dropped).
class UiTextures : public Service {
public:
    explicit UiTextures(World&) {}

    const Texture* For(const std::shared_ptr<const Sprite>& sprite) {
        auto found = entries_.find(sprite.get());
        if (found == entries_.end())
            found = entries_.emplace(sprite.get(), Entry{sprite, MakeTexture(*sprite)}).first;
        return found->second.texture.get();
    }
    void Sweep() {
        // A count of 1 means the cache's own pointer is the last one.
        std::erase_if(entries_, [](const auto& item) { return item.second.sprite.use_count() == 1; });
    }

private:
    struct Entry {
        std::shared_ptr<const Sprite> sprite;
        std::shared_ptr<Texture> texture;
    };
    // Keyed by address, which stays unique because each entry keeps its sprite alive.
    std::unordered_map<const Sprite*, Entry> entries_;
};

}  // namespace

bool UiRenderBridge::QueryScreen(World& world, Vec2& size, UiBox& safeArea) {
    auto* draw = world.FindService<Draw2D>();
    // size and safeArea stay untouched when this fails, so callers must test the result.
    if (draw == nullptr) return false;
    size = draw->ScreenSize();
    const Vec4 area = draw->SafeArea();  // x, y, width, height
    safeArea = {Vec2(area.x, area.y), Vec2(area.z, area.w)};
    return true;
}

Vec2 UiRenderBridge::PointerToScreen(World& world, Vec2 fraction, Vec2 screenSize) {
    const auto* window = world.FindService<Window>();
    if (window == nullptr || !window->IsOpen() || window->DrawableSize().x <= 0.0f)
        return fraction * screenSize;
    const Vec4 view = window->View();  // x, y, width, height in drawable pixels
    // With a drawable 2000 wide and a view starting at x = 100, fraction 0.5 gives 1000 - 100 =
    // 900; a pointer left of the view gives a negative x.
    return fraction * window->DrawableSize() - Vec2(view.x, view.y);
}

void UiRenderBridge::Submit(World& world, const UiDrawList& list) {
    // Returns before GetService, so a UI with nothing to show asks for neither service and sweeps
    // nothing.
    if (list.Batches().empty()) return;
    auto& draw = world.GetService<Draw2D>();
    auto& textures = world.GetService<UiTextures>();
    std::vector<Vertex2D> vertices;
    for (const UiDrawBatch& batch : list.Batches()) {
        vertices.clear();
        for (std::size_t i = batch.first; i < batch.first + batch.count; ++i) {
            const UiVertex& v = list.Vertices()[i];
            Vertex2D out{};
            out.position = v.position;
            out.uv = v.uv;
            out.color = v.color;
            vertices.push_back(out);
        }
        // A batch without a sprite is drawn with a null texture.
        draw.Triangles(vertices.data(), vertices.size(), batch.sprite ? textures.For(batch.sprite) : nullptr);
    }
    textures.Sweep();
}

#else

bool UiRenderBridge::QueryScreen(World&, Vec2&, UiBox&) {
    return false;
}
Vec2 UiRenderBridge::PointerToScreen(World&, Vec2 fraction, Vec2 screenSize) {
    return fraction * screenSize;
}
void UiRenderBridge::Submit(World&, const UiDrawList&) {}

#endif

}  // namespace engine
