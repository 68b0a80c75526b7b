#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InstanceOnly.h"

namespace engine {

class AnimationClip;
struct AnimationEvent;
class PoseBinding;
template <class C>
class FieldBuilder;

// Plays one clip on its own object: the tracks' paths start at this object, and events call
// the operations of this object's behaviours. Stepped by the AnimationSystem after the
// animators. A clip that does not loop plays to its end, writes its last values and stops:
// IsPlaying turns false in that step. Each step writes the values first, then fires the events
// it passed (on a loop's wrap, and once per pass that a long step skips). With playOnEnable, every switch-on
// plays from the start (switching the object off and on replays the clip). Parts are bound on the first step
// after SetClip (or Rebind).
class ClipPlayer : public ComponentOf<ClipPlayer> {
public:
    ClipPlayer();
    // Copies the clip and the settings; the copy is not playing.
    ClipPlayer(const ClipPlayer& other);
    ~ClipPlayer() override;

    // Fields: "clip" (path of a clip file, relative to the asset root), "loop", "playOnEnable", "speed".
    static void DeclareFields(FieldBuilder<ClipPlayer>& fields);

    bool loop = false;
    bool playOnEnable = true;
    float speed = 1.0f;  // playback rate, >= 0

    // Replaces the clip and stops; a clip built in code may be shared with other players.
    void SetClip(std::shared_ptr<const AnimationClip> clip);
    const AnimationClip* Clip() const { return clip_.get(); }

    // From the start; the first moment's values are written at once when the parts are bound.
    void Play();
    // Stops where it is; the values stay as they are.
    void Stop();
    bool IsPlaying() const { return state_->playing; }
    // Seconds played since Play (unwrapped: above the length once a loop repeats).
    double Time() const { return state_->time; }

    void Rebind();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;
    struct Playback {
        std::unique_ptr<PoseBinding> binding;  // made at the first bind
        bool playing = false;
        bool fresh = true;  // no events collected since Play: one exactly at 0 still counts
        double time = 0.0;
        std::vector<const AnimationEvent*> events;
    };

    void Step(float dt);
    void Write();
    PoseBinding& Binding();

    std::shared_ptr<const AnimationClip> clip_;
    InstanceOnly<Playback> state_;  // a copy is not playing and binds its own parts
};

}  // namespace engine
