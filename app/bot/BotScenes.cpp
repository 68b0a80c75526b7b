#include "app/bot/BotScenes.h"

#include <algorithm>
#include <charconv>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/OnScreenButton.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiScrollView.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "game/frontend/Guide.h"
#include "game/player/PlayerController.h"

namespace app {
namespace {

constexpr std::string_view kLevelLabel = "Level ";
constexpr float kMarkReached = 0.4f;  // m from the ring's middle at which the bot lets go

// The tutorial of the scene: the Guide on a canvas on screen, or nothing.
const game::Guide* SceneGuide(engine::UiSystem& ui) {
    for (const engine::UiSystem::Node& node : ui.Nodes()) {
        if (const auto* guide = node.canvas->Owner().GetComponent<game::Guide>()) return guide;
    }
    return nullptr;
}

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

std::optional<BotMove> BotScenes::Step() {
    // A tap lifts in the next frame; on the tutorial the hero's controls stay still meanwhile.
    if (fingerDown_) {
        world_.GetService<engine::InputSystem>().TouchUp(kFinger);
        fingerDown_ = false;
        return scene_ == "Guide" ? std::optional<BotMove>(BotMove{}) : std::nullopt;
    }
    const double now = world_.GetTime().gameTime;
    if (world_.CurrentScene() != scene_) {
        scene_ = world_.CurrentScene();
        sceneSince_ = now;
    }
    // Only the tutorial and the menu are this part's to play; elsewhere it need not look at all.
    if (scene_ == "Guide") {
        const game::Guide* guide = SceneGuide(world_.GetService<engine::UiSystem>());
        return guide == nullptr ? std::nullopt : PlayGuide(*guide, now);
    }
    if (scene_ != "Menu") return std::nullopt;
    if (drag_) {
        StepScroll(now);
        return std::nullopt;
    }
    if (now - sceneSince_ < kLookSeconds || now - lastTap_ < kTapSeconds) return std::nullopt;
    if (StartScroll()) return std::nullopt;
    if (const std::optional<SeenButton> button = Choose(VisibleButtons())) Tap(button->centre, now);
    return std::nullopt;
}

bool BotScenes::StartScroll() {
    auto& ui = world_.GetService<engine::UiSystem>();
    for (const engine::UiSystem::Node& node : ui.Nodes()) {
        const auto* scroll = node.object->GetComponent<engine::UiScrollView>();
        if (scroll == nullptr || !scroll->IsActiveAndEnabled()) continue;
        if (scroll->Offset().y >= scroll->MaxOffset().y - 1.0f) continue;
        const engine::UiBox screen = node.canvas->CanvasToScreen(scroll->Window());
        drag_ = Drag{screen.min + screen.size * engine::Vec2(0.5f, 0.85f),
                     screen.min + screen.size * engine::Vec2(0.5f, 0.15f)};
        world_.GetService<engine::InputSystem>().TouchDown(kFinger, ToPointer(drag_->from));
        return true;
    }
    return false;
}

void BotScenes::StepScroll(double now) {
    constexpr int kMoveFrames = 6;
    auto& input = world_.GetService<engine::InputSystem>();
    if (++drag_->frame > kMoveFrames) {
        input.TouchUp(kFinger);
        drag_.reset();
        // A person drags on at once while the list still runs on; the pause is for reading it.
        lastTap_ = now - (kTapSeconds - kDragPauseSeconds);
        return;
    }
    const float along = static_cast<float>(drag_->frame) / kMoveFrames;
    input.TouchMove(kFinger, ToPointer(drag_->from + (drag_->to - drag_->from) * along));
}

std::optional<BotMove> BotScenes::PlayGuide(const game::Guide& guide, double now) {
    const game::PlayerController* hero = guide.player.Get();
    if (hero == nullptr) return std::nullopt;
    // The ring: straight at it, and still once there.
    if (const engine::Transform* mark = guide.moveMark.Get();
        mark != nullptr && mark->Owner().ActiveInHierarchy()) {
        const engine::Vec3 to = mark->Position() - hero->GetTransform().Position();
        const engine::Vec2 flat(to.x, to.z);
        const float length = glm::length(flat);
        BotMove move;
        if (length > kMarkReached) move.stick = flat / length;
        return move;
    }
    // A skill button on offer: tap it.
    for (const engine::Ref<engine::OnScreenButton>& offered : {guide.hitGroundButton, guide.ThrowButton}) {
        const engine::OnScreenButton* button = offered.Get();
        if (button == nullptr || !button->IsActiveAndEnabled()) continue;
        if (now - sceneSince_ >= kLookSeconds && now - lastTap_ >= kTapSeconds) {
            if (const std::optional<engine::Vec2> at = Reachable(*button)) Tap(*at, now);
        }
        return BotMove{};
    }
    return std::nullopt;
}

std::optional<engine::Vec2> BotScenes::Reachable(const engine::OnScreenButton& button) const {
    auto& ui = world_.GetService<engine::UiSystem>();
    for (const engine::UiSystem::Node& node : ui.Nodes()) {
        if (node.object != &button.Owner()) continue;
        const engine::UiBox screen = node.canvas->CanvasToScreen(node.rect);
        const engine::Vec2 centre = screen.min + screen.size * 0.5f;
        if (ui.HitTest(centre).component != &button) return std::nullopt;
        return centre;
    }
    return std::nullopt;
}

void BotScenes::Tap(engine::Vec2 pixel, double now) {
    world_.GetService<engine::InputSystem>().TouchDown(kFinger, ToPointer(pixel));
    fingerDown_ = true;
    lastTap_ = now;
}

std::optional<BotScenes::SeenButton> BotScenes::Choose(const std::vector<SeenButton>& buttons) const {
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

std::vector<BotScenes::SeenButton> BotScenes::VisibleButtons() const {
    auto& ui = world_.GetService<engine::UiSystem>();
    std::vector<SeenButton> seen;
    for (const engine::UiSystem::Node& node : ui.Nodes()) {
        auto* button = node.object->GetComponent<engine::UiButton>();
        if (button == nullptr || !button->TakesClicks()) continue;
        const engine::UiBox screen = node.canvas->CanvasToScreen(node.rect);
        const engine::Vec2 centre = screen.min + screen.size * 0.5f;
        // Beyond the screen's edge, or covered by something else (a panel on top), it is not
        // there for a person.
        const engine::Vec2 size = ui.ScreenSize();
        if (centre.x < 0.0f || centre.y < 0.0f || centre.x > size.x || centre.y > size.y) continue;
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
