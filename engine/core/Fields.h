#pragma once

// How a component type declares its fields once, so that one table loads them from JSON
// (missing fields keep the constructor's default), writes a debug dump, and rewrites the
// references of an instantiated template. Include this in .cpp files only.
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ContentError.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TemplateStore.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"

namespace engine {

using Json = nlohmann::json;

// Old id -> copy, for everything inside a copied hierarchy.
struct RefRemap {
    // Also serves references to a Transform, which are taken from the copied object.
    std::unordered_map<InstanceId, SceneObject*> objects;
    std::unordered_map<InstanceId, Component*> components;
};

// State of one content file while it loads.
class LoadContext {
public:
    explicit LoadContext(std::string file) : file_(std::move(file)) {}
    const std::string& File() const { return file_; }
    // A file named by a path relative to the folder of the file being loaded.
    std::filesystem::path Beside(const std::string& relative) const {
        return (std::filesystem::path(file_).parent_path() / relative).lexically_normal();
    }
    [[noreturn]] void Fail(const std::string& jsonPath, const std::string& problem) const {
        throw ContentError(file_, jsonPath, problem);
    }
    // Runs after the whole document is built, when every object can be found by path.
    void Defer(std::function<void()> fixup) { fixups_.push_back(std::move(fixup)); }
    // Looks an object up by path from the document's roots ("Hero/Hand/Hammer").
    std::function<SceneObject*(std::string_view)> resolve;
    // Template names met while loading, with where they were met; checked by the loader.
    std::vector<std::pair<std::string, std::string>> templateNames;

    // Fixups write to fields by address, so the loaded components must still be alive here. The
    // first one that fails throws and the rest do not run. Clearing the list keeps a second call
    // from repeating them.
    void RunFixups() {
        for (auto& fixup : fixups_) fixup();
        fixups_.clear();
    }

private:
    std::string file_;
    std::vector<std::function<void()>> fixups_;
};

// FieldCodec<T>: Load(value, json, context, jsonPath), Dump(value) -> json, and optionally
// Remap(value, remap). Modules add specialisations for their own asset types.
template <class T, class Enable = void>
struct FieldCodec;

// The range a number field accepts; a value outside it is a content fault, refused at load.
struct Bounds {
    double least;
    double most;
};
// Every decimal number of content: far beyond any size, place or tuning value the game has, and
// far below where arithmetic on it overflows a float (a speed of 3e38 puts the hero at NaN).
inline constexpr Bounds kAnyNumber{-1e6, 1e6};
// Times and durations, in seconds: never negative.
inline constexpr Bounds kSeconds{0.0, 3600.0};
// Speeds along a path (metres or units per second): never negative.
inline constexpr Bounds kSpeed{0.0, 1000.0};
// Counts per second (particles, ticks): never negative; a burst may be thousands.
inline constexpr Bounds kRate{0.0, 1e5};
// A fraction of a clip or a whole: 0 to 1.
inline constexpr Bounds kFraction{0.0, 1.0};

namespace detail {
inline void CheckBounds(double value, const Bounds& bounds, LoadContext& context, const std::string& path) {
    if (!(value >= bounds.least && value <= bounds.most)) {
        std::ostringstream range;
        range << "a number from " << bounds.least << " to " << bounds.most;
        context.Fail(path, "expected " + range.str());
    }
}

template <class T>
void LoadNumber(T& value, const Json& json, LoadContext& context, const std::string& path) {
    if (!json.is_number()) context.Fail(path, "expected a number");
    if constexpr (std::is_integral_v<T>) {
        if (!json.is_number_integer()) context.Fail(path, "expected a whole number");
        const auto wide = json.get<long long>();
        if (wide < static_cast<long long>(std::numeric_limits<T>::min()) ||
            wide > static_cast<long long>(std::numeric_limits<T>::max())) {
            context.Fail(path, "number out of range");
        }
        value = static_cast<T>(wide);
    } else {
        CheckBounds(json.get<double>(), kAnyNumber, context, path);
        value = json.get<T>();
    }
}

template <int N, class V>
void LoadFloats(V& value, const Json& json, LoadContext& context, const std::string& path) {
    if (!json.is_array() || json.size() != static_cast<std::size_t>(N)) {
        context.Fail(path, "expected an array of " + std::to_string(N) + " numbers");
    }
    for (int i = 0; i < N; ++i) {
        const Json& number = json[static_cast<std::size_t>(i)];
        if (!number.is_number()) context.Fail(path + "/" + std::to_string(i), "expected a number");
        CheckBounds(number.get<double>(), kAnyNumber, context, path + "/" + std::to_string(i));
        value[i] = number.get<float>();
    }
}

template <int N, class V>
Json DumpFloats(const V& value) {
    Json array = Json::array();
    for (int i = 0; i < N; ++i) array.push_back(value[i]);
    return array;
}
}  // namespace detail

// Covers the integer and floating-point types. bool counts as arithmetic in C++ but is left out,
// since its own codec accepts only true and false, not 0 or 1.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static void Load(T& value, const Json& json, LoadContext& context, const std::string& path) {
        detail::LoadNumber(value, json, context, path);
    }
    static Json Dump(const T& value) { return value; }
};

