#pragma once

#include <cstddef>
#include <vector>

#include "engine/anim/AnimationLibrary.h"
#include "engine/core/Service.h"

namespace engine {

class Animator;
class ClipPlayer;
class World;

// The animation module's world-wide state: the animators and clip players in play, stepped in
// FramePhase::Animation (animators first, then clip players, each in the order they were
// switched on), and the library of controller and clip files. One that is switched on during
// the step first moves in the next frame.
class AnimationSystem : public Service {
public:
    explicit AnimationSystem(World& world);
    void Step(FramePhase phase) override;

    AnimationLibrary& Library() { return library_; }

    std::size_t AnimatorCount() const;
    std::size_t ClipPlayerCount() const;

private:
    friend class Animator;
    friend class ClipPlayer;
    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Add(ClipPlayer& player);
    void Remove(ClipPlayer& player);
    void Sweep();

    World& world_;
    AnimationLibrary library_;
    // Removal during a step leaves a null that is swept after it.
    std::vector<Animator*> animators_;
    std::vector<ClipPlayer*> players_;
    bool stepping_ = false;
};

}  // namespace engine
