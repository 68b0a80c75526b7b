#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/AssetPath.h"
#include "tests/e2e/RunKelm.h"

// The content error catalogue: each case breaks a copy of the content (the shipped one, or
// KELM_ASSETS's) one way, and both the content checker and the game must refuse it with the
// case's one line (naming the file in the copy and the JSON path), without crashing, hanging or
// starting.
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const fs::path kSource = KELM_SOURCE_DIR;
// Far above a load of the whole content, even under the sanitizers on a busy machine.
constexpr double kTimeoutSeconds = 120.0;

const Json& Cases() {
    static const Json cases = [] {
        std::ifstream in(kSource / "tests/fixtures/content-errors/cases.json");
        return Json::parse(in)["cases"];
    }();
    return cases;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Applies one case's patch to the copy of the content at `assets`.
void Break(const Json& patch, const fs::path& assets) {
    // Each part is copied out first: items() of a temporary would outlive it.
    const Json removes = patch.value("remove", Json::array());
    const Json deletes = patch.value("delete", Json::object());
    const Json sets = patch.value("set", Json::object());
    const Json replaces = patch.value("replace", Json::object());
    const Json writes = patch.value("write", Json::object());
    for (const auto& file : removes) fs::remove(assets / file.get<std::string>());
    for (const auto& [file, pointers] : deletes.items()) {
        Json document = Json::parse(ReadText(assets / file));
        for (const auto& pointer : pointers) {
            const Json::json_pointer at(pointer.get<std::string>());
            Json& parent = document[at.parent_pointer()];
            if (parent.is_array()) {
                parent.erase(std::stoul(at.back()));
            } else {
                parent.erase(at.back());
            }
        }
        WriteText(assets / file, document.dump(1));
    }
    for (const auto& [file, values] : sets.items()) {
        Json document = Json::parse(ReadText(assets / file));
        for (const auto& [pointer, value] : values.items()) document[Json::json_pointer(pointer)] = value;
        WriteText(assets / file, document.dump(1));
    }
    for (const auto& [file, pairs] : replaces.items()) {
        std::string text = ReadText(assets / file);
        for (const auto& pair : pairs) {
            const std::string from = pair[0].get<std::string>();
            const std::size_t at = text.find(from);
            ASSERT_NE(at, std::string::npos) << file << " holds no \"" << from << "\"";
            text.replace(at, from.size(), pair[1].get<std::string>());
        }
        WriteText(assets / file, text);
    }
    for (const auto& [file, text] : writes.items()) WriteText(assets / file, text.get<std::string>());
}

// A line as it must appear, with its end of line; one ending in "..." only up to there.
std::string Whole(const std::string& line) {
    return line.ends_with("...") ? line.substr(0, line.size() - 3) : line + "\n";
}

class ContentErrors : public ::testing::TestWithParam<Json> {};

TEST_P(ContentErrors, TheCheckerAndTheGameRefuseTheCopyWithItsLine) {
    const Json& patch = GetParam();
    const fs::path folder = e2e::MakeTempFolder();
    const fs::path assets = folder / "assets";
    fs::copy(engine::AssetRoot(), assets, fs::copy_options::recursive);
    Break(patch, assets);
    // "{assets}" in a line stands for the copy's folder.
    const auto inCopy = [&assets](std::string line) {
        for (std::size_t at; (at = line.find("{assets}")) != std::string::npos;)
            line.replace(at, 8, assets.string());
        return assets.string() + "/" + line;
    };
    const std::string line = inCopy(patch["error"].get<std::string>());
    const std::string checkerLine = inCopy(patch.value("checkerError", patch["error"].get<std::string>()));

    const e2e::RunResult checked = e2e::RunProgram(KELM_CONTENT_BINARY, {assets.string()}, kTimeoutSeconds);
    EXPECT_FALSE(checked.timedOut) << "the checker hung";
    EXPECT_EQ(checked.status, 1) << checked.err;
    EXPECT_NE(("\n" + checked.out).find("\n" + Whole(checkerLine)), std::string::npos)
        << "expected the line\n"
        << checkerLine << "\nin\n"
        << checked.out << checked.err;

    const e2e::RunResult played =
        e2e::RunProgram(KELM_BINARY,
                        {"--headless", "--assets", assets.string(), "--data-dir", (folder / "data").string(),
                         "--scene", "Level", "--level", "0", "--frames", "3"},
                        kTimeoutSeconds);
    EXPECT_FALSE(played.timedOut) << "the game hung";
    EXPECT_EQ(played.status, 2) << played.err;
    EXPECT_EQ(played.err.rfind("kelm: " + Whole(line), 0), 0u) << played.err;
    EXPECT_EQ(std::count(played.err.begin(), played.err.end(), '\n'), 1) << played.err;
    fs::remove_all(folder);
}

std::string CaseName(const ::testing::TestParamInfo<Json>& info) {
    std::string name;
    for (const char c : info.param["name"].get<std::string>())
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, ContentErrors, ::testing::ValuesIn(Cases().begin(), Cases().end()),
                         CaseName);

}  // namespace
