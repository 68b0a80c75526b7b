/*
 * Turns JSON documents into live scene objects or into stored templates. Both loaders walk their
 * list of roots and send each through ApplyCommon, which applies the keys of one object and comes
 * back through Build for its children. A LoadContext travels along, carrying the file name for
 * errors, the references still to be resolved and the template names met on the way. References
 * are resolved once the whole document stands, because a path may name an object that comes later
 * in the file. A failed load leaves no templates in the store and no roots in the scene.
 */
#include "engine/core/ContentLoader.h"

#include <fstream>
#include <map>
#include <sstream>
#include <unordered_set>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/JsonText.h"
#include "engine/core/TagList.h"
#include "engine/core/World.h"

namespace engine {

// Binary mode hands the parser the bytes as they are on disk, without newline translation. The
// empty JSON path of the open error is printed as "/", meaning the file as a whole.
Json ContentLoader::ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(file.string(), "", "cannot open the file");
    std::stringstream text;
    text << in.rdbuf();
    return ParseJsonText(text.str(), file.string());
}

namespace {
// The result points into document, so the document has to outlive it. Fail never returns, which is
// why found can be dereferenced at the end without another test.
const Json& RequireArray(const Json& document, const char* key, LoadContext& context) {
    if (!document.is_object()) context.Fail("", "expected an object at the top");
    auto found = document.find(key);
    if (found == document.end() || !found->is_array())
        context.Fail(std::string("/") + key, "expected an array");
    return *found;
}

// The list is a local static, made on first use, so a step can be added even during static
// initialisation. All loaders share it, and its order is the order in which the steps run.
std::vector<std::pair<std::string, ContentLoader::TemplateStep>>& TemplateSteps() {
    static std::vector<std::pair<std::string, ContentLoader::TemplateStep>> steps;
    return steps;
}

// A character's rigid parts nest about ten levels; far deeper nesting is a fault, and would
// exhaust the stack of every walk over the hierarchy.
constexpr int kMaxObjectDepth = 32;

// Counts the object itself: a root has depth 1, its child 2.
int Depth(const SceneObject& object) {
    int depth = 1;
    for (const Transform* up = object.GetTransform().Parent(); up != nullptr; up = up->Parent()) ++depth;
    return depth;
}

// Splits at the first slash: "Hero/Hand/Hammer" looks for a root "Hero" and then asks it for
// "Hand/Hammer". When several roots share a name, a path without a slash gives the first of them,
// while a longer path goes on to the next root if the child is not found.
SceneObject* ResolveAmong(const std::vector<SceneObject*>& roots, std::string_view path) {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (SceneObject* root : roots) {
        if (root->Name() != rootName) continue;
        if (slash == std::string_view::npos) return root;
        if (SceneObject* child = root->FindChild(path.substr(slash + 1))) return child;
    }
    return nullptr;
}

// Only the boolean true marks a removal. An entry with "removed": false counts as an ordinary one,
// and ApplyCommon then refuses the key. An entry that is not an object has no keys to find, so it
// gives false.
bool Removed(const Json& entry) {
    const auto removed = entry.find("removed");
    return removed != entry.end() && *removed == true;
}

// The name by which an entry among a copy's "children" names a copied part: its own name, or a
// path of names ("Hips/Torso/Head"); empty for an entry that is a new part by any name (it
// names a template) or is malformed (its build says why).
std::string PartName(const Json& entry) {
    if (!entry.is_object() || entry.contains("template")) return "";
    const auto name = entry.find("name");
    return name != entry.end() && name->is_string() ? name->get<std::string>() : "";
}

// Walks a copy's entries against the copied template, noting the parts the copy removes; a
// removed name must be a part of the template.
void CollectRemoved(const SceneObject& source, const Json& node, const std::string& path,
                    LoadContext& context, std::unordered_set<InstanceId>& removed) {
    // A "children" that is not an array is passed over here, since ApplyCommon reports it when it
    // applies the same node.
    const auto children = node.find("children");
    if (children == node.end() || !children->is_array()) return;
    for (std::size_t i = 0; i < children->size(); ++i) {
        const Json& entry = (*children)[i];
        const std::string name = PartName(entry);
        const SceneObject* part = name.empty() ? nullptr : source.FindChild(name);
        const std::string at = path + "/children/" + std::to_string(i);
        if (Removed(entry)) {
            if (part == nullptr) context.Fail(at, "the copied template has no part of this name to remove");
            // These are ids of the template's own parts, not of copies: nothing is copied yet, and
            // CopyTemplateInto compares them with the source while it walks.
            removed.insert(part->Id());
        } else if (part != nullptr) {
            // The entry of a kept part may remove parts further down, and their names are looked
            // up from that part, not from the root of the template.
            CollectRemoved(*part, entry, at, context, removed);
        }
    }
}

// Copies source's tag, layer, pose, components and children, but the removed ones, onto copy,
// an object kept out of play, noting every copied object and component for the reference
// rewrite.
void CopyTemplateInto(const SceneObject& source, SceneObject& copy,
                      const std::unordered_set<InstanceId>& removed, RefRemap& remap,
                      std::vector<Component*>& copied) {
    // The name is not copied here: CopyTemplate names the root, and CreateChild below names each
    // child.
    copy.SetTag(source.Tag());
    copy.SetLayer(source.Layer());
    copy.SetActive(source.ActiveSelf());
    copy.GetTransform().SetLocalPosition(source.GetTransform().LocalPosition());
    copy.GetTransform().SetLocalRotation(source.GetTransform().LocalRotation());
    copy.GetTransform().SetLocalScale(source.GetTransform().LocalScale());
    remap.objects[source.Id()] = &copy;
    for (const auto& component : source.Components()) {
        // A reference in the clone may point to a part that this walk has yet to copy. Clones are
        // therefore only collected here, and CopyTemplate rewrites them when the map is complete.
        Component& cloned = copy.AddComponent(component->Clone());
        remap.components[component->Id()] = &cloned;
        copied.push_back(&cloned);
    }
    for (const Transform* child : source.GetTransform().Children()) {
        // Skipping a removed part skips everything below it too, so neither its children nor its
        // components enter the map.
        if (removed.contains(child->Owner().Id())) continue;
        CopyTemplateInto(child->Owner(), copy.CreateChild(child->Owner().Name()), removed, remap, copied);
    }
}

// The copied part that an entry among a copy's "children" applies onto, or null for a new part
// (a new name, or a template copied as a new part). A removed part was left out of the copy,
// and its entry says nothing else; a path names copied parts only.
SceneObject* CopiedPart(const SceneObject& copy, const Json& entry, LoadContext& context,
                        const std::string& at) {
    // Null sends the entry on to Build, which reports that it is not an object.
    if (!entry.is_object()) return nullptr;
    if (Removed(entry)) {
        // A removal with, say, a "position" as well is refused rather than having the extra key
        // silently ignored.
        for (const auto& [key, value] : entry.items()) {
            if (key != "name" && key != "removed")
                context.Fail(at + "/" + key, "a removed part takes no other keys");
        }
        return nullptr;
    }
    const auto name = entry.find("name");
    if (name == entry.end() || !name->is_string()) return nullptr;
    SceneObject* part = copy.FindChild(name->get<std::string>());
    const bool path = name->get<std::string>().find('/') != std::string::npos;
    // A plain name that is not found, such as "Ear", means a new part. "Arm/Ear" cannot mean that,
    // because the path would become the name of the new object, so it is an error.
    if (part == nullptr && path) {
        context.Fail(at + "/name", "the copy has no part at \"" + name->get<std::string>() +
                                       "\"; a new part is named on its own, among its parent's children");
    }
    // To swap a copied part for a template, the entries are {"name": "Ear", "removed": true} and
    // {"name": "Ear", "template": "Horn"}: the first keeps the old part out of the copy, so the
    // lookup for the second finds nothing and it is built as new.
    if (part != nullptr && entry.contains("template")) {
        context.Fail(at + "/name", "the copy has a part \"" + name->get<std::string>() +
                                       "\" already; a new part needs a name of its own, or the "
                                       "copied one \"removed\": true");
    }
    return part;
}
}  // namespace

