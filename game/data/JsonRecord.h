#pragma once

// Reading small JSON records key by key, for the .cpp files of content that is not a component
// (the level catalogue) and for the codecs of records inside component fields. Include it in
// .cpp files only: it brings in the JSON library through Fields.h.
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Fields.h"

namespace game {

// Loads the value of one key, given the value and its JSON path.
using RecordField = std::function<void(const engine::Json&, const std::string&)>;
using RecordFields = std::map<std::string, RecordField, std::less<>>;

// Loads the keys of an object through a table of loaders; any other key is an error, and a key
// left out keeps the target's value.
inline void LoadRecord(const engine::Json& json, engine::LoadContext& context, const std::string& path,
                       const RecordFields& fields) {
    if (!json.is_object()) context.Fail(path, "expected an object");
    for (const auto& [key, value] : json.items()) {
        const auto field = fields.find(key);
        if (field == fields.end()) context.Fail(path + "/" + key, "unknown field \"" + key + "\"");
        field->second(value, path + "/" + key);
    }
}

// A loader that reads the value into target through its field codec.
template <class T>
RecordField Into(T& target, engine::LoadContext& context) {
    return [&target, &context](const engine::Json& json, const std::string& path) {
        engine::FieldCodec<T>::Load(target, json, context, path);
    };
}

// A record read and written as a JSON object of its members, each under its key. A record type
// declares its keys once:
//   template <> struct RecordKeys<RockPlacement> {
//       static constexpr auto keys = std::make_tuple(Key("position", &RockPlacement::position), ...);
//   };
// and the FieldCodec below loads it (keys left out keep their defaults, others are errors) and
// dumps it, so that a vector of them can be a component field.
template <class T, class M>
struct RecordKey {
    const char* name;
    M T::*member;
};
template <class T, class M>
constexpr RecordKey<T, M> Key(const char* name, M T::*member) {
    return {name, member};
}
template <class T>
struct RecordKeys;
template <class T>
concept KeyedRecord = requires {
    RecordKeys<T>::keys;
};

}  // namespace game

template <game::KeyedRecord T>
struct engine::FieldCodec<T> {
    static void Load(T& record, const Json& json, LoadContext& context, const std::string& path) {
        game::RecordFields fields;
        std::apply(
            [&](const auto&... key) { ((fields[key.name] = game::Into(record.*key.member, context)), ...); },
            game::RecordKeys<T>::keys);
        game::LoadRecord(json, context, path, fields);
    }
    static Json Dump(const T& record) {
        Json out = Json::object();
        std::apply(
            [&](const auto&... key) {
                ((out[key.name] = FieldCodec<std::remove_cvref_t<decltype(record.*key.member)>>::Dump(
                      record.*key.member)),
                 ...);
            },
            game::RecordKeys<T>::keys);
        return out;
    }
};
