/*
 * Gives checked access to the members of one JSON object. Optional getters return their fallback
 * when the key is missing, but a value of the wrong type, null included, is an error. Failures go
 * through the LoadContext with the value's path and do not return, so code after a check can rely
 * on it.
 */
#include "engine/anim/AnimJsonReader.h"

#include <algorithm>

namespace engine {

// The object and context are kept by reference and must outlive the reader; the path is its own
// copy.
AnimJsonReader::AnimJsonReader(const Json& object, LoadContext& context, std::string path)
    : object_(object), context_(context), path_(std::move(path)) {
    if (!object_.is_object()) context_.Fail(path_, "expected an object");
}

void AnimJsonReader::AllowOnly(std::initializer_list<std::string_view> keys) const {
    for (const auto& [key, value] : object_.items()) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) Fail(key, "unknown key \"" + key + "\"");
    }
}

const Json* AnimJsonReader::Find(std::string_view key) const {
    auto found = object_.find(key);
    return found == object_.end() ? nullptr : &*found;
}

float AnimJsonReader::Float(std::string_view key, float fallback) const {
    const Json* value = Find(key);
    if (value == nullptr) return fallback;
    if (!value->is_number()) Fail(key, "expected a number");
    return value->get<float>();
}

// The presence check comes first, so the fallback passed to Float is never used.
float AnimJsonReader::RequiredFloat(std::string_view key) const {
    if (!Has(key)) FailHere("missing \"" + std::string(key) + "\"");
    return Float(key, 0.0f);
}

bool AnimJsonReader::Bool(std::string_view key, bool fallback) const {
    const Json* value = Find(key);
    if (value == nullptr) return fallback;
    if (!value->is_boolean()) Fail(key, "expected true or false");
    return value->get<bool>();
}

std::string AnimJsonReader::String(std::string_view key, const std::string& fallback) const {
    const Json* value = Find(key);
    if (value == nullptr) return fallback;
    if (!value->is_string()) Fail(key, "expected a string");
    return value->get<std::string>();
}

std::string AnimJsonReader::RequiredString(std::string_view key) const {
    if (!Has(key)) FailHere("missing \"" + std::string(key) + "\"");
    return String(key, "");
}

const Json& AnimJsonReader::Array(std::string_view key) const {
    // Static because a reference is returned; a local array would be gone by then.
    static const Json kEmpty = Json::array();
    const Json* value = Find(key);
    if (value == nullptr) return kEmpty;
    if (!value->is_array()) Fail(key, "expected an array");
    return *value;
}

// An empty key blames the object itself. With path "/states/2", key "speed" gives
// "/states/2/speed".
void AnimJsonReader::Fail(std::string_view key, const std::string& problem) const {
    context_.Fail(key.empty() ? path_ : PathOf(key), problem);
}

}  // namespace engine