// A template may copy another ("template": "SlashFx") as a live object would instance it, so
// that the parts shared by several templates are written once.
void ContentLoader::CopyTemplate(const Json& node, LoadContext& context, const std::string& path,
                                 SceneObject& copy) const {
    // Callers must have checked that the key is there, since indexing a const Json with a missing
    // key is undefined.
    const Json& name = node["template"];
    if (!name.is_string()) context.Fail(path + "/template", "expected the name of a template");
    // Templates of the file being loaded are not found here, not even earlier ones, because
    // LoadTemplates adds them to the store only at its end.
    const SceneObject* source = world_.Templates().Find(name.get<std::string>());
    if (source == nullptr) {
        context.Fail(path + "/template",
                     "no template named \"" + name.get<std::string>() +
                         "\" (a template copies only templates of the files loaded before its own)");
    }
    // This is the name a nested copy keeps when its entry has none; a "name" in the entry replaces
    // it in ApplyCommon.
    copy.SetName(source->Name());
    std::unordered_set<InstanceId> removed;
    // The order matters: removals are gathered before anything is copied, and references are
    // rewritten after everything is, when each copied part has its place in the map.
    CollectRemoved(*source, node, path, context, removed);
    RefRemap remap;
    std::vector<Component*> copied;
    CopyTemplateInto(*source, copy, removed, remap, copied);
    for (Component* component : copied) ComponentRegistry::Instance().RemapRefs(*component, remap);
}

