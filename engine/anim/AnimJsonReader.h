#pragma once

// Module-internal: include from .cpp files of engine/anim only.
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/Fields.h"

namespace engine {

// Reads one JSON object of a controller or clip file. Every failure is a ContentError naming
// the file and the JSON path of the value ("/states/2/speed"). Unknown keys are errors: in
// hand-written data they are nearly always typos.
class AnimJsonReader {
public:
    AnimJsonReader(const Json& object, LoadContext& context, std::string path);

    void AllowOnly(std::initializer_list<std::string_view> keys) const;
    bool Has(std::string_view key) const { return object_.contains(key); }
    const Json* Find(std::string_view key) const;
    std::string PathOf(std::string_view key) const { return path_ + "/" + std::string(key); }
    const std::string& Path() const { return path_; }
    LoadContext& Context() const { return context_; }

    float Float(std::string_view key, float fallback) const;
    float RequiredFloat(std::string_view key) const;
    bool Bool(std::string_view key, bool fallback) const;
    std::string String(std::string_view key, const std::string& fallback) const;
    std::string RequiredString(std::string_view key) const;
    // The array at key; an empty array when the key is missing.
    const Json& Array(std::string_view key) const;

    [[noreturn]] void Fail(std::string_view key, const std::string& problem) const;
    [[noreturn]] void FailHere(const std::string& problem) const { context_.Fail(path_, problem); }

private:
    const Json& object_;
    LoadContext& context_;
    std::string path_;
};

}  // namespace engine
