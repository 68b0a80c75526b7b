/*
 * Checks that the animation data of a set of templates fits the objects it animates, and adds a
 * line to the caller's list for each mismatch. For each animator the controller's JSON is read,
 * its clips are gathered, and the parts, components and operations named by clips and state hooks
 * are looked up from the animator's object. One cache of parsed files serves the whole run, so a
 * file shared between templates is read once. An array that is absent or of another type is
 * skipped without a line.
 */
#include "game/check/AnimatorCheck.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimationController.h"
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ContentError.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/SceneObject.h"
#include "game/check/ContentFiles.h"

namespace game {
namespace {

using engine::Json;

// A clip as its controller names it: the file it is in, the JSON path of its object there, and
// that object.
struct ClipSource {
    std::string file;
    // Empty when the clip has a file of its own, since its object is then the root of that file.
    std::string jsonPath;
    // Borrowed from the AnimationFiles cache, so it is valid only as long as that cache lives.
    const Json* json;
};

// Compares registered type names on this object alone, not on its children. A component that the
// registry does not know cannot match.
bool HasComponentNamed(const engine::SceneObject& object, const std::string& type) {
    const auto& registry = engine::ComponentRegistry::Instance();
    return std::any_of(object.Components().begin(), object.Components().end(), [&](const auto& component) {
        const engine::ComponentType* found = registry.Find(*component);
        return found != nullptr && found->name == type;
    });
}

// Reads each controller and clip file once; files that do not load were reported already.
class AnimationFiles {
public:
    const Json* Read(const std::string& file) {
        // An entry is added only for a new name. A file that failed to load stays in the map as
        // null, so it is not tried again.
        auto [entry, added] = files_.try_emplace(file);
        if (added) {
            try {
                entry->second = engine::ContentLoader::ReadJson(file);
            } catch (const engine::ContentError&) {
                entry->second = Json();
            }
        }
        // A failed file and a file whose top level is no object both give nullptr, so callers can
        // rely on holding an object.
        return entry->second.is_object() ? &entry->second : nullptr;
    }

    // The clips of a controller's states, by the controller's own file.
    std::vector<ClipSource> ClipsOf(const std::string& controllerFile, const Json& controller) {
        std::vector<ClipSource> clips;
        const auto states = controller.find("states");
        if (states == controller.end() || !states->is_array()) return clips;
        for (std::size_t i = 0; i < states->size(); ++i) {
            const Json& state = (*states)[i];
            const auto clip = state.is_object() ? state.find("clip") : state.end();
            if (!state.is_object() || clip == state.end()) continue;
            if (clip->is_object()) {
                // An inline clip is part of the controller's file; for state 2 its path is
                // "/states/2/clip".
                clips.push_back({controllerFile, "/states/" + std::to_string(i) + "/clip", &*clip});
            } else if (clip->is_string()) {
                // A clip file is named relative to the controller's folder: "run.json" in
                // "anim/hero.json" is read as "anim/run.json". The path is not normalized, so two
                // spellings of one file make two cache entries.
                const std::string file =
                    (std::filesystem::path(controllerFile).parent_path() / clip->get<std::string>()).string();
                if (const Json* json = Read(file)) clips.push_back({file, "", json});
            }
        }
        return clips;
    }

private:
    // Read hands out pointers into this map, and ClipsOf keeps them while it reads more files.
    // std::map leaves its entries in place on insertion; a container that moves them would leave
    // those pointers dangling.
    std::map<std::string, Json> files_;
};

class AnimatorChecker {
public:
    explicit AnimatorChecker(std::vector<std::string>& breaches) : breaches_(breaches) {}

    // An animator without a controller, or whose controller file gives no object, is passed over.
    void Check(engine::SceneObject& root) {
        for (engine::Animator* animator : root.GetComponentsInChildren<engine::Animator>(true)) {
            if (animator->Controller() == nullptr) continue;
            const std::string& file = animator->Controller()->Source();
            const Json* controller = files_.Read(file);
            if (controller == nullptr) continue;
            const engine::SceneObject& object = animator->Owner();
            // Names the animated object in the messages: with the root "Orc" and the animator on
            // "Body/Rig" below it, this is "Orc/Body/Rig" in quotes, and just "Orc" when the
            // animator is on the root.
            const std::string who = "\"" + JoinPath(root.Name(), PathBelow(root, object)) + "\"";
            for (const ClipSource& clip : files_.ClipsOf(file, *controller)) CheckClip(clip, object, who);
            CheckHooks(file, *controller, object, who);
        }
    }

private:
    static std::string JoinPath(const std::string& a, const std::string& b) {
        return b.empty() ? a : a + "/" + b;
    }

    // The key may be missing or hold another type; both give nullptr, which lets callers skip the
    // section with one test.
    const Json* Array(const Json& object, const char* key) {
        const auto found = object.find(key);
        return found != object.end() && found->is_array() ? &*found : nullptr;
    }

