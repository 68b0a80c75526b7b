/*
 * Takes one file through a failed write, folder creation, two writes and several size-limited
 * reads, with one error string and one text buffer shared by the steps. The order matters, since
 * the reads expect what the second write left behind.
 */
#include <gtest/gtest.h>

#include "engine/platform/Files.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

using engine::Files;

TEST(Files, WriteReplacesWholeAndReadHasLimits) {
    kelm_test::TempFolder folder;
    const auto file = folder.Path() / "deep" / "er" / "data.json";
    std::string error;
    EXPECT_FALSE(Files::WriteAtomically(file, "x", error));  // no folder yet
    EXPECT_FALSE(error.empty());
    ASSERT_TRUE(Files::CreateFolders(file.parent_path(), error)) << error;
    ASSERT_TRUE(Files::WriteAtomically(file, "first", error)) << error;
    ASSERT_TRUE(Files::WriteAtomically(file, "second", error)) << error;
    EXPECT_FALSE(Files::Exists(folder.Path() / "deep" / "er" / "data.json.tmp"));

    std::string text;
    ASSERT_TRUE(Files::ReadText(file, 100, text, error)) << error;
    EXPECT_EQ(text, "second");
    EXPECT_FALSE(Files::ReadText(file, 3, text, error));
    EXPECT_NE(error.find("larger than 3 bytes"), std::string::npos);
    // The buffer still held "second" from the earlier read, so the refusal of 6 bytes against a
    // limit of 3 must have emptied it.
    EXPECT_TRUE(text.empty());
    EXPECT_FALSE(Files::ReadText(folder.Path() / "missing", 100, text, error));
    EXPECT_NE(error.find("missing"), std::string::npos);
    EXPECT_FALSE(Files::ReadText(folder.Path(), 100, text, error));  // a folder is no file
}

}  // namespace
