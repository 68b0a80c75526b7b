/*
 * Covers sound recipes in two stages: reading them from JSON into SoundRecipe values, and
 * rendering such a value to samples. The reading tests compare parsed layers, or the full error
 * text, with what the JSON says. The rendering tests build recipes by hand, so they don't depend
 * on the reader, and use low sample rates that make sample indexes easy to work out from times.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/audio/SoundRecipe.h"
#include "engine/audio/SoundRecipeFile.h"
#include "engine/core/ContentError.h"

namespace engine::testing {
namespace {

// The file name is only a label that the reader puts in front of its errors; nothing is opened.
std::vector<SoundRecipe> Read(const char* text) {
    return ReadSoundRecipes(nlohmann::json::parse(text), "cues.json");
}

// Each entry of "repeat" places the whole pattern once more, shifted by its first number, and for
// notes its second number is added to the key. The three layers cover the three ways to place a
// tone: notes, hits and a single "at".
TEST(SoundRecipeFileTest, TonesStartFromTheirInstrumentAndRepeatsPlaceHitsAndTransposedNotes) {
    const auto recipes = Read(R"({
        "instruments": {"bell": {"wave": "triangle", "amplitude": 0.4, "envelope": [0.002, 0.25, 0.35, 0.3]}},
        "sounds": {
            "chime": {"peak": 0.5, "loop": 2, "layers": [
                {"tone": {"like": "bell", "amplitude": 0.2}, "bpm": 120,
                 "notes": [[0, 0.5, 0], [1, 0.5, 4, 0.6]], "repeat": [[0, 60], [2, 67]]},
                {"tone": {"wave": "noise", "length": 0.02}, "bpm": 120, "hits": [[0.5], [1.5, 0.25]], "repeat": [[0], [2]]},
                {"tone": {"frequency": 98, "endFrequency": 90}, "at": 0.3}]}}})");
    ASSERT_EQ(recipes.size(), 1u);
    const SoundRecipe& chime = recipes[0];
    EXPECT_EQ(chime.name, "chime");
    EXPECT_FLOAT_EQ(chime.peak, 0.5f);
    EXPECT_FLOAT_EQ(chime.loop, 2.0f);
    ASSERT_EQ(chime.layers.size(), 3u);

    const SoundLayer& bell = chime.layers[0];
    EXPECT_EQ(bell.tone.wave, Wave::Triangle);
    EXPECT_FLOAT_EQ(bell.tone.amplitude, 0.2f) << "the layer's own value wins";
    EXPECT_FLOAT_EQ(bell.tone.envelope.decay, 0.25f) << "the rest comes from the instrument";
    // The second note [1, 0.5, 4, 0.6] under the repeat [2, 67] becomes beat 1 + 2 = 3 and key 4 +
    // 67 = 71, and keeps its velocity of 0.6. The first note gives no velocity and gets 1.
    const std::vector<std::tuple<float, int, float>> notes = {
        {0, 60, 1}, {1, 64, 0.6f}, {2, 67, 1}, {3, 71, 0.6f}};
    ASSERT_EQ(bell.notes.size(), notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i) {
        EXPECT_FLOAT_EQ(bell.notes[i].beat, std::get<0>(notes[i])) << i;
        EXPECT_EQ(bell.notes[i].key, std::get<1>(notes[i])) << i;
        EXPECT_FLOAT_EQ(bell.notes[i].velocity, std::get<2>(notes[i])) << i;
    }
    // The repeat at 2 turns 0.5 and 1.5 into 2.5 and 3.5. The values stay as written: the layer's
    // 120 bpm doesn't scale them here. A hit without a second number gets a gain of 1.
    const std::vector<std::pair<float, float>> hits = {{0.5f, 1}, {1.5f, 0.25f}, {2.5f, 1}, {3.5f, 0.25f}};
    ASSERT_EQ(chime.layers[1].hits.size(), hits.size());
    for (std::size_t i = 0; i < hits.size(); ++i) {
        EXPECT_FLOAT_EQ(chime.layers[1].hits[i].time, hits[i].first) << i;
        EXPECT_FLOAT_EQ(chime.layers[1].hits[i].gain, hits[i].second) << i;
    }
    EXPECT_EQ(chime.layers[2].tone.wave, Wave::Sine) << "Tone's own defaults without an instrument";
    // A lone "at" is stored as one hit, so later code needs no separate case for it.
    ASSERT_EQ(chime.layers[2].hits.size(), 1u);
    EXPECT_FLOAT_EQ(chime.layers[2].hits[0].time, 0.3f);
}

TEST(SoundRecipeFileTest, AMalformedRecipeIsRefusedWithTheFileThePathAndWhatIsWrong) {
    // Each entry is just the value of "sounds"; the loop wraps it into a document. The expected
    // text starts at the path, since the file name in front is the same for all of them.
    const struct {
        const char* sounds;
        const char* error;
    } cases[] = {
        {R"({"a": {"layers": [{"tone": {"wave": "sqare"}}]}})",
         "/sounds/a/layers/0/tone/wave: unknown wave \"sqare\" (sine, square, saw, triangle or noise)"},
        {R"({"a": {"layers": [{"tone": {"lenght": 1}}]}})",
         "/sounds/a/layers/0/tone/lenght: unknown key \"lenght\""},
        {R"({"a": {"layers": [{"tone": {"like": "horn"}}]}})",
         "/sounds/a/layers/0/tone/like: unknown instrument \"horn\""},
        {R"({"a": {"layers": [{"tone": {}, "notes": [[0, 1, 60]]}]}})",
         "/sounds/a/layers/0: notes need a \"bpm\""},
        {R"({"a": {"layers": [{"tone": {}, "bpm": 90, "notes": [[0, 1]]}]}})",
         "/sounds/a/layers/0/notes/0: expected an array of 3 to 4 numbers"},
        {R"({"a": {"layers": [{"tone": {}, "hits": [[0]], "repeat": [[1, 2]]}]}})",
         "/sounds/a/layers/0/repeat: only notes can be transposed"},
        {R"({"a": {"layers": [{"tone": {}, "at": 0, "hits": [[0]]}]}})",
         "/sounds/a/layers/0: a layer has one of \"at\", \"hits\" or \"notes\""},
        {R"({"a": {"layers": [{"tone": {"frequency": 0}}]}})",
         "/sounds/a/layers/0/tone/frequency: expected a number above 0"},
        {R"({"a": {"layers": [{"tone": {"envelope": [0, 1]}}]}})",
         "/sounds/a/layers/0/tone/envelope: expected [attack, decay, sustain, release]"},
        {R"({"a": {"peak": 1.5, "layers": [{"tone": {}}]}})", "/sounds/a/peak: a peak is at most 1"},
        {R"({"a": {"layers": []}})", "/sounds/a/layers: expected an array of one layer or more"},
        {R"({"a": {"peak": 0.5}})", "/sounds/a: a sound needs \"layers\""},
        {R"({"../a": {"layers": [{"tone": {}}]}})",
         "/sounds/../a: a sound's name is its file's name: letters, digits, - and _"},
    };
    for (const auto& c : cases) {
        try {
            Read((std::string(R"({"sounds": )") + c.sounds + "}").c_str());
            // A failure is added without leaving the test, so one accepted recipe doesn't hide the
            // results of the cases after it.
            ADD_FAILURE() << "accepted " << c.sounds;
        } catch (const ContentError& error) {
            // The whole message is compared, so rewording an error in the reader means changing
            // this table too.
            EXPECT_EQ(error.what(), std::string("cues.json: at ") + c.error);
        }
    }
    // An instrument may not build on another with "like", so the reader has no chains or cycles to
    // resolve.
    EXPECT_THROW(Read(R"({"instruments": {"a": {"like": "b"}}, "sounds": {}})"), ContentError)
        << "instruments stand alone";
    // An unknown key at the top level is refused as well, so a misspelt "sounds" doesn't pass as
    // an empty file.
    EXPECT_THROW(Read(R"({"sound": {}})"), ContentError);
}

TEST(SoundRecipeTest, ALoopKeepsItsLengthAndTheLoudestSampleIsThePeak) {
    SoundRecipe recipe;
    recipe.name = "loop";
    recipe.peak = 0.5f;
    recipe.loop = 1.0f;
    SoundLayer layer;
    layer.tone.length = 0.4f;
    // The tone starts at sample 800 and lasts 400, so it runs to 1200 before its release and
    // covers at least samples 0 to 199 after wrapping.
    layer.hits = {{0.8f, 1.0f}};  // its tail wraps to the start
    recipe.layers = {layer};
    const std::vector<float> samples = Render(recipe, 1000);
    ASSERT_EQ(samples.size(), 1000u);
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    EXPECT_FLOAT_EQ(peak, 0.5f);
    // Sample 100 lies in the wrapped tail, while 600 lies in the gap between that tail and the hit
    // at 800.
    EXPECT_NE(samples[100], 0.0f);
    EXPECT_EQ(samples[600], 0.0f);
}

TEST(SoundRecipeTest, NoiseIsSeededByTheNameSoASoundIsTheSameWhateverWasRenderedBefore) {
    SoundRecipe recipe;
    recipe.name = "hiss";
    SoundLayer layer;
    layer.tone.wave = Wave::Noise;
    layer.hits = {{0.0f, 1.0f}};
    recipe.layers = {layer};
    const std::vector<float> first = Render(recipe, 8000);
    // Equal output from a second call shows that no noise state carries over from one render to
    // the next.
    EXPECT_EQ(Render(recipe, 8000), first);
    // Only the name changes, so the difference below can come from nothing but the seed. Renaming
    // a noise sound therefore changes how it is rendered.
    recipe.name = "hush";
    EXPECT_NE(Render(recipe, 8000), first);
}

}  // namespace
}  // namespace engine::testing