template <>
struct FieldCodec<bool> {
    static void Load(bool& value, const Json& json, LoadContext& context, const std::string& path) {
        if (!json.is_boolean()) context.Fail(path, "expected true or false");
        value = json.get<bool>();
    }
    static Json Dump(const bool& value) { return value; }
};

template <>
struct FieldCodec<std::string> {
    static void Load(std::string& value, const Json& json, LoadContext& context, const std::string& path) {
        if (!json.is_string()) context.Fail(path, "expected a string");
        value = json.get<std::string>();
    }
    static Json Dump(const std::string& value) { return value; }
};

template <>
struct FieldCodec<Vec2> {
    static void Load(Vec2& v, const Json& j, LoadContext& c, const std::string& p) {
        detail::LoadFloats<2>(v, j, c, p);
    }
    static Json Dump(const Vec2& v) { return detail::DumpFloats<2>(v); }
};
template <>
struct FieldCodec<Vec3> {
    static void Load(Vec3& v, const Json& j, LoadContext& c, const std::string& p) {
        detail::LoadFloats<3>(v, j, c, p);
    }
    static Json Dump(const Vec3& v) { return detail::DumpFloats<3>(v); }
};
// Colours too: [r, g, b, a] in 0..1.
template <>
struct FieldCodec<Vec4> {
    static void Load(Vec4& v, const Json& j, LoadContext& c, const std::string& p) {
        detail::LoadFloats<4>(v, j, c, p);
    }
    static Json Dump(const Vec4& v) { return detail::DumpFloats<4>(v); }
};
// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quat> {
    static void Load(Quat& q, const Json& j, LoadContext& c, const std::string& p) {
        // Read as three angles first, because a Quat has four components and content gives [x, y,
        // z].
        Vec3 degrees{0.0f};
        detail::LoadFloats<3>(degrees, j, c, p);
        q = Euler(degrees);
    }
    // The angles may differ from those in the file, since several triples describe the same
    // rotation.
    static Json Dump(const Quat& q) { return detail::DumpFloats<3>(ToEuler(q)); }
};

// Works for any element type that has a codec, including vectors of references and nested vectors.
template <class T>
struct FieldCodec<std::vector<T>> {
    static void Load(std::vector<T>& values, const Json& json, LoadContext& context,
                     const std::string& path) {
        if (!json.is_array()) context.Fail(path, "expected an array");
        values.clear();
        // Sized once before any element loads and not resized afterwards, because a Ref element
        // queues a fixup that keeps its address. The list in the file replaces the constructor's
        // default elements; it does not add to them.
        values.resize(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            FieldCodec<T>::Load(values[i], json[i], context, path + "/" + std::to_string(i));
        }
    }
    static Json Dump(const std::vector<T>& values) {
        Json array = Json::array();
        for (const T& value : values) array.push_back(FieldCodec<T>::Dump(value));
        return array;
    }
    // Exists for every vector type, so vector fields always get a remap function; for elements
    // whose codec has no Remap it does nothing.
    static void Remap(std::vector<T>& values, const RefRemap& remap) {
        if constexpr (requires(T & v) { FieldCodec<T>::Remap(v, remap); }) {
            for (T& value : values) FieldCodec<T>::Remap(value, remap);
        }
    }
};

