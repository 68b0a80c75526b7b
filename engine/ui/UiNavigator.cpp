#include "engine/ui/UiNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/ControlPath.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiNavigation.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// How well `to` answers a push from `from` along an axis (0 x, 1 y) towards sign (+1 right or
// down, -1 left or up); lower is better, none when it does not lie that way. Buttons in the
// push's beam (overlapping it across the axis) come before any outside it, so that a grid and a
// row of buttons walk as they look; then the nearer along the push, then the better lined up.
std::optional<double> PushScore(const UiBox& from, const UiBox& to, int axis, float sign) {
    const int across = 1 - axis;
    // Neighbours may overlap a little along the push, not more.
    const float slack = 0.25f * std::min(from.size[axis], to.size[axis]);
    const float gap = sign > 0.0f ? to.min[axis] - from.Max()[axis] : from.min[axis] - to.Max()[axis];
    if (gap < -slack) return std::nullopt;
    const float overlap =
        std::min(from.Max()[across], to.Max()[across]) - std::max(from.min[across], to.min[across]);
    const double along = std::max(gap, 0.0f);
    const double offset = std::abs(from.Center()[across] - to.Center()[across]);
    constexpr double kOutsideBeam = 1e12;
    return (overlap > 0.0f ? 0.0 : kOutsideBeam) + 13.0 * along * along + offset * offset;
}

}  // namespace

void UiNavigator::Register(UiNavigation& scope) {
    if (std::find(scopes_.begin(), scopes_.end(), &scope) == scopes_.end()) scopes_.push_back(&scope);
    scopesChanged_ = true;
}

void UiNavigator::Unregister(UiNavigation& scope) {
    std::erase(scopes_, &scope);
    std::erase_if(covered_, [&scope](const Covered& c) { return c.scope == &scope; });
    scopesChanged_ = true;
}

void UiNavigator::Step(UiSystem& ui, bool pointerActivity) {
    keysTaken_ = false;
    static const ControlId kMouse = *ControlPath::Parse("<Mouse>/position");
    const auto& devices = world_.GetService<InputSystem>();
    const Vec2 mouse = devices.Read(kMouse);
    // A player who points has no need of the focus, on this screen or the next.
    if (pointerActivity || mouse != mouse_) visible_ = false;
    mouse_ = mouse;
    // Nothing shown asks for the keys (a battle in play): they are the game's alone.
    if (scopes_.empty() && !scopesChanged_) return;
    // A pointer's click may have changed the screen since this frame's layout.
    bool laidOut = false;
    const auto layOut = [&] {
        if (!laidOut) ui.Layout();
        laidOut = true;
    };
    if (scopesChanged_) {
        scopesChanged_ = false;
        layOut();
        UiNavigation* top = scopes_.empty() ? nullptr : FindTop(ui);
        if (top != top_.Get()) {
            // A screen that a panel covers keeps its focus for when the panel goes.
            if (UiNavigation* covered = top_.Get();
                covered != nullptr && std::find(scopes_.begin(), scopes_.end(), covered) != scopes_.end())
                covered_.push_back({covered, focus_, focusRect_});
            top_ = top;
            focus_ = Ref<UiButton>();
            const auto back = std::find_if(covered_.begin(), covered_.end(),
                                           [top](const Covered& c) { return c.scope == top; });
            if (back != covered_.end()) {
                focus_ = back->focus;
                focusRect_ = back->rect;
                covered_.erase(back);
            }
            unsettled_ = true;
            arrivedAt_ = world_.GetTime().realTime;
            input.WaitForRelease(devices);
        }
    }
    if (top_.Get() == nullptr) return;
    keysTaken_ = true;
    commands_.clear();
    input.Read(devices, world_.GetTime().realTime, commands_);
    if (visible_ && !unsettled_) {
        const UiButton* focused = focus_.Get();
        unsettled_ = focused == nullptr || !Holds(*focused);
    }
    if (!commands_.empty()) layOut();
    for (const UiNavCommand command : commands_) {
        Run(ui, command);
        // The click brought another screen: the next frame takes it up.
        if (scopesChanged_) break;
    }
}

void UiNavigator::Run(UiSystem& ui, UiNavCommand command) {
    if (!visible_) {
        // The first key only shows where the focus is; Back needs no focus and acts at once.
        visible_ = true;
        const UiButton* focused = focus_.Get();
        unsettled_ = unsettled_ || focused == nullptr || !Holds(*focused);
        if (command != UiNavCommand::Back) return;
    }
    Settle(ui);
    const bool ready = world_.GetTime().realTime - arrivedAt_ >= arrivalGuard;
    switch (command) {
        case UiNavCommand::Submit:
            if (!ready) return;
            if (UiButton* focused = focus_.Get(); focused != nullptr && Holds(*focused)) focused->Click();
            return;
        case UiNavCommand::Back:
            if (!ready) return;
            if (UiButton* back = top_->backButton.Get(); back != nullptr && back->TakesClicks())
                back->Click();
            return;
        default:
            Move(ui, command);
            return;
    }
}