void ContentLoader::AddTemplateStep(const std::string& name, TemplateStep step) {
    for (auto& [known, existing] : TemplateSteps()) {
        if (known == name) {
            // Replacing in place keeps the step's position in the running order.
            existing = std::move(step);
            return;
        }
    }
    TemplateSteps().emplace_back(name, std::move(step));
}

void ContentLoader::LoadTemplates(const std::filesystem::path& file) {
    LoadTemplates(ReadJson(file), file.string());
}

void ContentLoader::LoadTemplates(const Json& document, const std::string& fileName) {
    LoadContext context(fileName);
    const Json& list = RequireArray(document, "templates", context);
    // built owns the templates until the very end, so an exception anywhere before that frees them
    // all. roots holds the same objects as plain pointers for the path lookup.
    std::vector<std::unique_ptr<SceneObject>> built;
    std::vector<SceneObject*> roots;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string path = "/templates/" + std::to_string(i);
        // The name is empty for now; ApplyCommon sets it and refuses an object that still has
        // none.
        auto root = world_.CreateTemplate("");
        SceneObject& ref = *root;
        if (list[i].is_object() && list[i].contains("template")) {
            // Without a name of its own the copy would replace its source.
            if (!list[i].contains("name")) context.Fail(path, "a template needs a \"name\"");
            CopyTemplate(list[i], context, path, ref);
        }
        // Also called when the entry is not an object, as ApplyCommon is what reports that; hence
        // the is_object tests before each contains.
        ApplyCommon(ref, list[i], context, path, list[i].is_object() && list[i].contains("template"));
        roots.push_back(&ref);
        built.push_back(std::move(root));
    }
    // A reference inside a template names a path starting at that template's root.
    context.resolve = [&roots](std::string_view path) { return ResolveAmong(roots, path); };
    // Needs resolve to be set first. The deferred calls hold the addresses of the fields they
    // fill, so the components must stay where they were loaded until this point.
    context.RunFixups();
    // The steps run over all roots before the first one is added below, so a step that throws for
    // the third template also keeps the first two out of the store.
    for (std::size_t i = 0; i < built.size(); ++i) {
        for (const auto& [name, step] : TemplateSteps())
            step(*built[i], fileName, "/templates/" + std::to_string(i));
    }
    // Noted only after everything that can reject the file, so a refused file leaves no names
    // behind for CheckTemplateNames.
    for (auto& entry : context.templateNames)
        templateNames_.emplace_back(entry.first, fileName + ": at " + entry.second);
    for (auto& root : built) world_.Templates().Add(std::move(root));
}

std::vector<SceneObject*> ContentLoader::LoadObjects(const std::filesystem::path& file) {
    return LoadObjects(ReadJson(file), file.string());
}

std::vector<SceneObject*> ContentLoader::LoadObjects(const Json& document, const std::string& fileName) {
    LoadContext context(fileName);
    const Json& list = RequireArray(document, "objects", context);
    // Declared outside the try block, so it also spans the destruction of the roots in the catch
    // block.
    World::BuildScope scope(world_);
    std::vector<SceneObject*> roots;
    try {
        for (std::size_t i = 0; i < list.size(); ++i) {
            // Build itself adds the root to roots. Taking its return value instead would miss a
            // root that fails halfway, and the catch block could not destroy it.
            Build(list[i], context, "/objects/" + std::to_string(i), nullptr, false, &roots);
        }
        context.resolve = [&roots](std::string_view path) { return ResolveAmong(roots, path); };
        // Inside the try block because a path that leads nowhere throws as well, and by then all
        // the objects are in the scene.
        context.RunFixups();
    } catch (...) {
        // Nothing half-built stays in the scene.
        for (SceneObject* root : roots) world_.Destroy(*root);
        // Rethrows the same exception, so the caller still gets the ContentError with its file and
        // path.
        throw;
    }
    for (auto& entry : context.templateNames)
        templateNames_.emplace_back(entry.first, fileName + ": at " + entry.second);
    return roots;
}

// Meant to be called once all template files are loaded, since a field may name a template from a
// later file. It throws for the first missing name only; the text already carries file and path.
void ContentLoader::CheckTemplateNames() const {
    const std::vector<std::string> missing = MissingTemplateNames();
    if (!missing.empty()) throw std::runtime_error(missing.front());
}

