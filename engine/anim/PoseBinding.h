#pragma once

// Module-internal: include from .cpp files of engine/anim only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace engine {

class AnimationClip;
class Component;
class SceneObject;
class Transform;

// The objects and fields that a set of clips animates under one root, found by path, with the
// values they had when bound (their rest values). Applying a clip writes every bound channel:
// the clip's value where it has a track for it, the rest value where it has none, so a state
// that leaves a part alone brings it back to its rest pose.
// A part that was moved to another parent after binding (a thrown weapon) is left alone.
// Parts are resolved by path once, at Bind; which of them are still there and under the same
// parent is asked again only when the world's hierarchy has changed (World::LookupVersion),
// so a frame writes straight through the pointers it holds.
class PoseBinding {
public:
    // Resolves the tracks of clips (nullptr entries allowed) below root; a track whose object or
    // component is missing stays unbound and is skipped, with one line on standard error.
    void Bind(SceneObject& root, const std::vector<const AnimationClip*>& clips);
    void Clear();
    bool IsBound() const { return bound_; }

    // Writes clip a (an index of the bound list; -1: the rest values) at time ta, mixed with
    // clip b (the same) at time tb by weight: 0 or less is a alone, 1 or more b alone. Times
    // in seconds within the clips.
    void Apply(int a, float ta, int b, float tb, float weight);

private:
    struct TransformTarget {
        Ref<Transform> transform;
        Transform* parent = nullptr;
        bool writable = true;  // alive and under parent, as of checked_
        bool position = false;
        bool rotation = false;
        Vec3 restPosition{0.0f};
        Quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    struct FloatTarget {
        Ref<Component> component;
        const FieldTable::Field* field = nullptr;
        float rest = 0.0f;
        bool writable = true;  // alive, as of checked_
    };
    struct ClipMap {
        const AnimationClip* clip = nullptr;
        std::vector<int> transforms;        // target per transform track, -1 unbound
        std::vector<int> floats;            // target per property track, -1 unbound
        std::vector<std::size_t> segments;  // per transform track: the rotation segment sampled last
    };
    struct Pose {
        std::vector<Vec3> positions;
        std::vector<Quat> rotations;
        std::vector<float> values;
    };

    void Sample(int clip, float time, Pose& pose);
    void Reset(Pose& pose) const;
    // Asks each target again whether it may be written, when the hierarchy changed since.
    void Check();

    bool bound_ = false;
    std::uint64_t checked_ = 0;  // the world's lookup version when the targets were last asked
    std::vector<TransformTarget> transforms_;
    std::vector<FloatTarget> floats_;
    std::vector<ClipMap> clips_;
    Pose a_;
    Pose b_;
    LoadContext context_{"animation"};
};

}  // namespace engine
