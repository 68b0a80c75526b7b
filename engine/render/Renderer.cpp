/*
 * Splits a frame into asking and drawing: the render phase only raises a flag, and FinishFrame
 * lowers it, runs the passes and empties the 2D list. What belongs to GL sits in a Device tied to
 * one context, built by the first draw that finds a context and rebuilt when the current one
 * changes. A finished draw leaves behind its counts and a note of where it went, which ReadPixels
 * needs to find the picture.
 */
#include "engine/render/Renderer.h"

#include <GLES3/gl3.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Report.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraFollow.h"
#include "engine/render/Draw2D.h"
#include "engine/render/DriverAllocations.h"
#include "engine/render/EffectPass.h"
#include "engine/render/FrameView.h"
#include "engine/render/GlContext.h"
#include "engine/render/MeshPass.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/OverlayPass.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkyPass.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/Window.h"

namespace engine {

// The passes and the offscreen target of one GL context.
class Renderer::Device {
public:
    const std::uint64_t context = GlContext::Current();
    SkyPass sky;
    MeshPass meshes;
    EffectPass effects;
    OverlayPass overlay;
    std::unique_ptr<OffscreenTarget> target;  // made at the first offscreen frame of a size
};

Renderer::Renderer(World& world) : world_(world) {
    // The callback reads stats_ when it is called, and Draw writes stats_ only at its end, so a
    // half-counted frame is not reported.
    world.GetService<Report>().SetSection("stats", [this] {
        return nlohmann::json{{"drawCalls", stats_.drawCalls}, {"triangles", stats_.triangles}};
    });
}

// Defined here because destroying the unique_ptr needs the complete Device, which the header only
// declares.
Renderer::~Renderer() = default;

void Renderer::Step(FramePhase phase) {
    if (phase == FramePhase::Animation) {
        const float dt = world_.GetTime().deltaTime;
        const double now = world_.GetTime().gameTime;
        // Copies: an effect's step never registers or removes one, but be safe against it.
        for (ParticleSystem* effect : std::vector<ParticleSystem*>(particles_)) effect->Simulate(dt);
        for (TrailRenderer* trail : std::vector<TrailRenderer*>(trails_)) trail->Sample(now);
    } else if (phase == FramePhase::Render) {
        framePending_ = true;
    }
}

void Renderer::FinishFrame() {
    if (!framePending_) return;
    // Lowered before drawing, so a Draw that returns early still uses up the request, and the 2D
    // list is still cleared instead of piling up.
    framePending_ = false;
    Draw();
    world_.GetService<Draw2D>().Clear();
}

void Renderer::SetOffscreenTarget(int width, int height) {
    if (width < 1 || height < 1) {
        throw std::invalid_argument("Renderer::SetOffscreenTarget: size " + std::to_string(width) + " x " +
                                    std::to_string(height));
    }
    // Only the size is kept; BindTarget makes the GL object at the next draw, so no context is
    // needed here.
    targetWidth_ = width;
    targetHeight_ = height;
}

void Renderer::ClearOffscreenTarget() {
    targetWidth_ = targetHeight_ = 0;
    // Must fall together with the target, since ReadPixels dereferences the target when this is
    // set.
    lastFrameOffscreen_ = false;
    if (device_) device_->target.reset();
}

Camera* Renderer::MainCamera() const {
    Camera* best = nullptr;
    for (Camera* camera : cameras_) {
        // Strictly greater, so among equal depths the camera registered first wins: depths 0, 5, 5
        // give the second camera.
        if (best == nullptr || camera->depth > best->depth) best = camera;
    }
    return best;
}

Renderer::Device* Renderer::GetDevice() {
    const std::uint64_t context = GlContext::Current();
    if (context == 0) return nullptr;
    if (!device_ || device_->context != context) {
        device_.reset();
        device_ = std::make_unique<Device>();
    }
    return device_.get();
}

void Renderer::Draw() {
    Window* window = world_.FindService<Window>();
    if (window == nullptr || !window->IsOpen()) return;
    // A window that cannot draw stops the frame only when it is the destination; offscreen drawing
    // still needs it open.
    if (!HasOffscreenTarget() && !window->CanDraw()) return;
    // Uploads and shader builds allocate inside the driver for as long as it lives.
    const DriverAllocations driver;
    Device* device = GetDevice();
    if (device == nullptr) return;

    RenderStats stats;
    const Vec2 size = BindTarget(*device, *window);
    const Camera* camera = MainCamera();
    const Vec4 background = camera != nullptr ? camera->backgroundColor : Vec4(0, 0, 0, 1);
    glClearColor(background.r, background.g, background.b, 1.0f);
    // BindTarget has left the scissor on the view and depth writes on. A clear obeys both: the
    // bars stay black, and the depth buffer really is reset.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    if (camera != nullptr) {
        const FrameView view = FrameView::Of(*camera, size.x / size.y);
        std::vector<MeshPass::Silhouette> silhouettes;
        for (const CameraFollow* follow : follows_) {
            // Skips a follow whose target is null; alpha 0 turns the silhouette off, the same test
            // the mesh shader makes.
            if (const Transform* target = follow->target.Get();
                target != nullptr && follow->silhouette.a > 0.0f)
                silhouettes.push_back({target, follow->silhouette});
        }
        // Has to precede both mesh draws, which are handed no renderer list of their own.
        device->meshes.Collect(meshes_, view, silhouettes);
        device->meshes.DrawOpaque(
            view, FrameLights::Gather(lights_, Vec3(camera->ambientColor), view.position), stats);
        device->sky.Draw(view, stats);
        device->effects.DrawShadows(shadows_, view, stats);
        device->meshes.DrawTransparent(view, stats);
        device->effects.DrawParticles(particles_, view, stats);
        device->effects.DrawLines(lines_, view, stats);
        device->effects.DrawTrails(trails_, world_.GetTime().gameTime, view, stats);
        glBindVertexArray(0);
    }
    // Outside the camera branch, so 2D content appears even with no camera, over plain black.
    device->overlay.Draw(world_.GetService<Draw2D>(), stats);