std::vector<std::string> ContentLoader::MissingTemplateNames() const {
    std::vector<std::string> missing;
    // Gives one line per mention, not per name: a missing "Pine" named in two places yields two
    // lines, in the order they were loaded.
    for (const auto& [name, where] : templateNames_) {
        if (!world_.Templates().Contains(name))
            missing.push_back(where + ": no template named \"" + name + "\"");
    }
    return missing;
}

// Handles three cases: a live copy of a template, a part inside a template, and a plain live
// object. With asTemplate the parent must not be null, as the new part is created as its child.
// roots is passed for the roots of a scene only; children leave it null.
SceneObject& ContentLoader::Build(const Json& node, LoadContext& context, const std::string& path,
                                  SceneObject* parent, bool asTemplate, std::vector<SceneObject*>* roots) {
    if (!node.is_object()) context.Fail(path, "expected an object");
    if (auto from = node.find("template"); from != node.end() && !asTemplate) {
        if (!from->is_string()) context.Fail(path + "/template", "expected the name of a template");
        // A live copy is made on the spot, so the template must be in the store already, unlike
        // one named by a TemplateRef field, which is merely noted for a later check.
        SceneObject* source = world_.Templates().Find(from->get<std::string>());
        if (source == nullptr)
            context.Fail(path + "/template", "no template named \"" + from->get<std::string>() + "\"");
        SceneObject& object = world_.Instantiate(*source, parent);
        if (roots != nullptr) roots->push_back(&object);
        ApplyCommon(object, node, context, path, true);
        return object;
    }
    if (asTemplate) {
        SceneObject& object = parent->CreateChild("");
        // The copy comes before ApplyCommon so that the keys of the node override what was copied.
        if (node.contains("template")) CopyTemplate(node, context, path, object);
        ApplyCommon(object, node, context, path, node.contains("template"));
        return object;
    }
    SceneObject& object = world_.CreateObject("", parent);
    if (roots != nullptr) roots->push_back(&object);  // before its content, so a failure can undo it
    ApplyCommon(object, node, context, path, false);
    return object;
}

// A copy's component of a type it copied sets only the fields it names on the copied one (the
// n-th of a type on the n-th copied of that type); any other is a new component.
void ContentLoader::LoadComponents(SceneObject& object, const Json& list, LoadContext& context,
                                   const std::string& at, bool copy) {
    if (!list.is_array()) context.Fail(at, "expected an array");
    // Counts the entries of each type so far, to pair the n-th entry with the n-th component of
    // that type.
    std::map<const ComponentType*, std::size_t> seen;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& spec = list[i];
        const std::string cat = at + "/" + std::to_string(i);
        if (!spec.is_object() || !spec.contains("type") || !spec["type"].is_string()) {
            context.Fail(cat, "a component needs a \"type\"");
        }
        const ComponentType* type = ComponentRegistry::Instance().Find(spec["type"].get<std::string>());
        // A type that is registered but has no factory, because it cannot be default-constructed,
        // is reported as unknown too.
        if (type == nullptr || !type->make) {
            context.Fail(cat + "/type", "unknown component type \"" + spec["type"].get<std::string>() + "\"");
        }
        Component* target = nullptr;
        if (copy) {
            // With two copied BoxColliders and three entries, skip is 0, 1 and 2: the first two
            // entries find their component, the third finds none and makes a new one. A fourth
            // starts at 3 with three components present, so it does not land on the one just
            // added.
            std::size_t skip = seen[type]++;
            for (const auto& component : object.Components()) {
                if (ComponentRegistry::Instance().Find(*component) != type) continue;
                if (skip == 0) {
                    target = component.get();
                    break;
                }
                --skip;
            }
        }
        // Stays empty when a copied component is the target. Otherwise it owns the new one until
        // its fields are loaded, so a faulty field frees it without it ever being attached.
        std::unique_ptr<Component> made;
        if (target == nullptr) {
            made = type->make();
            target = made.get();
        }
        for (const auto& [field, fieldValue] : spec.items()) {
            if (field == "type") continue;
            // Belongs to every component rather than to a type's table, and is tested first, so a
            // declared field called "enabled" would not be reached.
            if (field == "enabled") {
                bool enabled = true;
                FieldCodec<bool>::Load(enabled, fieldValue, context, cat + "/enabled");
                target->SetEnabled(enabled);
                continue;
            }
            const FieldTable::Field* entry = type->fields.Find(field);
            if (entry == nullptr)
                context.Fail(cat + "/" + field, type->name + " has no field \"" + field + "\"");
            // Fields the entry does not name are left alone: a new component keeps its
            // constructor's defaults, a copied one the values of the template.
            entry->load(*target, fieldValue, context, cat + "/" + field);
        }
        // Only ownership moves; the component keeps its address, which the deferred reference
        // calls rely on.
        if (made) object.AddComponent(std::move(made));
    }
}

