#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serial/NrbfClassInfo.h"
#include "engine/serial/NrbfTypeInfo.h"
#include "game/data/PlayerData.h"

namespace game {

// The save file's content: one PlayerData object graph in MS-NRBF, laid out record for record
// as the .NET runtimes' binary formatter lays out such a class (header; the game library;
// PlayerData with member types; the dictionary in the runtime's own serialised form with its
// comparer and, when it has storage, its key-value pairs; message end), so that a runtime with
// a PlayerData class of these six fields reads it, and we read what such a runtime writes.
class PlayerDataFormat {
public:
    // Bytes of the record. `libraryName` is the full name of the code library that holds the
    // PlayerData type ("Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null").
    static std::vector<std::uint8_t> Write(const PlayerData& data, std::string_view libraryName);

    // The record in `bytes`, or nothing with a one-line reason in `error`. Any library name
    // is accepted; the root must be a class "PlayerData" with exactly the six members, each of
    // its type, and `levels` a generic dictionary of Int32 to Boolean.
    static std::optional<PlayerData> Read(std::span<const std::uint8_t> bytes, std::string& error);

    // Member types of the classes that a runtime may write without them (PlayerData and the
    // dictionary's key-value pair); an engine::NrbfSchema for reading such streams.
    static std::optional<std::vector<engine::NrbfTypeInfo>> Schema(const engine::NrbfClassInfo& info,
                                                                   std::string_view library);

    // Largest stream Read accepts, bytes (a save holds a few hundred).
    static constexpr std::size_t kMaxBytes = 1u << 20;
};

}  // namespace game