UiButton* UiNavigator::Focused(UiSystem& ui) {
    if (!visible_ || top_.Get() == nullptr) return nullptr;
    Settle(ui);
    UiButton* focused = focus_.Get();
    return focused != nullptr && Holds(*focused) ? focused : nullptr;
}

UiButton* UiNavigator::Settled() const {
    if (!visible_ || unsettled_ || top_.Get() == nullptr) return nullptr;
    UiButton* focused = focus_.Get();
    return focused != nullptr && Holds(*focused) ? focused : nullptr;
}

bool UiNavigator::Holds(const UiButton& button) const {
    const UiNavigation* top = top_.Get();
    return top != nullptr && button.TakesClicks() && button.GetTransform().IsChildOf(top->GetTransform());
}

UiNavigation* UiNavigator::FindTop(UiSystem& ui) const {
    // Nodes come in drawing order, canvases by sort order: the last scope is the one on top.
    UiNavigation* top = nullptr;
    for (const UiSystem::Node& node : ui.Nodes()) {
        if (!node.object->IsAlive()) continue;
        auto* scope = node.object->GetComponent<UiNavigation>();
        if (scope != nullptr && std::find(scopes_.begin(), scopes_.end(), scope) != scopes_.end())
            top = scope;
    }
    return top;
}

std::vector<UiNavigator::Candidate> UiNavigator::Candidates(UiSystem& ui) const {
    std::vector<Candidate> candidates;
    for (const UiSystem::Node& node : ui.Nodes()) {
        if (!node.object->IsAlive()) continue;
        auto* button = node.object->GetComponent<UiButton>();
        if (button != nullptr && Holds(*button))
            candidates.push_back({button, node.canvas->CanvasToScreen(node.rect)});
    }
    return candidates;
}

const UiNavigator::Candidate* UiNavigator::Find(const std::vector<Candidate>& candidates,
                                                const UiButton* button) {
    const auto found = std::find_if(candidates.begin(), candidates.end(),
                                    [button](const Candidate& c) { return c.button == button; });
    return found != candidates.end() ? &*found : nullptr;
}

const UiNavigator::Candidate* UiNavigator::Nearest(const std::vector<Candidate>& candidates, Vec2 point) {
    const Candidate* nearest = nullptr;
    double best = std::numeric_limits<double>::max();
    for (const Candidate& candidate : candidates) {
        const Vec2 d = candidate.rect.Center() - point;
        if (const double distance = glm::dot(d, d); distance < best) {
            best = distance;
            nearest = &candidate;
        }
    }
    return nearest;
}

const UiNavigator::Candidate* UiNavigator::First(const std::vector<Candidate>& candidates) const {
    if (const Candidate* wanted = Find(candidates, top_->defaultButton.Get())) return wanted;
    // Reading order: the top row (buttons within half a height of the highest), leftmost first.
    const Candidate& highest =
        *std::min_element(candidates.begin(), candidates.end(),
                          [](const Candidate& a, const Candidate& b) { return a.rect.min.y < b.rect.min.y; });
    const float rowEnd = highest.rect.min.y + highest.rect.size.y * 0.5f;
    const Candidate* first = nullptr;
    for (const Candidate& candidate : candidates) {
        if (candidate.rect.min.y <= rowEnd && (first == nullptr || candidate.rect.min.x < first->rect.min.x))
            first = &candidate;
    }
    return first;
}

void UiNavigator::Settle(UiSystem& ui) {
    if (!unsettled_) return;
    // A fresh layout: a screen that just came may have made its buttons since the last one.
    ui.Layout();
    const std::vector<Candidate> candidates = Candidates(ui);
    // None yet (a screen whose buttons are still being made): try again when next asked.
    if (candidates.empty()) return;
    unsettled_ = false;
    // The focus stays where it is (a screen come back from under a panel); one whose button went
    // or stopped taking clicks goes to the nearest that takes them; a new screen's starts afresh.
    const Candidate* chosen = Find(candidates, focus_.Get());
    if (chosen == nullptr)
        chosen = focus_.Id() != 0 ? Nearest(candidates, focusRect_.Center()) : First(candidates);
    focus_ = Ref<UiButton>(chosen->button);
    focusRect_ = chosen->rect;
}

void UiNavigator::Move(UiSystem& ui, UiNavCommand direction) {
    const std::vector<Candidate> candidates = Candidates(ui);
    const Candidate* from = Find(candidates, focus_.Get());
    if (from == nullptr) return;
    const int axis = direction == UiNavCommand::Left || direction == UiNavCommand::Right ? 0 : 1;
    const float sign = direction == UiNavCommand::Right || direction == UiNavCommand::Down ? 1.0f : -1.0f;
    const Candidate* chosen = from;
    double best = std::numeric_limits<double>::max();
    for (const Candidate& candidate : candidates) {
        if (&candidate == from) continue;
        const std::optional<double> score = PushScore(from->rect, candidate.rect, axis, sign);
        if (score && *score < best) {
            best = *score;
            chosen = &candidate;
        }
    }
    focus_ = Ref<UiButton>(chosen->button);
    focusRect_ = chosen->rect;
}

}  // namespace engine
