#pragma once

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/data/PlayerData.h"

namespace game::testing {

// The library name of the runtime-written fixtures (the C# program's own assembly).
inline constexpr const char* kFixtureLibrary =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string FixturePath(const std::string& name) {
    return std::string{KELM_SOURCE_DIR} + "/tests/fixtures/save/" + name;
}

// A record from the JSON that the C# program prints for it: the six fields plus the
// dictionary's pairs in order, version and hash size.
inline PlayerData FromRuntimeJson(const nlohmann::json& json) {
    PlayerData data;
    data.coins = json.at("coins");
    data.lightning = json.at("lightning");
    data.thunder = json.at("thunder");
    data.guided = json.at("guided");
    data.win = json.at("win");
    std::vector<IntBoolDictionary::Entry> pairs;
    for (const auto& pair : json.at("levels")) pairs.emplace_back(pair.at(0), pair.at(1));
    data.levels = *IntBoolDictionary::FromSerialized(json.at("version"), json.at("hashSize"), pairs);
    return data;
}

inline PlayerData FixtureRecord(const std::string& name) {
    std::ifstream in(FixturePath(name + ".json"));
    return FromRuntimeJson(nlohmann::json::parse(in));
}

// A record with `count` unlocked levels, as the game builds it by winning levels in order.
inline PlayerData WithLevels(int count) {
    PlayerData data;
    data.coins = 1234;
    data.lightning = 2;
    data.thunder = 9;
    data.guided = true;
    for (int key = 0; key < count; ++key) data.levels.Set(key, true);
    data.win = count >= 40;
    return data;
}

}  // namespace game::testing
