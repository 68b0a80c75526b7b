/*
 * Builds keyframed clips from JSON or in code and answers playback queries on them. FromJson
 * checks the document section by section, turning key lists into curves through ReadCurves while
 * tracking the latest key or event time, which then validates the given length or shows that one
 * is needed. It can return before the rotations are baked: where threads exist, a single
 * background thread bakes them, and the clip's done flag tells TransformTracks when the tracks may
 * be read. CollectEvents takes unwrapped playback time and SampleTime folds the same time into the
 * clip, so one rising clock serves both.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "engine/anim/AnimJsonReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Threads.h"

namespace engine {

AnimationClip::AnimationClip(std::string name) : name_(std::move(name)) {}

// With no set length, each call scans the tracks and events, so content added later can move the
// end.
float AnimationClip::Length() const {
    if (length_ > 0.0f) return length_;
    float end = 0.0f;
    for (const TransformTrack& track : transforms_) end = std::max(end, track.EndTime());
    for (const PropertyTrack& track : properties_) end = std::max(end, track.curve.EndTime());
    for (const AnimationEvent& event : events_) end = std::max(end, event.time);
    return end;
}

void AnimationClip::SetLength(float seconds) {
    if (!(seconds > 0.0f)) throw std::invalid_argument("a clip's length must be above 0");
    length_ = seconds;
}

// The reference points into a vector, so it is good only until the next track is added; finish one
// track before starting another.
TransformTrack& AnimationClip::AddTransformTrack(std::string path) {
    transforms_.push_back({});
    transforms_.back().path = std::move(path);
    return transforms_.back();
}

void AnimationClip::AddPropertyTrack(PropertyTrack track) {
    if (std::string problem = CheckAnimatableField(track.component, track.field); !problem.empty()) {
        throw std::invalid_argument("clip \"" + name_ + "\": " + problem);
    }
    properties_.push_back(std::move(track));
}

void AnimationClip::AddEvent(AnimationEvent event) {
    // upper_bound lands after events of equal time, which keeps the order in which they were
    // added: a new event at 0.3 goes behind those already at 0.3.
    auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                               [](float time, const AnimationEvent& e) { return time < e.time; });
    events_.insert(at, std::move(event));
}

std::string AnimationClip::CheckAnimatableField(const std::string& component, const std::string& field) {
    const ComponentType* type = ComponentRegistry::Instance().Find(component);
    if (type == nullptr) return "unknown component type \"" + component + "\"";
    const FieldTable::Field* entry = type->fields.Find(field);
    if (entry == nullptr) return component + " has no field \"" + field + "\"";
    // The field table knows no types, so a fresh component shows what the field holds.
    if (type->make) {
        std::unique_ptr<Component> probe = type->make();
        // The probe's field is dumped to JSON and must come out as a floating-point number; an
        // integer is refused. A type without a make function skips this test.
        if (!entry->dump(*probe).is_number_float())
            return "field \"" + field + "\" of " + component + " is not a float";
    }
    return "";
}

// The pointers appended to `out` refer into events_, so they last only as long as the clip lives
// and its event list is unchanged.
void AnimationClip::CollectEvents(double from, double to, bool includeFrom, bool loop,
                                  std::vector<const AnimationEvent*>& out) const {
    if (events_.empty() || to < from) return;
    // The interval is open at `from`, so when one step ends on an event's time and the next begins
    // there, the event fires only in the first.
    auto passes = [&](double at) { return (at > from || (includeFrom && at == from)) && at <= to; };
    const double length = Length();
    if (!loop || length <= 0.0) {
        for (const AnimationEvent& event : events_) {
            if (passes(event.time)) out.push_back(&event);
        }
        return;
    }
    // One round per pass of the loop that the interval touches.
    const auto first = static_cast<long long>(std::floor(from / length));
    const auto last = static_cast<long long>(std::floor(to / length));
    // With length 1, an event at 0.25 and a step from 0.5 to 2.5, passes 0, 1 and 2 are tried:
    // 0.25 lies before the step, while 1.25 and 2.25 fall inside, so the event is appended twice.
    // Keeping passes outside and events inside gives the output in time order.
    for (long long pass = first; pass <= last; ++pass) {
        for (const AnimationEvent& event : events_) {
            if (passes(static_cast<double>(pass) * length + event.time)) out.push_back(&event);
        }
    }
}

float AnimationClip::SampleTime(double time, bool loop) const {
    const double length = Length();
    if (length <= 0.0) return 0.0f;
    // With length 0.5, time 1.25 gives 0.25, and exactly 0.5 gives 0, the start of the next pass.
    // Negative times count as 0, since fmod would keep their sign.
    if (loop) return static_cast<float>(std::fmod(std::max(time, 0.0), length));
    return static_cast<float>(std::clamp(time, 0.0, length));
}

// ---------------------------------------------------------------- loading

void AnimationClip::WaitForBake() const {
    while (!baked_.done.load(std::memory_order_acquire)) baked_.done.wait(false, std::memory_order_acquire);
}

// Walks transforms_ directly: TransformTracks() would wait for the very flag that this method
// sets.
void AnimationClip::BakeRotations() {
    for (TransformTrack& track : transforms_) {
        if (track.hasRotation) track.BakeRotation();
    }
    // The release store pairs with the acquire loads in TransformTracks and WaitForBake, so a
    // thread that sees true also sees the finished rotation keys. It must stay after the loop.
    baked_.done.store(true, std::memory_order_release);
    baked_.done.notify_all();
}

namespace {

// Bakes the rotations of clips read from files, on one thread of its own, in the order they
// were read: the rest of the loading (more files, the scene) goes on meanwhile, and a clip's
// first user waits only for what is left of its own bake. Made once and never destroyed, so that
// its thread, which waits for work until the program ends, outlives every static.
class RotationBaker {
public:
    static RotationBaker& Instance() {
        static RotationBaker* baker = new RotationBaker();
        return *baker;
    }

    void Add(std::function<void()> bake) {
        {
            const std::lock_guard lock(mutex_);
            queue_.push_back(std::move(bake));
        }
        wake_.notify_one();
    }

private:
    RotationBaker() {
        std::thread([this] { Run(); }).detach();
    }

    void Run() {
        for (;;) {
            std::function<void()> bake;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return !queue_.empty(); });
                bake = std::move(queue_.front());
                queue_.pop_front();
            }
            // Runs with the mutex released, so Add need not wait for a bake to finish. Whatever
            // the job captured is let go when `bake` leaves scope at the end of the round.
            bake();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
};

TangentMode ReadTangentMode(const AnimJsonReader& reader) {
    const std::string mode = reader.String("tangents", "smooth");
    if (mode == "smooth") return TangentMode::Smooth;
    if (mode == "linear") return TangentMode::Linear;
    if (mode == "flat") return TangentMode::Flat;
    reader.Fail("tangents", "expected \"smooth\", \"linear\" or \"flat\"");
}

// N = 1: "v", "in", "out" are numbers; N = 3: arrays of three numbers.
template <int N>
std::array<AnimationCurve, N> ReadCurves(const Json& list, LoadContext& context, const std::string& path,
                                         TangentMode mode, float& lastTime) {
    if (!list.is_array()) context.Fail(path, "expected an array of keys");
    if (list.empty()) context.Fail(path, "a track needs at least one key");
    std::array<std::vector<Keyframe>, N> keys;
    std::vector<bool> given;
    auto readValues = [&](const AnimJsonReader& key, std::string_view name, std::array<float, N>& values) {
        const Json* value = key.Find(name);
        if (value == nullptr) return false;
        if constexpr (N == 1) {
            if (!value->is_number()) key.Fail(name, "expected a number");
            values[0] = value->get<float>();
        } else {
            Vec3 v{0.0f};
            FieldCodec<Vec3>::Load(v, *value, context, key.PathOf(name));
            for (int i = 0; i < N; ++i) values[i] = v[i];
        }
        return true;
    };
    // Starts below the allowed times so that a first key at 0 passes the rising check.
    float previous = -1.0f;
    for (std::size_t k = 0; k < list.size(); ++k) {
        AnimJsonReader key(list[k], context, path + "/" + std::to_string(k));
        key.AllowOnly({"t", "v", "in", "out"});
        const float time = key.RequiredFloat("t");
        if (time < 0.0f) key.Fail("t", "a key's time is 0 or more");
        if (time <= previous) key.Fail("t", "key times must rise");
        previous = time;
        std::array<float, N> value{}, in{}, out{};
        if (!readValues(key, "v", value)) key.FailHere("missing \"v\"");
        const bool hasIn = readValues(key, "in", in);
        const bool hasOut = readValues(key, "out", out);
        if (hasIn != hasOut) key.FailHere("give both \"in\" and \"out\" tangents, or neither");
        // One flag per key, shared by all N curves, tells FillTangents which keys brought their
        // own tangents; the zeros stored for the others are only placeholders.
        given.push_back(hasIn);
        for (int i = 0; i < N; ++i) keys[i].push_back({time, value[i], in[i], out[i]});
    }
    lastTime = std::max(lastTime, previous);
    std::array<AnimationCurve, N> curves;
    for (int i = 0; i < N; ++i) {
        curves[i] = AnimationCurve(std::move(keys[i]));
        curves[i].FillTangents(mode, given);
    }
    return curves;
}

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& document, const std::string& fileName,
                                                       const std::string& jsonPath) {
    LoadContext context(fileName);
    AnimJsonReader top(document, context, jsonPath);
    top.AllowOnly({"name", "length", "transforms", "properties", "events"});
    // Taking the stem twice strips a double extension: "hit.clip.json" gives "hit".
    auto clip = std::make_shared<AnimationClip>(
        top.String("name", std::filesystem::path(fileName).stem().stem().string()));
    float lastTime = 0.0f;

    const Json& transforms = top.Array("transforms");
    for (std::size_t i = 0; i < transforms.size(); ++i) {
        AnimJsonReader entry(transforms[i], context, top.PathOf("transforms") + "/" + std::to_string(i));
        entry.AllowOnly({"path", "position", "rotation", "tangents"});
        const TangentMode mode = ReadTangentMode(entry);
        TransformTrack& track = clip->AddTransformTrack(entry.RequiredString("path"));
        if (const Json* keys = entry.Find("position")) {
            auto curves = ReadCurves<3>(*keys, context, entry.PathOf("position"), mode, lastTime);
            std::move(curves.begin(), curves.end(), track.position.begin());
            track.hasPosition = true;
        }
        if (const Json* keys = entry.Find("rotation")) {
            auto curves = ReadCurves<3>(*keys, context, entry.PathOf("rotation"), mode, lastTime);
            std::move(curves.begin(), curves.end(), track.rotation.begin());
            track.hasRotation = true;
        }
        if (!track.hasPosition && !track.hasRotation)
            entry.FailHere("a transform track needs \"position\" or \"rotation\"");
    }

    const Json& properties = top.Array("properties");
    for (std::size_t i = 0; i < properties.size(); ++i) {
        AnimJsonReader entry(properties[i], context, top.PathOf("properties") + "/" + std::to_string(i));
        entry.AllowOnly({"path", "component", "field", "keys", "tangents"});
        PropertyTrack track;
        track.path = entry.String("path", "");
        track.component = entry.RequiredString("component");
        track.field = entry.RequiredString("field");
        // Checked here rather than through AddPropertyTrack so that a bad field is reported with
        // its JSON path; the track is then pushed directly, without a second probe.
        if (std::string problem = CheckAnimatableField(track.component, track.field); !problem.empty()) {
            entry.FailHere(problem);
        }
        const TangentMode mode = ReadTangentMode(entry);
        if (!entry.Has("keys")) entry.FailHere("missing \"keys\"");
        track.curve =
            std::move(ReadCurves<1>(*entry.Find("keys"), context, entry.PathOf("keys"), mode, lastTime)[0]);
        clip->properties_.push_back(std::move(track));
    }

    const Json& events = top.Array("events");
    for (std::size_t i = 0; i < events.size(); ++i) {
        AnimJsonReader entry(events[i], context, top.PathOf("events") + "/" + std::to_string(i));
        entry.AllowOnly({"t", "operation", "int"});
        AnimationEvent event;
        event.time = entry.RequiredFloat("t");
        if (event.time < 0.0f) entry.Fail("t", "an event's time is 0 or more");
        event.operation = entry.RequiredString("operation");
        if (event.operation.empty()) entry.Fail("operation", "an event needs an operation name");
        if (const Json* argument = entry.Find("int")) {
            int value = 0;
            FieldCodec<int>::Load(value, *argument, context, entry.PathOf("int"));
            event.argument = value;
        }
        lastTime = std::max(lastTime, event.time);
        clip->AddEvent(std::move(event));
    }

    if (top.Has("length")) {
        const float length = top.Float("length", 0.0f);
        if (!(length > 0.0f)) top.Fail("length", "a clip's length must be above 0");
        // The small margin lets a last key that sits on the clip's end pass despite float
        // rounding.
        if (lastTime > length + 1e-5f) top.Fail("length", "a key or event lies after the clip's length");
        clip->length_ = length;
    } else if (!(lastTime > 0.0f)) {
        // A document without keys or events also ends here, as lastTime is still 0. When lastTime
        // is above 0, length_ stays 0 and Length() works the end out from the content.
        top.FailHere("a clip needs a \"length\" above 0 when its keys and events all sit at 0");
    }
    // The quaternion keys of every rotation track, made once for every user of the clip.
    if (ThreadsAvailable()) {
        // Cleared before the job is queued; the other way round, the baker could finish first and
        // the flag would stay false, leaving TransformTracks waiting for good. Relaxed order is
        // enough because no other thread has the clip yet and the queue's mutex publishes it.
        clip->baked_.done.store(false, std::memory_order_relaxed);
        // The captured shared_ptr keeps the clip alive until its bake has run, even if the caller
        // drops it at once.
        RotationBaker::Instance().Add([clip] { clip->BakeRotations(); });
    } else {
        clip->BakeRotations();
    }
    return clip;
}

}  // namespace engine
