#include "tools/kelm-synth/ClipBuilder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundRecipeFile.h"
#include "engine/core/ContentError.h"

namespace tools::testing {
namespace {

// A fresh folder per test with recipe files in it and an out/ folder for the clips.
class ClipBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is named after the running test, so different tests do not share one.
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() / ("kelm-synth-" + std::string(test->name()));
        // A run that was cut short never reached TearDown, and its leftover clips would upset the
        // file count below.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // Writing to a name already used replaces the file, which lets the fault loop below use b.json
    // again for each case.
    std::filesystem::path Write(const std::string& name, const std::string& text) const {
        std::ofstream(folder / name) << text;
        return folder / name;
    }
    // Read as binary, so that two results are equal only if the files match byte for byte.
    static std::string Contents(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::filesystem::path folder;
    const std::string tick =
        R"({"sounds": {"tick": {"layers": [{"tone": {"frequency": 880, "length": 0.05}}]}}})";
    // This tone gives no length or frequency and starts 0.01 s in, so the test also covers default
    // values and a delayed layer.
    const std::string hiss =
        R"({"sounds": {"hiss": {"peak": 0.5, "layers": [{"tone": {"wave": "noise"}, "at": 0.01}]}}})";
};

TEST_F(ClipBuilderTest, EverySoundBecomesAWavFileThatReadsBackAsItsRenderedSamples) {
    const std::vector<std::filesystem::path> files = {Write("a.json", tick), Write("b.json", hiss)};
    EXPECT_EQ(BuildClips(files, folder / "out", 8000), (std::vector<std::string>{"tick", "hiss"}));
    for (const auto& file : files) {
        for (const engine::SoundRecipe& recipe : engine::LoadSoundRecipes(file)) {
            const auto clip = engine::SoundClip::Load(folder / "out" / (recipe.name + ".wav"), recipe.name);
            const std::vector<float> rendered = engine::Render(recipe, 8000);
            EXPECT_EQ(clip->SampleRate(), 8000);
            ASSERT_EQ(clip->FrameCount(), rendered.size()) << recipe.name;
            for (std::size_t i = 0; i < rendered.size(); ++i) {
                // 16 bits, written at a scale of 32767 and read at 32768: within two steps.
                ASSERT_NEAR(clip->Sample(i), rendered[i], 2.0f / 32767.0f) << recipe.name << " at " << i;
            }
        }
    }
}

TEST_F(ClipBuilderTest, AFaultInAnyRecipeWritesNothingAndKeepsTheClipsOfTheLastGoodRun) {
    const auto good = Write("a.json", tick);
    BuildClips({good}, folder / "out", 8000);
    const std::string before = Contents(folder / "out" / "tick.wav");
    // The first fault also repeats "tick" from a.json, yet the error expected is the one in
    // "boom": a file is loaded whole before any of its names is compared with those of earlier
    // files.
    const struct {
        std::string text, error;
    } faults[] = {
        {R"({"sounds": {"tick": {"layers": [{"tone": {"wave": "sine"}}]}, "boom": {"layers": [{"tone": {"wave": 3}}]}}})",
         "at /sounds/boom/layers/0/tone/wave: expected the name of a wave"},
        {R"({"sounds": {"tick": {"layers": [{"tone": {}}]}}})",
         "at /sounds/tick: \"tick\" is a sound of " + good.string() + " too"},
        {R"({"sounds": {"nothing": {"layers": [{"tone": {"length": 0, "envelope": [0, 0, 0, 0]}}]}}})",
         "at /sounds/nothing: the sound has no length"},
        {R"({"sounds": )", "malformed"},
    };
    for (const auto& fault : faults) {
        const auto bad = Write("b.json", fault.text);
        try {
            // The rate differs from the good run's 8000 on purpose: if tick.wav were written again
            // from the same recipe, its bytes would change and the comparison below would show it.
            BuildClips({good, bad}, folder / "out", 44100);
            ADD_FAILURE() << fault.text;
        } catch (const engine::ContentError& error) {
            // The fault belongs to the second file even when a name is repeated; the first file is
            // then named only in the message.
            EXPECT_EQ(error.File(), bad.string());
            EXPECT_NE(std::string(error.what()).find(fault.error), std::string::npos) << error.what();
        }
        EXPECT_EQ(Contents(folder / "out" / "tick.wav"), before) << "at 8 kHz still, from the good run";
        // One entry means tick.wav alone: no clip from the faulty file and no unfinished file
        // beside it.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "out"), {}), 1);
    }
}

}  // namespace
}  // namespace tools::testing