// References by path inside the scene or template being loaded; null writes null.
template <class T>
struct FieldCodec<Ref<T>> {
    static void Load(Ref<T>& ref, const Json& json, LoadContext& context, const std::string& path) {
        if (json.is_null()) {
            // Clears the field at once, so an explicit null also overrides a default and needs no
            // fixup.
            ref = Ref<T>();
            return;
        }
        if (!json.is_string()) context.Fail(path, "expected the path of an object");
        const std::string target = json.get<std::string>();
        // The closure holds the field's address, so the field must not move before RunFixups.
        // target and path are copied because both are gone by then, while context is held by
        // reference and has to outlive the fixup.
        context.Defer([&ref, target, path, &context] {
            SceneObject* object = context.resolve ? context.resolve(target) : nullptr;
            if (object == nullptr) context.Fail(path, "no object at \"" + target + "\"");
            if constexpr (std::is_same_v<T, SceneObject>) {
                ref = Ref<T>(object);
            } else if constexpr (std::is_same_v<T, Transform>) {
                ref = Ref<T>(&object->GetTransform());
            } else {
                // The path names an object, and the field's type selects the component on it: a
                // Ref to a collider type with "Hero/Hand" takes that component from Hand. An
                // object without one is an error, not a null reference.
                T* component = object->GetComponent<T>();
                if (component == nullptr)
                    context.Fail(path, "\"" + target + "\" has no component of the expected type");
                ref = Ref<T>(component);
            }
        });
    }
    // Writes only the object's name, not its path, so the dump of a reference to a nested object
    // cannot be loaded back.
    static Json Dump(const Ref<T>& ref) {
        if constexpr (std::is_same_v<T, SceneObject>) {
            return ref.Raw() == nullptr ? Json() : Json(ref.Raw()->Name());
        } else {
            return ref.Raw() == nullptr ? Json() : Json(ref.Raw()->Owner().Name());
        }
    }
    // Handles a reference by its id: one into the copied hierarchy is pointed at the copy, while
    // an id without an entry leaves the reference unchanged, so links to outside objects survive
    // the copy.
    static void Remap(Ref<T>& ref, const RefRemap& remap) {
        if (ref.Raw() == nullptr) return;
        if constexpr (std::is_same_v<T, SceneObject>) {
            if (auto it = remap.objects.find(ref.Id()); it != remap.objects.end()) ref = Ref<T>(it->second);
        } else if constexpr (std::is_same_v<T, Transform>) {
            if (auto it = remap.objects.find(ref.Id()); it != remap.objects.end()) {
                ref = Ref<T>(&it->second->GetTransform());
            }
        } else {
            if (auto it = remap.components.find(ref.Id()); it != remap.components.end()) {
                // The map holds plain Component pointers, so the copy is cast back to the field's
                // type.
                ref = Ref<T>(dynamic_cast<T*>(it->second));
            }
        }
    }
};

template <>
struct FieldCodec<TemplateRef> {
    static void Load(TemplateRef& ref, const Json& json, LoadContext& context, const std::string& path) {
        if (json.is_null()) {
            ref = TemplateRef();
            return;
        }
        if (!json.is_string()) context.Fail(path, "expected the name of a template");
        // Stores the name without looking it up, so the order of template files does not matter
        // for such fields.
        ref = TemplateRef(json.get<std::string>());
        // The path is kept with the name so that a missing template can later be reported at the
        // field that names it.
        context.templateNames.emplace_back(ref.Name(), path);
    }
    static Json Dump(const TemplateRef& ref) { return ref.IsSet() ? Json(ref.Name()) : Json(); }
};

