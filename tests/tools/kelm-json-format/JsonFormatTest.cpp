#include "tools/kelm-json-format/JsonFormat.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/RunKelm.h"

namespace {

struct LayoutCase {
    const char* name;
    std::string input;
    std::string output;
};

// Each output is the one layout of its input, and formatting it again changes nothing.
const std::vector<LayoutCase> kLayoutCases = {
    {"objects take one member a line, in their order", R"({"b":1,"a":{"c":true,"d":null}})",
     "{\n  \"b\": 1,\n  \"a\": {\n    \"c\": true,\n    \"d\": null\n  }\n}\n"},
    {"a vector and a colour stay on one line", R"({"position":[0,0.72,0],"color":[ 0.45,0.27 ,0.13,1 ]})",
     "{\n  \"position\": [0, 0.72, 0],\n  \"color\": [0.45, 0.27, 0.13, 1]\n}\n"},
    {"numbers keep their exact text",
     "[1.50, 2e3, -0, 1E+2, 0.1000000000000000055511151231257827, 123456789012345678901234567890]",
     "[1.50, 2e3, -0, 1E+2, 0.1000000000000000055511151231257827, 123456789012345678901234567890]\n"},
    {"strings keep their escapes", R"(["\u00e9", "\/", "é", "a\"b"])",
     "[\"\\u00e9\", \"\\/\", \"é\", \"a\\\"b\"]\n"},
    {"four long numbers stay on one line past the width",
     "{\"" + std::string(80, 'k') + "\": [0.123456789, 0.123456789, 0.123456789, 0.123456789]}",
     "{\n  \"" + std::string(80, 'k') + "\": [0.123456789, 0.123456789, 0.123456789, 0.123456789]\n}\n"},
    {"an array of scalars that fits in 100 columns stays on one line",
     // 2 + 6 + 2 + 1 + 30 + 29 * 2 + 1 = 100 columns
     "{\"abcd\": [1,2,3,4,5,6,7,8,9,1,2,3,4,5,6,7,8,9,1,2,3,4,5,6,7,8,9,1,2,3]}",
     "{\n  \"abcd\": [1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, "
     "3]\n}\n"},
    {"one that would reach column 101 takes one element a line",
     "{\"abcd\": [1,2,3,4,5,6,7,8,9,1,2,3,4,5,6,7,8,9,1,2,3,4,5,6,7,8,9,1,2,3], \"z\": 0}",
     "{\n  \"abcd\": [\n" +
         [] {
             std::string lines;
             for (const char* digit :
                  {"1", "2", "3", "4", "5", "6", "7", "8", "9", "1", "2", "3", "4", "5", "6",
                   "7", "8", "9", "1", "2", "3", "4", "5", "6", "7", "8", "9", "1", "2"}) {
                 lines += std::string("    ") + digit + ",\n";
             }
             return lines + "    3\n  ],\n  \"z\": 0\n}\n";
         }()},
    {"arrays of arrays or objects take one element a line", R"([[0,true],[{"x":"y"}],"s"])",
     "[\n  [0, true],\n  [\n    {\n      \"x\": \"y\"\n    }\n  ],\n  \"s\"\n]\n"},
    {"empty containers stay closed", R"({"a":{},"b":[],"c":[{}]})",
     "{\n  \"a\": {},\n  \"b\": [],\n  \"c\": [\n    {}\n  ]\n}\n"},
    {"a key given twice is kept twice", R"({"a":1,"a":2})", "{\n  \"a\": 1,\n  \"a\": 2\n}\n"},
    {"other whitespace and line ends become the style's", "\r\n\t{ \"a\" :\r\n 1 }\r\n\r\n",
     "{\n  \"a\": 1\n}\n"},
    {"a lone scalar is one line", "  \"text\"  ", "\"text\"\n"},
};

class JsonLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(JsonLayout, GivesTheStyleAndIsStableWhenFormattedAgain) {
    const tools::JsonFormatResult first = tools::FormatJson(GetParam().input);
    ASSERT_TRUE(first.ok) << first.line << ':' << first.column << ": " << first.error;
    EXPECT_EQ(first.text, GetParam().output);
    const tools::JsonFormatResult second = tools::FormatJson(first.text);
    ASSERT_TRUE(second.ok);
    EXPECT_EQ(second.text, first.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, JsonLayout, testing::ValuesIn(kLayoutCases),
                         [](const testing::TestParamInfo<LayoutCase>& test) {
                             std::string name;
                             for (const char* c = test.param.name; *c != '\0'; ++c) {
                                 name += std::isalnum(static_cast<unsigned char>(*c)) != 0 ? *c : '_';
                             }
                             return name;
                         });

struct FaultCase {
    std::string input;
    std::size_t line;
    std::size_t column;
    std::string reason;  // a part of the message
};

TEST(JsonFormat, MalformedInputNamesTheLineAndColumnOfTheFault) {
    const std::vector<FaultCase> cases = {
        {"{\n  \"a\": 1,\n  \"b\": tru,\n}", 3, 11, "invalid literal"},
        {"{\n  \"a\": 1,\n", 3, 1, "unexpected end of input"},
        {"", 1, 1, "unexpected end of input"},
        {"[1,]", 1, 4, "unexpected ']'"},
        {"{\"a\": 1}}", 1, 9, "expected end of input"},
        {"{\"a\": \"x\ny\"}", 1, 9, "control character"},
        {"{\"a\" 1}", 1, 6, "expected ':'"},
    };
    for (const FaultCase& fault : cases) {
        const tools::JsonFormatResult result = tools::FormatJson(fault.input);
        EXPECT_FALSE(result.ok) << fault.input;
        EXPECT_EQ(result.text, "");
        EXPECT_EQ(result.line, fault.line) << fault.input;
        EXPECT_EQ(result.column, fault.column) << fault.input;
        EXPECT_NE(result.error.find(fault.reason), std::string::npos) << result.error;
        EXPECT_EQ(result.error.find("json.exception"), std::string::npos) << result.error;
    }
}

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(JsonFormat, TheShippedContentIsStableWhenFormattedTwice) {
    int files = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::filesystem::path(KELM_SOURCE_DIR) / "assets")) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        const tools::JsonFormatResult once = tools::FormatJson(Read(entry.path()));
        ASSERT_TRUE(once.ok) << entry.path() << ':' << once.line << ':' << once.column << ": " << once.error;
        EXPECT_EQ(tools::FormatJson(once.text).text, once.text) << entry.path();
        ++files;
    }
    EXPECT_GT(files, 0);
}

class JsonFormatTool : public testing::Test {
protected:
    std::filesystem::path folder_ = e2e::MakeTempFolder();
    std::filesystem::path tidy_ = folder_ / "tidy.json";
    std::filesystem::path loose_ = folder_ / "loose.json";
    std::filesystem::path broken_ = folder_ / "broken.json";

    void SetUp() override {
        Write(tidy_, "{\n  \"a\": [1, 2, 3]\n}\n");
        Write(loose_, "{\"a\":[1,2,3]}");
        Write(broken_, "{\n  \"a\": [1, 2,\n");
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
};

TEST_F(JsonFormatTool, CheckListsTheFilesThatDifferAndChangesNothing) {
    const e2e::RunResult run = e2e::RunKelm({"--check", tidy_.string(), loose_.string()});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, loose_.string() + "\n");
    EXPECT_EQ(Read(loose_), "{\"a\":[1,2,3]}");

    EXPECT_EQ(e2e::RunKelm({"--check", tidy_.string()}).status, 0);
}

TEST_F(JsonFormatTool, RewritesTheFilesThatDiffer) {
    const e2e::RunResult run = e2e::RunKelm({tidy_.string(), loose_.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Read(loose_), Read(tidy_));
}

TEST_F(JsonFormatTool, AMalformedFileIsNamedWithItsPositionAndLeftAsItWas) {
    const e2e::RunResult run = e2e::RunKelm({broken_.string(), loose_.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(broken_.string() + ":3:1: "), std::string::npos) << run.err;
    EXPECT_EQ(Read(broken_), "{\n  \"a\": [1, 2,\n");
    EXPECT_EQ(Read(loose_), Read(tidy_)) << "the other files are still formatted";
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
        EXPECT_EQ(entry.path().extension(), ".json") << "no temporary file is left behind";
    }
}

}  // namespace