    void CheckClip(const ClipSource& clip, const engine::SceneObject& object, const std::string& who) {
        if (const Json* transforms = Array(*clip.json, "transforms")) {
            for (std::size_t i = 0; i < transforms->size(); ++i) {
                const Json& track = (*transforms)[i];
                if (!track.is_object() || !track.contains("path") || !track["path"].is_string()) continue;
                const std::string part = track["path"].get<std::string>();
                // An empty path means the animated object itself, so there is nothing to look for.
                // Other paths are resolved from the animator's object, not from the template's
                // root.
                if (!part.empty() && object.FindChild(part) == nullptr) {
                    Add(clip.file, clip.jsonPath + "/transforms/" + std::to_string(i) + "/path",
                        "no part \"" + part + "\" under " + who + ", whose animator plays this clip");
                }
            }
        }
        if (const Json* properties = Array(*clip.json, "properties")) {
            for (std::size_t i = 0; i < properties->size(); ++i) {
                const Json& track = (*properties)[i];
                if (!track.is_object()) continue;
                const std::string at = clip.jsonPath + "/properties/" + std::to_string(i);
                const std::string part = track.value("path", std::string());
                const engine::SceneObject* target = part.empty() ? &object : object.FindChild(part);
                const std::string type = track.value("component", std::string());
                // Without the part there is no object to search for the component, so only the
                // path is reported.
                if (target == nullptr) {
                    Add(clip.file, at + "/path",
                        "no part \"" + part + "\" under " + who + ", whose animator plays this clip");
                } else if (!HasComponentNamed(*target, type)) {
                    Add(clip.file, at + "/component",
                        "\"" + (part.empty() ? std::string("the animated object") : part) + "\" under " +
                            who + " has no " + type);
                }
            }
        }
        if (const Json* events = Array(*clip.json, "events")) {
            for (std::size_t i = 0; i < events->size(); ++i) {
                const Json& event = (*events)[i];
                if (!event.is_object() || !event.contains("operation") || !event["operation"].is_string())
                    continue;
                // The operation must be declared on the animated object itself: a behaviour on a
                // child or a parent does not count.
                CheckOperation(clip.file, clip.jsonPath + "/events/" + std::to_string(i) + "/operation",
                               event["operation"].get<std::string>(), object, who);
            }
        }
    }

    // Hooks belong to the controller's states and not to a clip, so their breaches always name the
    // controller's file, with a path such as "/states/1/hooks/0/operation".
    void CheckHooks(const std::string& file, const Json& controller, const engine::SceneObject& object,
                    const std::string& who) {
        const Json* states = Array(controller, "states");
        if (states == nullptr) return;
        for (std::size_t s = 0; s < states->size(); ++s) {
            const Json* hooks = (*states)[s].is_object() ? Array((*states)[s], "hooks") : nullptr;
            if (hooks == nullptr) continue;
            for (std::size_t h = 0; h < hooks->size(); ++h) {
                const Json& hook = (*hooks)[h];
                if (!hook.is_object()) continue;
                for (const auto& [key, value] : hook.items()) {
                    // The keys of a hook are scanned instead of read by name, so one hook can name
                    // several operations and each is checked.
                    if (!NamesOperation(key) || !value.is_string()) continue;
                    CheckOperation(file,
                                   "/states/" + std::to_string(s) + "/hooks/" + std::to_string(h) + "/" + key,
                                   value.get<std::string>(), object, who);
                }
            }
        }
    }

    void CheckOperation(const std::string& file, const std::string& at, const std::string& operation,
                        const engine::SceneObject& object, const std::string& who) {
        if (!DeclaresOperation(object, operation)) {
            Add(file, at, "no behaviour of " + who + " declares the operation \"" + operation + "\"");
        }
    }

    void Add(const std::string& file, const std::string& at, const std::string& problem) {
        std::string line = BreachLine(file, at, problem);
        // The same breach can turn up twice, for example when two states of one controller play
        // the same clip file. Lines the caller's list already held count as duplicates too.
        if (std::find(breaches_.begin(), breaches_.end(), line) == breaches_.end())
            breaches_.push_back(std::move(line));
    }

    std::vector<std::string>& breaches_;
    AnimationFiles files_;
};

}  // namespace

// Accepts "operation" itself or a longer key ending in "Operation": "enterOperation" passes, while
// "Operation" alone and "operations" do not. The size test also keeps the subtraction from
// wrapping on short keys.
bool NamesOperation(std::string_view key) {
    constexpr std::string_view kSuffix = "Operation";
    return key == "operation" ||
           (key.size() > kSuffix.size() && key.substr(key.size() - kSuffix.size()) == kSuffix);
}

// Components that are not behaviours fail the cast and are passed over; one behaviour that has the
// operation is enough.
bool DeclaresOperation(const engine::SceneObject& object, std::string_view operation) {
    return std::any_of(object.Components().begin(), object.Components().end(),
                       [operation](const auto& component) {
                           const auto* behaviour = dynamic_cast<const engine::Behaviour*>(component.get());
                           return behaviour != nullptr && behaviour->HasOperation(operation);
                       });
}

// Walks up from object and puts each name in front, stopping before root, so root's own name is
// left out and root itself gives an empty path. An object outside root gives its path from its
// topmost parent.
std::string PathBelow(const engine::SceneObject& root, const engine::SceneObject& object) {
    std::string path;
    for (const engine::SceneObject* at = &object; at != nullptr && at != &root; at = at->Parent()) {
        path = path.empty() ? at->Name() : at->Name() + "/" + path;
    }
    return path;
}

// One checker serves all templates, so they share its file cache. The pointers are dereferenced
// without a test and must not be null.
void CheckAnimators(const std::vector<engine::SceneObject*>& templates, std::vector<std::string>& breaches) {
    AnimatorChecker checker(breaches);
    for (engine::SceneObject* root : templates) checker.Check(*root);
}

}  // namespace game
