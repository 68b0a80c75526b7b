/*
 * Builds an input asset from JSON text and answers lookups by name in the result. FromJson reads
 * control schemes first, then each map with its actions before its bindings, since every binding
 * is matched to an action by name. Each binding entry is stored as text in its map and, unless it
 * is an unbound slot, also resolved into controls on its action; the two are tied by the entry's
 * index. The first problem throws a ContentError that carries its place in the document. The asset
 * owns its maps, so the pointers that lookups return are valid only while it lives.
 */
#include "engine/input/InputActionAsset.h"

#include <nlohmann/json.hpp>

#include "engine/core/ContentError.h"
#include "engine/core/JsonText.h"
#include "engine/input/InputActionError.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Typed access to JSON members, with one way to report errors. The path arguments name the place
// of the object being read, such as "/maps/0/actions/2", and the getters add the key when the
// value has the wrong type.
class AssetReader {
public:
    explicit AssetReader(const std::string& file) : file_(file) {}

    // Being noreturn, it lets callers use a pointer or optional right after a failed check has
    // called it, with no else branch.
    [[noreturn]] void Fail(const std::string& path, const std::string& problem) const {
        throw ContentError(file_, path, problem);
    }
    // A missing optional key gives an empty string, so callers cannot tell it from "". A key that
    // is present must hold a string even when it is optional; null fails too.
    std::string String(const Json& object, const char* key, const std::string& path, bool required) const {
        if (!object.contains(key)) {
            if (required) Fail(path, std::string("needs \"") + key + "\"");
            return {};
        }
        const Json& value = object[key];
        if (!value.is_string()) Fail(path + "/" + key, "expected a string");
        return value.get<std::string>();
    }
    bool Bool(const Json& object, const char* key, const std::string& path) const {
        if (!object.contains(key)) return false;
        if (!object[key].is_boolean()) Fail(path + "/" + key, "expected true or false");
        return object[key].get<bool>();
    }
    const Json& Array(const Json& object, const char* key, const std::string& path) const {
        // Static because a reference is returned: a missing key yields this shared empty array,
        // and callers can loop over it without a special case.
        static const Json kEmpty = Json::array();
        if (!object.contains(key)) return kEmpty;
        if (!object[key].is_array()) Fail(path + "/" + key, "expected an array");
        return object[key];
    }
    // An absent or empty entry passes. A filled one is refused, so that an asset cannot ask for
    // processing that would silently not happen.
    void Unsupported(const Json& object, const std::string& path) const {
        for (const char* key : {"processors", "interactions"}) {
            if (!String(object, key, path, false).empty()) {
                Fail(path + "/" + key, std::string(key) + " are not supported; leave it empty");
            }
        }
    }

private:
    // A reference, not a copy, so the file name must outlive the reader. In FromJson it is the
    // caller's argument, which lasts for the whole read.
    const std::string& file_;
};

// "2DVector" or "2DVector(mode=...)": the composite's normalisation.
bool ReadComposite(const std::string& path, const AssetReader& read, const std::string& where) {
    // For "2DVector(mode=1)" open is 8: the type is the first 8 characters and the parameters are
    // the 6 from index 9, "mode=1". Without a bracket, substr takes the whole text as the type.
    const std::size_t open = path.find('(');
    const std::string type = path.substr(0, open);
    if (type != "2DVector") read.Fail(where, "unknown composite \"" + type + "\"; expected \"2DVector\"");
    if (open == std::string::npos) return true;
    // With ')' known to be last, the length below cannot wrap: "2DVector()" gives 10 - 8 - 2 = 0,
    // which counts as no parameters.
    if (path.back() != ')') read.Fail(where, "malformed composite parameters in \"" + path + "\"");
    const std::string parameters = path.substr(open + 1, path.size() - open - 2);
    if (parameters.empty()) return true;
    // rfind from position 0 is a test for the prefix. A comma would mean a second parameter, so it
    // is refused as well.
    if (parameters.rfind("mode=", 0) != 0 || parameters.find(',') != std::string::npos) {
        read.Fail(where, "unknown composite parameter in \"" + path + "\"; only mode is known");
    }
    const std::string mode = parameters.substr(5);
    if (mode == "0" || mode == "DigitalNormalized") return true;
    // Both modes leave the vector as measured, so up and right together give (1, 1), with a length
    // of about 1.41.
    if (mode == "1" || mode == "Digital" || mode == "2" || mode == "Analog") return false;
    read.Fail(where, "unknown composite mode \"" + mode + "\"");
}

}  // namespace

