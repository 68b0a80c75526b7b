/*
 * Resolves the tracks of several clips to one shared list of transforms and one of float fields,
 * then writes sampled values to them. Bind fills both lists and gives each clip a map from track
 * number to list index. Apply then runs Check, samples one or two clips into the scratch poses a_
 * and b_, mixes them and writes the targets still writable. Poses are indexed like the target
 * lists, so Bind has to come first, and Apply does nothing without it.
 */
#include "engine/anim/PoseBinding.h"

#include <iostream>

#include "engine/anim/AnimationClip.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Rotation.h"

namespace engine {

namespace {

SceneObject* ObjectAt(SceneObject& root, const std::string& path) {
    return path.empty() ? &root : root.FindChild(path);
}

void Warn(const SceneObject& root, const AnimationClip& clip, const std::string& what) {
    std::cerr << "animation: \"" << root.Name() << "\" clip \"" << clip.Name() << "\": " << what
              << ", track skipped\n";
}

}  // namespace

void PoseBinding::Clear() {
    bound_ = false;
    transforms_.clear();
    floats_.clear();
    clips_.clear();
}

// Rest values are read from the objects as they stand now, so binding again in the middle of an
// animation makes the current pose the new rest pose.
void PoseBinding::Bind(SceneObject& root, const std::vector<const AnimationClip*>& clips) {
    Clear();
    bound_ = true;
    checked_ = World::Current().LookupVersion();
    for (const AnimationClip* clip : clips) {
        ClipMap map;
        map.clip = clip;
        if (clip == nullptr) {
            // A null clip still takes an empty entry, so the indices given to Apply match the
            // caller's list.
            clips_.push_back(std::move(map));
            continue;
        }
        for (const TransformTrack& track : clip->TransformTracks()) {
            SceneObject* object = ObjectAt(root, track.path);
            if (object == nullptr) {
                Warn(root, *clip, "no object at \"" + track.path + "\"");
                // The -1 keeps this list in step with the clip's tracks, since Sample reads both
                // with the same index.
                map.transforms.push_back(-1);
                continue;
            }
            Transform& transform = object->GetTransform();
            int index = -1;
            // Tracks that reach the same transform share one target: if clips 0 and 1 both move
            // one arm, both maps hold the same index. Two clips can then be mixed entry by entry,
            // and the rest pose is taken once.
            for (std::size_t i = 0; i < transforms_.size(); ++i) {
                if (transforms_[i].transform.Raw() == &transform) index = static_cast<int>(i);
            }
            if (index < 0) {
                index = static_cast<int>(transforms_.size());
                TransformTarget target;
                target.transform = Ref<Transform>(&transform);
                target.parent = transform.Parent();
                target.restPosition = transform.LocalPosition();
                target.restRotation = transform.LocalRotation();
                transforms_.push_back(target);
            }
            // The flags add up over all clips. If clip 0 has only a position track for a part and
            // clip 1 only a rotation track, both channels are written whichever plays, the missing
            // one from the rest pose. A channel without a track in either is left to other code.
            transforms_[static_cast<std::size_t>(index)].position |= track.hasPosition;
            transforms_[static_cast<std::size_t>(index)].rotation |= track.hasRotation;
            map.transforms.push_back(index);
        }
        map.segments.assign(map.transforms.size(), 0);
        for (const PropertyTrack& track : clip->PropertyTracks()) {
            SceneObject* object = ObjectAt(root, track.path);
            Component* component = nullptr;
            const ComponentType* type = nullptr;
            if (object != nullptr) {
                for (const auto& candidate : object->Components()) {
                    const ComponentType* candidateType = ComponentRegistry::Instance().Find(*candidate);
                    if (candidate->IsAlive() && candidateType != nullptr &&
                        candidateType->name == track.component) {
                        component = candidate.get();
                        type = candidateType;
                        break;
                    }
                }
            }
            const FieldTable::Field* field = type == nullptr ? nullptr : type->fields.Find(track.field);
            Json rest;
            // One dump serves twice: it shows whether the field holds a float and supplies its
            // rest value. An integer or bool field is turned down here, as is a missing object,
            // component or field.
            if (field != nullptr) rest = field->dump(*component);
            if (field == nullptr || !rest.is_number_float()) {
                Warn(root, *clip,
                     "no float " + track.component + "." + track.field + " at \"" + track.path + "\"");
                map.floats.push_back(-1);
                continue;
            }
            int index = -1;
            // The field counts as well as the component, so two fields of one component get
            // separate targets.
            for (std::size_t i = 0; i < floats_.size(); ++i) {
                if (floats_[i].component.Raw() == component && floats_[i].field == field)
                    index = static_cast<int>(i);
            }
            if (index < 0) {
                index = static_cast<int>(floats_.size());
                floats_.push_back({Ref<Component>(component), field, rest.get<float>()});
            }
            map.floats.push_back(index);
        }
        clips_.push_back(std::move(map));
    }
}

void PoseBinding::Reset(Pose& pose) const {
    pose.positions.resize(transforms_.size());
    pose.rotations.resize(transforms_.size());
    pose.values.resize(floats_.size());
    for (std::size_t i = 0; i < transforms_.size(); ++i) {
        pose.positions[i] = transforms_[i].restPosition;
        pose.rotations[i] = transforms_[i].restRotation;
    }
    for (std::size_t i = 0; i < floats_.size(); ++i) pose.values[i] = floats_[i].rest;
}

// Starts from the rest pose and overwrites only what the clip has tracks for, so index -1 or a
// null clip yields the plain rest pose.
void PoseBinding::Sample(int clip, float time, Pose& pose) {
    Reset(pose);
    if (clip < 0) return;
    ClipMap& map = clips_[static_cast<std::size_t>(clip)];
    if (map.clip == nullptr) return;
    const auto& tracks = map.clip->TransformTracks();
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const int target = map.transforms[i];
        if (target < 0) continue;
        if (tracks[i].hasPosition)
            pose.positions[static_cast<std::size_t>(target)] = tracks[i].PositionAt(time);
        // The segment found is kept for the next call, which saves a search while time moves
        // forward. It is only a starting guess: RotationAt tests it and searches again after a
        // jump or a loop's wrap.
        if (tracks[i].hasRotation)
            pose.rotations[static_cast<std::size_t>(target)] = tracks[i].RotationAt(time, map.segments[i]);
    }
    const auto& properties = map.clip->PropertyTracks();
    for (std::size_t i = 0; i < properties.size(); ++i) {
        const int target = map.floats[i];
        if (target >= 0) pose.values[static_cast<std::size_t>(target)] = properties[i].curve.Evaluate(time);
    }
}

