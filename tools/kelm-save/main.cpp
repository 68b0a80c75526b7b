// kelm-save: prints a save file as JSON.
//   kelm-save FILE            the record: coins, lightning, thunder, levels (keys in order),
//                             guided, win, and the dictionary's version and hash size
//   kelm-save --records FILE  every object of the MS-NRBF graph, whatever its classes
// Exit status 0, or 2 with a one-line error for an unreadable or malformed file (1 for any other failure).

#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/serial/NrbfReader.h"
#include "game/data/PlayerDataFormat.h"
#include "game/data/SaveFile.h"
#include "game/data/SaveReport.h"
#include "tools/kelm-save/NrbfDump.h"

static int Run(int argc, char** argv) {
    CLI::App app{"Prints a save file as JSON"};
    std::string file;
    bool records = false;
    app.add_option("file", file, "The save file")->required();
    app.add_flag("--records", records, "Print the whole object graph instead of the record");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error) == 0 ? 0 : 2;
    }

    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!game::SaveFile::Read(file, engine::NrbfLimits{}.maxBytes, bytes, error)) {
        std::cerr << "kelm-save: " << error << "\n";
        return 2;
    }
    const auto kDump = [](const auto& json) {
        std::cout << json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    };
    if (records) {
        const engine::NrbfReadResult parsed =
            engine::NrbfReader::Read(bytes, {}, game::PlayerDataFormat::Schema);
        if (!parsed) {
            std::cerr << "kelm-save: " << file << ": " << parsed.error << "\n";
            return 2;
        }
        kDump(tools::NrbfDump(*parsed.document));
        return 0;
    }
    const auto data = game::PlayerDataFormat::Read(bytes, error);
    if (!data) {
        std::cerr << "kelm-save: " << file << ": " << error << "\n";
        return 2;
    }
    nlohmann::json out = game::SaveReport(*data);
    out["levelsVersion"] = data->levels.Version();
    out["levelsHashSize"] = data->levels.HashSize();
    kDump(out);
    return 0;
}

// Whatever escapes the run (a failure to write, out of memory) ends it with one line, not an abort.
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "kelm-save: " << error.what() << '\n';
    } catch (...) {
        std::cerr << "kelm-save: unknown error\n";
    }
    return 1;
}
