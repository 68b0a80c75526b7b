// libFuzzer target: arbitrary bytes through the MS-NRBF reader and the save-record decoder.
// Beyond "no crash, no leak, no undefined behaviour" it checks two properties: every reference
// in an accepted graph resolves, and a record that decodes survives a write and a second read
// unchanged.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/serial/NrbfReader.h"
#include "game/data/PlayerDataFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);

    const engine::NrbfReadResult graph = engine::NrbfReader::Read(bytes, {}, game::PlayerDataFormat::Schema);
    if (graph) {
        const engine::NrbfDocument& document = *graph.document;
        if (document.Root() == nullptr) __builtin_trap();
        for (const engine::NrbfObject& object : document.Objects()) {
            for (const engine::NrbfValue& value : object.values) {
                if (value.IsReference() && document.Resolve(value) == nullptr) __builtin_trap();
            }
            if (object.kind == engine::NrbfObject::Kind::Class &&
                object.values.size() != object.classInfo->memberNames.size()) {
                __builtin_trap();
            }
        }
    }

    std::string error;
    const auto record = game::PlayerDataFormat::Read(bytes, error);
    if (record) {
        const auto again =
            game::PlayerDataFormat::Read(game::PlayerDataFormat::Write(*record, "Fuzz"), error);
        if (!again || !(*again == *record)) __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();  // a rejection always says why
    }
    return 0;
}
