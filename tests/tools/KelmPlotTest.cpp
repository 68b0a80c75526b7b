#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/RunKelm.h"

namespace {

std::string WriteRows(const std::string& folder, const std::string& text) {
    const std::string path = folder + "/rows.tsv";
    std::ofstream(path) << text;
    return path;
}

std::string Head(const std::string& path, std::size_t bytes) {
    std::ifstream in(path, std::ios::binary);
    std::string head(bytes, '\0');
    in.read(head.data(), static_cast<std::streamsize>(bytes));
    return head.substr(0, static_cast<std::size_t>(in.gcount()));
}

TEST(KelmPlot, RowsOfLevelsBecomeAPngOfTheChartsSize) {
    const std::string folder = e2e::MakeTempFolder();
    // A level never won (time 0) leaves a gap in the time line, not a fault.
    const std::string rows = WriteRows(folder, "1\t98.0\t53.4\n2\t100\t63.2\n\n3\t0\t0\n4 45.5 210\n");
    const e2e::RunResult run = e2e::RunKelm({folder + "/chart.png", rows});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string head = Head(folder + "/chart.png", 24);
    ASSERT_EQ(head.size(), 24u);
    EXPECT_EQ(head.substr(1, 3), "PNG");
    // The IHDR chunk: 1200 x 600.
    const auto word = [&](std::size_t at) {
        return (static_cast<unsigned char>(head[at]) << 24) |
               (static_cast<unsigned char>(head[at + 1]) << 16) |
               (static_cast<unsigned char>(head[at + 2]) << 8) | static_cast<unsigned char>(head[at + 3]);
    };
    EXPECT_EQ(word(16), 1200);
    EXPECT_EQ(word(20), 600);
}

TEST(KelmPlot, BadRowsAreBadInputNamingTheLineAndWriteNothing) {
    struct Case {
        const char* rows;
        const char* says;
    };
    for (const Case& c : {Case{"1 50 60\n2 120 60\n", "line 2"}, Case{"1 50\n", "line 1"},
                          Case{"1 nan 60\n", "line 1"}, Case{"1 50 -3\n", "line 1"}, Case{"\n", "no rows"}}) {
        SCOPED_TRACE(c.rows);
        const std::string folder = e2e::MakeTempFolder();
        const e2e::RunResult run = e2e::RunKelm({folder + "/chart.png", WriteRows(folder, c.rows)});
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(folder + "/chart.png"));
    }
    const std::string folder = e2e::MakeTempFolder();
    EXPECT_EQ(e2e::RunKelm({folder + "/chart.png", folder + "/missing.tsv"}).status, 2);
    EXPECT_EQ(e2e::RunKelm({}).status, 2);
}

}  // namespace