// Works the answer out afresh on each hierarchy change, so a part put back under its old parent is
// written again. The parent is compared only after Get shows that the transform still exists.
void PoseBinding::Check() {
    const std::uint64_t version = World::Current().LookupVersion();
    if (version == checked_) return;
    checked_ = version;
    for (TransformTarget& target : transforms_) {
        const Transform* transform = target.transform.Get();
        target.writable = transform != nullptr && transform->Parent() == target.parent;
    }
    for (FloatTarget& target : floats_) target.writable = target.component.Get() != nullptr;
}

void PoseBinding::Apply(int a, float ta, int b, float tb, float weight) {
    if (!bound_) return;
    Check();
    Sample(a, ta, a_);
    // Clip b is not sampled at weight 0 or below, so its index and time do not matter then. With
    // weight 0.25, a float of 2 in a and 6 in b gives 2 + (6 - 2) * 0.25 = 3.
    if (weight > 0.0f) {
        Sample(b, tb, b_);
        const float w = weight < 1.0f ? weight : 1.0f;
        for (std::size_t i = 0; i < transforms_.size(); ++i) {
            a_.positions[i] = glm::mix(a_.positions[i], b_.positions[i], w);
            a_.rotations[i] = Nlerp(a_.rotations[i], b_.rotations[i], w);
        }
        for (std::size_t i = 0; i < floats_.size(); ++i) a_.values[i] += (b_.values[i] - a_.values[i]) * w;
    }
    // The pointers hold while the hierarchy stays as Check saw it.
    for (std::size_t i = 0; i < transforms_.size(); ++i) {
        const TransformTarget& target = transforms_[i];
        if (!target.writable) continue;
        Transform* transform = target.transform.Raw();
        // Each channel is written only if some bound clip animates it, so a rotation set by other
        // code survives clips that only move the part.
        if (target.position) transform->SetLocalPosition(a_.positions[i]);
        if (target.rotation) transform->SetLocalRotation(a_.rotations[i]);
    }
    for (std::size_t i = 0; i < floats_.size(); ++i) {
        const FloatTarget& target = floats_[i];
        // Floats go in through the field's own loader as JSON, so whatever that loader does
        // besides storing the value happens on every Apply.
        if (target.writable)
            target.field->load(*target.component.Raw(), Json(a_.values[i]), context_, target.field->name);
    }
}

}  // namespace engine
