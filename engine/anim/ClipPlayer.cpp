/*
 * Moves one clip's time forward, writes its values through a PoseBinding, then hands the events it
 * passed to the owner's behaviours. Time, the playing flag and the binding sit in state_, which
 * SetClip, Play, Stop and Step share. OnEnable and OnDisable join and leave the AnimationSystem.
 * Play has to come after SetClip, because SetClip stops playback and returns the time to 0.
 */
#include "engine/anim/ClipPlayer.h"

#include <filesystem>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/PoseBinding.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

ClipPlayer::ClipPlayer() = default;
ClipPlayer::ClipPlayer(const ClipPlayer& other) = default;

// Defined here because destroying the binding's unique_ptr needs the complete PoseBinding type,
// which the header only declares.
ClipPlayer::~ClipPlayer() = default;

void ClipPlayer::DeclareFields(FieldBuilder<ClipPlayer>& fields) {
    fields.Custom(
        "clip",
        [](ClipPlayer& player, const Json& json, LoadContext& context, const std::string& path) {
            if (json.is_null()) {
                player.SetClip(nullptr);
                return;
            }
            if (!json.is_string()) context.Fail(path, "expected the path of a clip file");
            if (!World::HasCurrent()) context.Fail(path, "clips load only while a world exists");
            AnimationLibrary& library = World::Current().GetService<AnimationSystem>().Library();
            const std::string file = json.get<std::string>();
            if (!std::filesystem::exists(library.Resolve(file)))
                context.Fail(path, "no clip file \"" + file + "\"");
            player.SetClip(library.Clip(file));
        },
        [](const ClipPlayer& player) { return player.clip_ ? Json(player.clip_->Name()) : Json(); });
    fields.Add("loop", &ClipPlayer::loop);
    fields.Add("playOnEnable", &ClipPlayer::playOnEnable);
    fields.Custom(
        "speed",
        [](ClipPlayer& player, const Json& json, LoadContext& context, const std::string& path) {
            FieldCodec<float>::Load(player.speed, json, context, path);
            if (player.speed < 0.0f) context.Fail(path, "a speed is 0 or more");
        },
        [](const ClipPlayer& player) { return Json(player.speed); });
}

PoseBinding& ClipPlayer::Binding() {
    if (!state_->binding) state_->binding = std::make_unique<PoseBinding>();
    return *state_->binding;
}

void ClipPlayer::SetClip(std::shared_ptr<const AnimationClip> clip) {
    clip_ = std::move(clip);
    Binding().Clear();
    state_->playing = false;
    state_->time = 0.0;
}

void ClipPlayer::Rebind() {
    Binding().Clear();
}

// Before the first bind Write does nothing, so the first values then appear in the next Step,
// already one dt past 0.
void ClipPlayer::Play() {
    if (!clip_) return;
    state_->playing = true;
    state_->fresh = true;
    state_->time = 0.0;
    Write();
}

void ClipPlayer::Stop() {
    state_->playing = false;
}

void ClipPlayer::OnEnable() {
    GetWorld().GetService<AnimationSystem>().Add(*this);
    if (playOnEnable) Play();
}

// Leaves playing and time untouched: with playOnEnable false, an interrupted clip goes on from its
// old time once enabled again.
void ClipPlayer::OnDisable() {
    if (auto* system = GetWorld().FindService<AnimationSystem>()) system->Remove(*this);
}

void ClipPlayer::Write() {
    if (clip_ && Binding().IsBound())
        Binding().Apply(0, clip_->SampleTime(state_->time, loop), -1, 0.0f, 0.0f);
}

void ClipPlayer::Step(float dt) {
    if (!state_->playing || !clip_) return;
    if (!Binding().IsBound()) Binding().Bind(Owner(), {clip_.get()});
    // Held so that a callback that replaces the clip cannot free the one being walked.
    const std::shared_ptr<const AnimationClip> clip = clip_;
    const double from = state_->time;
    state_->time += static_cast<double>(dt) * speed;
    const double length = clip->Length();
    const bool ends = !loop && state_->time >= length;
    // Clamps to the end so the last values are written exactly: with length 1.0, 0.95 plus a step
    // of 0.1 becomes 1.0, not 1.05.
    if (ends) state_->time = length;
    Write();
    // Cleared before the events fire, so a callback that calls Play keeps its restart.
    if (ends) state_->playing = false;

    state_->events.clear();
    clip->CollectEvents(from, state_->time, state_->fresh, loop, state_->events);
    state_->fresh = false;
    // Play and SetClip set the time to 0, so a changed time reveals them after a callback. Stop
    // leaves it alone, and the remaining events of this step still fire.
    const double playedTo = state_->time;
    for (const AnimationEvent* event : state_->events) {
        for (Behaviour* behaviour : Owner().GetComponents<Behaviour>()) {
            if (behaviour->IsAlive() && behaviour->HasOperation(event->operation)) {
                behaviour->CallOperation(event->operation, event->argument);
            }
        }
        // Switched off, replayed or given another clip: the rest belongs to a playback that is over.
        if (!IsActiveAndEnabled() || clip_ != clip || state_->time != playedTo) break;
    }
}

}  // namespace engine
