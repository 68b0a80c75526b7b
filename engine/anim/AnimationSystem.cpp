/*
 * Steps the registered animators and clip players once per frame, in the animation phase. The
 * lists hold plain pointers, so each object must remove itself before it goes away. Hooks and
 * events can switch objects on or off in the middle of a step, so removal then only nulls the
 * entry and Sweep closes the gaps.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Erasing during a step would shift later entries down and make the loop skip one. An item that is
// not listed is ignored.
template <class T>
void Forget(std::vector<T*>& list, T& item, bool stepping) {
    auto found = std::find(list.begin(), list.end(), &item);
    if (found == list.end()) return;
    if (stepping) {
        *found = nullptr;
    } else {
        list.erase(found);
    }
}

}  // namespace

AnimationSystem::AnimationSystem(World& world) : world_(world) {}

void AnimationSystem::Step(FramePhase phase) {
    if (phase != FramePhase::Animation) return;
    const float dt = world_.GetTime().deltaTime;
    stepping_ = true;
    // Counted first: whatever is switched on during the step moves from the next frame on.
    const std::size_t animators = animators_.size();
    const std::size_t players = players_.size();
    try {
        // Indexed access stays valid when an Add during the step makes the vector reallocate.
        for (std::size_t i = 0; i < animators; ++i) {
            if (Animator* animator = animators_[i]) animator->Step(dt);
        }
        for (std::size_t i = 0; i < players; ++i) {
            if (ClipPlayer* player = players_[i]) player->Step(dt);
        }
    } catch (...) {
        // Without this an exception would leave stepping_ set, and later removals would leave
        // nulls behind.
        Sweep();
        throw;
    }
    Sweep();
}

void AnimationSystem::Sweep() {
    stepping_ = false;
    std::erase(animators_, nullptr);
    std::erase(players_, nullptr);
}

// Nulls are skipped because this may be called in the middle of a step.
std::size_t AnimationSystem::AnimatorCount() const {
    return static_cast<std::size_t>(
        std::count_if(animators_.begin(), animators_.end(), [](auto* a) { return a != nullptr; }));
}

std::size_t AnimationSystem::ClipPlayerCount() const {
    return static_cast<std::size_t>(
        std::count_if(players_.begin(), players_.end(), [](auto* p) { return p != nullptr; }));
}

void AnimationSystem::Add(Animator& animator) {
    animators_.push_back(&animator);
}
void AnimationSystem::Remove(Animator& animator) {
    Forget(animators_, animator, stepping_);
}
void AnimationSystem::Add(ClipPlayer& player) {
    players_.push_back(&player);
}
void AnimationSystem::Remove(ClipPlayer& player) {
    Forget(players_, player, stepping_);
}

}  // namespace engine