// The fields of one component type.
class FieldTable {
public:
    using Loader = std::function<void(Component&, const Json&, LoadContext&, const std::string&)>;
    using Dumper = std::function<Json(const Component&)>;
    using Remapper = std::function<void(Component&, const RefRemap&)>;
    // One field's functions with the member type erased. They cast to the class that declared the
    // field, so they must only be given components of that class.
    struct Field {
        std::string name;
        Loader load;
        Dumper dump;
        Remapper remap;  // empty for fields that hold no references
    };

    const std::vector<Field>& Fields() const { return fields_; }
    const Field* Find(std::string_view name) const {
        for (const Field& field : fields_) {
            if (field.name == name) return &field;
        }
        return nullptr;
    }
    void AddField(Field field) { fields_.push_back(std::move(field)); }
    Field& Last() { return fields_.back(); }

private:
    std::vector<Field> fields_;
};

// Typed front of a FieldTable: fields.Add("playerSpeed", &PlayerController::playerSpeed).
// Several behaviours may also add fields by hand through Custom.
template <class C>
class FieldBuilder {
public:
    explicit FieldBuilder(FieldTable& table) : table_(table) {}

    // Owner is deduced from the member pointer and may be a base of C, since the address of an
    // inherited member has the base's type. That allows a component type to declare fields it
    // inherits.
    template <class T, class Owner>
    FieldBuilder& Add(std::string name, T Owner::*member) {
        static_assert(std::is_base_of_v<Owner, C>);
        FieldTable::Field field;
        field.name = std::move(name);
        // Captures only the member pointer, not the builder, so the closure works after the
        // builder is gone.
        field.load = [member](Component& c, const Json& j, LoadContext& ctx, const std::string& path) {
            FieldCodec<T>::Load(static_cast<C&>(c).*member, j, ctx, path);
        };
        field.dump = [member](const Component& c) {
            return FieldCodec<T>::Dump(static_cast<const C&>(c).*member);
        };
        // Tests at compile time whether the codec has a Remap. Without one remap stays empty, and
        // ComponentRegistry::RemapRefs passes over the field.
        if constexpr (requires(T & v, const RefRemap& r) { FieldCodec<T>::Remap(v, r); }) {
            field.remap = [member](Component& c, const RefRemap& r) {
                FieldCodec<T>::Remap(static_cast<C&>(c).*member, r);
            };
        }
        table_.AddField(std::move(field));
        return *this;
    }

    // A number field with the range it accepts: Add("hurtingTime", &P::hurtingTime, engine::kSeconds).
    template <class T, class Owner>
    requires std::is_arithmetic_v<T> FieldBuilder& Add(std::string name, T Owner::*member, Bounds bounds) {
        static_assert(std::is_base_of_v<Owner, C>);
        Add(name, member);
        FieldTable::Field& field = table_.Last();
        field.load = [member, bounds](Component& c, const Json& j, LoadContext& ctx,
                                      const std::string& path) {
            T& value = static_cast<C&>(c).*member;
            FieldCodec<T>::Load(value, j, ctx, path);
            detail::CheckBounds(static_cast<double>(value), bounds, ctx, path);
        };
        return *this;
    }

    // For values that are not a single member with a codec. load gets the JSON path and should
    // report faults through the context's Fail. No remap is stored, so a reference kept in such a
    // field is not rewritten when a template is copied.
    FieldBuilder& Custom(std::string name,
                         std::function<void(C&, const Json&, LoadContext&, const std::string&)> load,
                         std::function<Json(const C&)> dump) {
        table_.AddField({std::move(name),
                         [load](Component& c, const Json& j, LoadContext& ctx, const std::string& path) {
                             load(static_cast<C&>(c), j, ctx, path);
                         },
                         [dump](const Component& c) { return dump(static_cast<const C&>(c)); },
                         {}});
        return *this;
    }

private:
    // Not owned; the table must outlive the builder, which is needed only while the fields are
    // declared.
    FieldTable& table_;
};

}  // namespace engine
