/*
 * Folds the name and compact JSON text of four report sections, in a fixed order, into one running
 * hash, so changes elsewhere in the report leave the result alone.
 */
#include "app/ReplayHash.h"

#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace app {

std::string ReplayHash(const nlohmann::json& report) {
    std::uint64_t hash = 14695981039346656037ull;
    const auto mix = [&hash](const std::string& text) {
        // Unsigned, so that a byte above 127 is not sign-extended into the upper bits.
        for (const unsigned char c : text) {
            hash ^= c;
            hash *= 1099511628211ull;
        }
    };
    for (const char* section : {"hero", "enemies", "save", "sounds"}) {
        mix(section);
        // A section a scene lacks still counts, as an absence.
        const auto found = report.find(section);
        mix(found == report.end() ? "-" : found->dump());
    }
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return digits;
}

}  // namespace app
