/*
 * Turns a JSON document into physics settings, starting from defaults in which every layer
 * contacts every layer. Load reads the file and passes the parsed document to FromJson, which
 * stops with a ContentError at the first bad value. Contacts are kept as one 32-bit mask per
 * layer, and SetLayersContact writes both sides of a pair so that the matrix stays symmetric.
 */
#include "engine/physics/PhysicsSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/ContentError.h"
#include "engine/core/ContentLoader.h"

namespace engine {

PhysicsSettings::PhysicsSettings() {
    contactMasks_.fill(kAllLayers);
}

// Clearing 8 and 9 removes bit 9 from mask 8 and bit 8 from mask 9. Index keeps the low five bits,
// so the shifts stay below 32.
void PhysicsSettings::SetLayersContact(int a, int b, bool contact) {
    const std::uint32_t bitA = 1u << Index(a);
    const std::uint32_t bitB = 1u << Index(b);
    if (contact) {
        contactMasks_[Index(a)] |= bitB;
        contactMasks_[Index(b)] |= bitA;
    } else {
        contactMasks_[Index(a)] &= ~bitB;
        contactMasks_[Index(b)] &= ~bitA;
    }
}

namespace {
[[noreturn]] void Fail(const std::string& file, const std::string& path, const std::string& problem) {
    throw ContentError(file, path, problem);
}

int ReadLayer(const nlohmann::json& value, const std::string& file, const std::string& path) {
    if (!value.is_number_integer()) Fail(file, path, "expected a layer number");
    // Read wide and checked before the cast, so that a huge number cannot wrap into the valid
    // range.
    const long long layer = value.get<long long>();
    if (layer < 0 || layer > 31) Fail(file, path, "a layer is 0 to 31");
    return static_cast<int>(layer);
}
}  // namespace

PhysicsSettings PhysicsSettings::FromJson(const nlohmann::json& document, const std::string& fileName) {
    if (!document.is_object()) Fail(fileName, "", "expected an object at the top");
    PhysicsSettings settings;
    for (const auto& [key, value] : document.items()) {
        const std::string at = "/" + key;
        if (key == "gravity") {
            if (!value.is_array() || value.size() != 3) Fail(fileName, at, "expected an array of 3 numbers");
            for (std::size_t i = 0; i < 3; ++i) {
                if (!value[i].is_number()) Fail(fileName, at + "/" + std::to_string(i), "expected a number");
                settings.gravity[static_cast<int>(i)] = value[i].get<float>();
            }
        } else if (key == "ignoredLayerPairs") {
            if (!value.is_array()) Fail(fileName, at, "expected an array of layer pairs");
            for (std::size_t i = 0; i < value.size(); ++i) {
                const std::string pairAt = at + "/" + std::to_string(i);
                const auto& pair = value[i];
                if (!pair.is_array() || pair.size() != 2)
                    Fail(fileName, pairAt, "expected a pair of layers [a, b]");
                // For [10, 10] both writes clear the same bit.
                settings.SetLayersContact(ReadLayer(pair[0], fileName, pairAt + "/0"),
                                          ReadLayer(pair[1], fileName, pairAt + "/1"), false);
            }
        } else {
            // A misspelt key fails here instead of silently leaving the default in place.
            Fail(fileName, at, "unknown key \"" + key + "\"");
        }
    }
    return settings;
}

PhysicsSettings PhysicsSettings::Load(const std::filesystem::path& file) {
    return FromJson(ContentLoader::ReadJson(file), file.string());
}

}  // namespace engine
