#include "app/bot/BotScenes.h"

#include <algorithm>
#include <charconv>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"

namespace app {
namespace {

constexpr std::string_view kLevelLabel = "Level ";

// The level number a menu row's label reads ("Level 3"), or nothing.
std::optional<int> LevelNumber(const std::string& label) {
    if (!label.starts_with(kLevelLabel)) return std::nullopt;
    int number = 0;
    const char* first = label.data() + kLevelLabel.size();
    const auto [end, error] = std::from_chars(first, label.data() + label.size(), number);
    if (error != std::errc{} || end == first) return std::nullopt;
    return number;
}

}  // namespace

void BotScenes::Step() {
    auto& input = world_.GetService<engine::InputSystem>();
    if (fingerDown_) {
        input.TouchUp(kFinger);
        fingerDown_ = false;
        return;
    }
    const double now = world_.GetTime().gameTime;
    if (world_.CurrentScene() != scene_) {
        scene_ = world_.CurrentScene();
        sceneSince_ = now;
    }
    // Only the tutorial and the menu are this part's to play; elsewhere it need not look at all.
    if (scene_ != "Guide" && scene_ != "Menu") return;
    if (now - sceneSince_ < kLookSeconds || now - lastTap_ < kTapSeconds) return;
    const std::optional<SeenButton> button = Choose(VisibleButtons());
    if (!button) return;
    input.TouchDown(kFinger, ToPointer(button->centre));
    fingerDown_ = true;
    lastTap_ = now;
}

std::optional<BotScenes::SeenButton> BotScenes::Choose(const std::vector<SeenButton>& buttons) const {
    if (scene_ == "Guide") {
        if (buttons.empty()) return std::nullopt;
        return buttons.front();
    }
    if (scene_ == "Menu") {
        std::optional<SeenButton> best;
        int bestLevel = 0;
        for (const SeenButton& button : buttons) {
            const std::optional<int> level = LevelNumber(button.label);
            if (level && *level > bestLevel) {
                bestLevel = *level;
                best = button;
            }
        }
        return best;
    }
    return std::nullopt;
}

std::vector<BotScenes::SeenButton> BotScenes::VisibleButtons() const {
    auto& ui = world_.GetService<engine::UiSystem>();
    std::vector<SeenButton> seen;
    for (const engine::UiSystem::Node& node : ui.Nodes()) {
        auto* button = node.object->GetComponent<engine::UiButton>();
        if (button == nullptr || !button->TakesClicks()) continue;
        const engine::UiBox screen = node.canvas->CanvasToScreen(node.rect);
        const engine::Vec2 centre = screen.min + screen.size * 0.5f;
        // Covered by something else (a panel on top), it is not there for a person.
        if (ui.HitTest(centre).component != button) continue;
        std::string label;
        const auto texts = node.object->GetComponentsInChildren<engine::UiText>();
        if (!texts.empty()) label = texts.front()->text;
        seen.push_back({std::move(label), centre});
    }
    return seen;
}

// The inverse of the UI's pointer mapping: a pixel of the UI's screen as a fraction of the
// window (of the screen without one).
engine::Vec2 BotScenes::ToPointer(engine::Vec2 pixel) const {
    const auto* window = world_.FindService<engine::Window>();
    if (window != nullptr && window->IsOpen() && window->DrawableSize().x > 0.0f) {
        const engine::Vec4 view = window->View();
        return (pixel + engine::Vec2(view.x, view.y)) / window->DrawableSize();
    }
    return pixel / world_.GetService<engine::UiSystem>().ScreenSize();
}

}  // namespace app