// Returns a complete asset or throws; on a throw the unique_ptr frees what was built so far. The
// Json references below point into document, which therefore has to live until the end. Nothing is
// enabled here.
std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(const std::string& text,
                                                             const std::string& fileName) {
    const Json document = ParseJsonText(text, fileName);
    const AssetReader read(fileName);
    if (!document.is_object()) read.Fail("", "expected an object");
    auto asset = std::make_unique<InputActionAsset>(read.String(document, "name", "", false));

    const Json& schemes = read.Array(document, "controlSchemes", "");
    for (std::size_t i = 0; i < schemes.size(); ++i) {
        const std::string path = "/controlSchemes/" + std::to_string(i);
        if (!schemes[i].is_object()) read.Fail(path, "expected an object");
        asset->controlSchemes_.push_back({read.String(schemes[i], "name", path, true),
                                          read.String(schemes[i], "bindingGroup", path, false)});
    }

    const Json& maps = read.Array(document, "maps", "");
    for (std::size_t m = 0; m < maps.size(); ++m) {
        const std::string mapPath = "/maps/" + std::to_string(m);
        const Json& mapJson = maps[m];
        if (!mapJson.is_object()) read.Fail(mapPath, "expected an object");
        const std::string mapName = read.String(mapJson, "name", mapPath, true);
        if (mapName.empty()) read.Fail(mapPath + "/name", "must not be empty");
        // FindActionMap returns the first match, so a second map of the same name could never be
        // reached by name.
        if (asset->FindActionMap(mapName) != nullptr)
            read.Fail(mapPath + "/name", "a second map \"" + mapName + "\"");
        // The reference stays good while more maps are added, because the list holds pointers and
        // the maps themselves do not move.
        InputActionMap& map = asset->AddMap(mapName, read.String(mapJson, "id", mapPath, false));

        const Json& actions = read.Array(mapJson, "actions", mapPath);
        for (std::size_t a = 0; a < actions.size(); ++a) {
            const std::string path = mapPath + "/actions/" + std::to_string(a);
            const Json& actionJson = actions[a];
            if (!actionJson.is_object()) read.Fail(path, "expected an object");
            const std::string name = read.String(actionJson, "name", path, true);
            if (name.empty()) read.Fail(path + "/name", "must not be empty");
            if (map.FindAction(name) != nullptr)
                read.Fail(path + "/name", "a second action \"" + name + "\"");
            const std::string typeName = read.String(actionJson, "type", path, true);
            // Value stands only if the text says "Value"; other unknown names fail below.
            InputActionType type = InputActionType::Value;
            if (typeName == "Button") {
                type = InputActionType::Button;
            } else if (typeName == "PassThrough") {
                type = InputActionType::PassThrough;
            } else if (typeName != "Value") {
                read.Fail(path + "/type",
                          "unknown action type \"" + typeName + "\"; expected Value, Button or PassThrough");
            }
            read.Unsupported(actionJson, path);
            map.AddAction(name, read.String(actionJson, "id", path, false), type,
                          read.String(actionJson, "expectedControlType", path, false));
        }

        const Json& bindings = read.Array(mapJson, "bindings", mapPath);
        InputAction* compositeAction = nullptr;  // the action whose composite the parts attach to
        for (std::size_t b = 0; b < bindings.size(); ++b) {
            const std::string path = mapPath + "/bindings/" + std::to_string(b);
            const Json& bindingJson = bindings[b];
            if (!bindingJson.is_object()) read.Fail(path, "expected an object");
            InputBinding binding;
            binding.name = read.String(bindingJson, "name", path, false);
            binding.id = read.String(bindingJson, "id", path, false);
            // The key must be there, but its text may be empty. For a composite it holds the
            // composite's type and not a control.
            binding.path = read.String(bindingJson, "path", path, true);
            binding.interactions = read.String(bindingJson, "interactions", path, false);
            binding.processors = read.String(bindingJson, "processors", path, false);
            binding.groups = read.String(bindingJson, "groups", path, false);
            binding.action = read.String(bindingJson, "action", path, true);
            binding.isComposite = read.Bool(bindingJson, "isComposite", path);
            binding.isPartOfComposite = read.Bool(bindingJson, "isPartOfComposite", path);
            read.Unsupported(bindingJson, path);
            if (binding.isComposite && binding.isPartOfComposite) {
                read.Fail(path, "a binding cannot be both a composite and a part of one");
            }
            InputAction* action = map.FindAction(binding.action);
            if (action == nullptr)
                read.Fail(path + "/action",
                          "no action \"" + binding.action + "\" in map \"" + mapName + "\"");
            // The position this entry will have once it is added at the end of the loop body.
            // Composites, parts and unbound slots take a number too: a composite at 0 with four
            // parts puts the next entry at 5.
            const int index = static_cast<int>(map.Bindings().size());

            if (binding.isComposite) {
                ResolvedBinding resolved;
                resolved.composite = true;
                // The composite carries its own entry's index, while each part keeps the index of
                // its own entry, which Usable needs to check masks part by part.
                resolved.binding = index;
                resolved.normalize = ReadComposite(binding.path, read, path + "/path");
                action->AddResolved(std::move(resolved));
                compositeAction = action;
            } else if (binding.isPartOfComposite) {
                // Parts belong to the composite before them, with nothing but other parts in
                // between.
                if (compositeAction == nullptr) read.Fail(path, "a composite part must follow its composite");
                if (action != compositeAction)
                    read.Fail(path + "/action", "a part must name its composite's action");
                ResolvedBinding::Direction direction{};
                if (binding.name == "up") {
                    direction = ResolvedBinding::Direction::Up;
                } else if (binding.name == "down") {
                    direction = ResolvedBinding::Direction::Down;
                } else if (binding.name == "left") {
                    direction = ResolvedBinding::Direction::Left;
                } else if (binding.name == "right") {
                    direction = ResolvedBinding::Direction::Right;
                } else {
                    read.Fail(path + "/name",
                              "unknown part \"" + binding.name + "\"; expected up, down, left or right");
                }
                std::string error;
                const auto control = ControlPath::Parse(binding.path, &error);
                if (!control) read.Fail(path + "/path", error);
                // Measure reads only the x of a part, so a vector control would lose its y.
                if (ControlPath::Kind(*control) != ControlKind::Button) {
                    read.Fail(path + "/path", "a part of a 2D vector needs a button control");
                }
                // LastResolved is the open composite: parts add no resolved binding of their own,
                // and a single binding closes the composite.
                action->LastResolved().parts.push_back({direction, *control, index});
            } else {
                // A single binding ends the composite, even when it is an unbound slot, so a part
                // that comes after it is refused.
                compositeAction = nullptr;
                // The slot still goes into the map's list, so it keeps its index and
                // InputAction::Rebind can give it a control later.
                if (!binding.path.empty()) {  // an empty path is an unbound slot
                    std::string error;
                    const auto control = ControlPath::Parse(binding.path, &error);
                    if (!control) read.Fail(path + "/path", error);
                    ResolvedBinding resolved;
                    resolved.control = *control;
                    resolved.binding = index;
                    action->AddResolved(std::move(resolved));
                }
            }
            // Has to come last, since the move empties binding and the code above still reads its
            // fields.
            map.AddBinding(std::move(binding));
        }
    }
    return asset;
}