void ContentLoader::ApplyCommon(SceneObject& object, const Json& node, LoadContext& context,
                                const std::string& path, bool copy, bool part) {
    if (!node.is_object()) context.Fail(path, "expected an object");
    const bool instance = node.contains("template");
    // Json keeps its keys sorted, so they arrive in alphabetical order and not as written:
    // "children" before "components", both before "name". No branch may count on an earlier line
    // of the file having been applied, and error messages raised below "children" cannot use the
    // object's name yet.
    for (const auto& [key, value] : node.items()) {
        const std::string at = path + "/" + key;
        if (key == "name") {
            std::string name;
            FieldCodec<std::string>::Load(name, value, context, at);
            // The entry may have found the part by a path, and "Hips/Torso/Head" must not become
            // its name. The value is still checked to be a string.
            if (!part) object.SetName(name);  // a copied part keeps the name it was found by
        } else if (key == "tag") {
            std::string tag;
            FieldCodec<std::string>::Load(tag, value, context, at);
            // Without a TagList service in the world, any tag is accepted.
            if (const TagList* tags = world_.FindService<TagList>(); tags != nullptr && !tags->Allows(tag))
                context.Fail(at, "the tag \"" + tag + "\" is not in " + tags->ListedIn());
            object.SetTag(tag);
        } else if (key == "layer") {
            int layer = 0;
            FieldCodec<int>::Load(layer, value, context, at);
            // Both ends are allowed: 0 and 31 pass, -1 and 32 fail.
            if (layer < 0 || layer > 31) context.Fail(at, "a layer is 0 to 31");
            object.SetLayer(layer);
        } else if (key == "active") {
            bool active = true;
            FieldCodec<bool>::Load(active, value, context, at);
            object.SetActive(active);
        } else if (key == "position") {
            Vec3 v{0.0f};
            FieldCodec<Vec3>::Load(v, value, context, at);
            object.GetTransform().SetLocalPosition(v);
        } else if (key == "rotation") {
            Quat q;
            FieldCodec<Quat>::Load(q, value, context, at);
            object.GetTransform().SetLocalRotation(q);
        } else if (key == "scale") {
            Vec3 v{1.0f};
            FieldCodec<Vec3>::Load(v, value, context, at);
            object.GetTransform().SetLocalScale(v);
        } else if (key == "template" && instance) {
            // handled by Build
        } else if (key == "removed") {
            // Proper removals are dealt with in the "children" branch and do not get here. What
            // does is the key on a root, on a new part, or with a value other than true.
            context.Fail(at, "only a part that a copy copied can be left out, with \"removed\": true");
        } else if ((key == "components" || key == "children") && copy && !object.IsTemplate()) {
            // Has to stand before the two branches below, which would otherwise change the parts
            // of a live copy. Past this point, copy means a copy inside a template.
            context.Fail(at, kSceneCopyKeepsItsParts);
        } else if (key == "components") {
            LoadComponents(object, value, context, at, copy);
        } else if (key == "children") {
            if (!value.is_array()) context.Fail(at, "expected an array");
            // Tests the parent before building its children: an object at level 31 may have some,
            // one at level 32 may have only an empty list. This also bounds the recursion through
            // Build.
            if (!value.empty() && Depth(object) >= kMaxObjectDepth) {
                context.Fail(at, "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
            }
            for (std::size_t i = 0; i < value.size(); ++i) {
                const std::string cat = at + "/" + std::to_string(i);
                SceneObject* own = copy ? CopiedPart(object, value[i], context, cat) : nullptr;
                if (own != nullptr) {
                    // Passing copy as true lets the entry's own children and components match the
                    // copied ones at the next level in the same way.
                    ApplyCommon(*own, value[i], context, cat, true, true);
                } else if (!copy || !Removed(value[i])) {
                    // A new part of a template is built as a template part, so a "template" key in
                    // it is copied rather than instantiated live.
                    Build(value[i], context, cat, &object, object.IsTemplate());
                }
            }
        } else {
            context.Fail(at, "unknown key \"" + key + "\"");
        }
    }
    // Checked last because the name may come from the node or, for a copy inside a template, from
    // its source. An explicit "name": "" fails here too.
    if (object.Name().empty()) context.Fail(path, "an object needs a \"name\"");
}

}  // namespace engine