    // Scissor and depth mask outlive the frame in the context, and would limit a later clear if
    // left as the passes set them.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    stats_ = stats;
    drewAny_ = true;
}

Vec2 Renderer::BindTarget(Device& device, const Window& window) {
    int viewX = 0, viewY = 0, viewW = targetWidth_, viewH = targetHeight_;
    if (HasOffscreenTarget()) {
        if (!device.target || device.target->Width() != targetWidth_ ||
            device.target->Height() != targetHeight_) {
            // Made before the old one goes: a size the driver refuses leaves the last frame readable.
            device.target = std::make_unique<OffscreenTarget>(targetWidth_, targetHeight_);
        }
        device.target->Bind();
        lastFrameOffscreen_ = true;
    } else {
        lastFrameOffscreen_ = false;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        const Vec2 drawable = window.DrawableSize();
        const Vec4 v = window.View();
        viewX = static_cast<int>(v.x);
        viewW = static_cast<int>(v.z);
        viewH = static_cast<int>(v.w);
        // The view's y counts down from the top, GL's up from the bottom: in a drawable 720 high,
        // a view at y 100 and 540 high starts at 720 - 100 - 540 = 80.
        viewY = static_cast<int>(drawable.y) - static_cast<int>(v.y) - viewH;
        // Letterbox bars.
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, static_cast<int>(drawable.x), static_cast<int>(drawable.y));
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glViewport(viewX, viewY, viewW, viewH);
    glScissor(viewX, viewY, viewW, viewH);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glActiveTexture(GL_TEXTURE0);
    return Vec2(static_cast<float>(viewW), static_cast<float>(viewH));
}

Image Renderer::ReadPixels() {
    FinishFrame();
    Image image;
    // drewAny_ stays true once set, so the context is checked too: a device from another context
    // holds no readable picture here.
    if (!drewAny_ || GlContext::Current() == 0 || !device_ || device_->context != GlContext::Current())
        return image;
    int x = 0, y = 0, w = 0, h = 0;
    // Asks where the last frame went, not HasOffscreenTarget(): a target may have been set since,
    // with nothing drawn into it yet.
    if (lastFrameOffscreen_) {
        device_->target->Bind();
        w = device_->target->Width();
        h = device_->target->Height();
    } else {
        Window* window = world_.FindService<Window>();
        if (window == nullptr || !window->CanDraw()) return image;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        const Vec4 v = window->View();
        x = static_cast<int>(v.x);
        w = static_cast<int>(v.z);
        h = static_cast<int>(v.w);
        y = static_cast<int>(window->DrawableSize().y) - static_cast<int>(v.y) - h;
    }
    image.width = w;
    image.height = h;
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    const std::size_t size = row * static_cast<std::size_t>(h);
    // Read into memory nobody clears first, then copied once, rows reversed: GL reads bottom-up,
    // pictures are top-down.
    // new[] and not make_unique_for_overwrite: the web build's library has none.
    const std::unique_ptr<std::uint8_t[]> read(new std::uint8_t[size]);
    // Rows then follow each other without padding, as the copy below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, read.get());
    image.rgba.reserve(size);
    // Walks down from the end: 3 rows of 8 bytes are copied as 16..24, 8..16, 0..8. An empty size
    // skips the loop.
    for (std::size_t offset = size; offset > 0; offset -= row) {
        image.rgba.insert(image.rgba.end(), read.get() + offset - row, read.get() + offset);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return image;
}

}  // namespace engine