// A miss gives null, or throws an InputActionError that lists the names the asset does have, or
// "none".
InputActionMap* InputActionAsset::FindActionMap(std::string_view name, bool throwIfNotFound) const {
    for (const auto& map : maps_) {
        if (map->Name() == name) return map.get();
    }
    if (throwIfNotFound) {
        std::string known;
        for (const auto& map : maps_) known += (known.empty() ? "" : ", ") + map->Name();
        throw InputActionError("no action map \"" + std::string(name) + "\" in \"" + name_ +
                               "\" (it has: " + (known.empty() ? "none" : known) + ")");
    }
    return nullptr;
}

// Takes "map/action" or a bare action name. Only the first slash splits, so "a/b/c" looks for
// action "b/c" in map "a". A bare name gives the first match in map order.
InputAction* InputActionAsset::FindAction(std::string_view name, bool throwIfNotFound) const {
    const std::size_t slash = name.find('/');
    if (slash != std::string_view::npos) {
        InputActionMap* map = FindActionMap(name.substr(0, slash), throwIfNotFound);
        return map == nullptr ? nullptr : map->FindAction(name.substr(slash + 1), throwIfNotFound);
    }
    for (const auto& map : maps_) {
        // Asked without throwing, so that a miss in one map lets the search go on to the next.
        if (InputAction* action = map->FindAction(name)) return action;
    }
    if (throwIfNotFound)
        throw InputActionError("no action \"" + std::string(name) + "\" in \"" + name_ + "\"");
    return nullptr;
}

bool InputActionAsset::Contains(const InputAction& action) const {
    for (const auto& map : maps_) {
        // Compares the map's address and not its name, so an action from another asset with a map
        // of the same name is not contained.
        if (&action.Map() == map.get()) return true;
    }
    return false;
}

// The order is that of the maps, then of the actions within each. The pointers do not own the
// actions.
std::vector<InputAction*> InputActionAsset::Actions() const {
    std::vector<InputAction*> all;
    for (const auto& map : maps_) {
        for (const auto& action : map->Actions()) all.push_back(action.get());
    }
    return all;
}

void InputActionAsset::Enable() {
    for (const auto& map : maps_) map->Enable();
}

void InputActionAsset::Disable() {
    for (const auto& map : maps_) map->Disable();
}

InputActionMap& InputActionAsset::AddMap(std::string name, std::string id) {
    // The map is handed a reference to this asset, and actions read the device list and binding
    // mask through their map, so the asset must stay at its address while its maps exist.
    maps_.push_back(std::make_unique<InputActionMap>(*this, std::move(name), std::move(id)));
    return *maps_.back();
}

}  // namespace engine
