#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/RunKelm.h"

namespace {

// Ends in a slash so that a fixture's name can be appended directly.
const std::string kFixtures = std::string(KELM_SOURCE_DIR) + "/tests/fixtures/content/";

TEST(KelmContent, CleanContentExitsWithZeroAndPrintsNothing) {
    const e2e::RunResult run = e2e::RunKelm({"--part", kFixtures + "clean"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
}

TEST(KelmContent, ABreachIsOneLineOnTheOutputAndExitsWithOne) {
    const e2e::RunResult run = e2e::RunKelm({"--part", kFixtures + "missing-part"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out,
              kFixtures +
                  "missing-part/anim/dancer/Wave.clip.json: at /transforms/1/path: no part \"Arm/Paw\" under "
                  "\"Dancer\", whose animator plays this clip\n");
}

TEST(KelmContent, AFolderThatIsNotThereIsBadInput) {
    const e2e::RunResult run = e2e::RunKelm({kFixtures + "no-such-folder"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("no-such-folder: no such folder"), std::string::npos) << run.err;
}

}  // namespace
