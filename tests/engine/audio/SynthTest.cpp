/*
 * Checks the synthesizer's arithmetic: tone lengths, envelope levels, note placement, normalising
 * and rounding. Sample rates are chosen so that an expected index or size follows from a time by
 * simple multiplication.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/Synth.h"

namespace engine::testing {
namespace {

// The range is half-open and must not be empty, as its length is the divisor.
float Rms(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(to - from)));
}

TEST(SynthTest, AToneLastsItsLengthPlusItsReleaseAndIsNotSilent) {
    for (Wave wave : {Wave::Sine, Wave::Square, Wave::Saw, Wave::Triangle, Wave::Noise}) {
        Synth synth(8000);
        Tone tone;
        tone.wave = wave;
        tone.length = 0.5f;
        tone.envelope.release = 0.25f;
        tone.lowPass = 2000.0f;
        std::vector<float> out;
        synth.Add(out, 0.0f, tone);
        // (0.5 + 0.25) s * 8000 = 6000 frames; the first 4000 are the part before the release.
        EXPECT_EQ(out.size(), 6000u) << static_cast<int>(wave);
        EXPECT_GT(Rms(out, 0, 4000), 0.1f) << static_cast<int>(wave);
        EXPECT_LT(std::abs(out.back()), 0.01f) << "released to nothing";
    }
}

TEST(SynthTest, TheEnvelopeRisesDecaysHoldsAndReleases) {
    // The values are attack, decay, sustain and release. With a length of 1 s, t = 0.2 is halfway
    // down from 1 to 0.5, giving 0.75, and t = 1.2 is halfway through the release, giving 0.25.
    const Envelope e{0.1f, 0.2f, 0.5f, 0.4f};
    const struct {
        float t, level;
    } cases[] = {{0.0f, 0.0f}, {0.05f, 0.5f}, {0.1f, 1.0f}, {0.2f, 0.75f}, {0.3f, 0.5f},
                 {0.9f, 0.5f}, {1.2f, 0.25f}, {1.4f, 0.0f}, {-1.0f, 0.0f}};
    for (const auto& c : cases) EXPECT_NEAR(e.At(c.t, 1.0f), c.level, 1e-5f) << "at " << c.t;
    // The attack reaches 0.5 at 0.05 s; 0.1 s later a quarter of the release is over, leaving 0.5
    // * 0.75 = 0.375.
    EXPECT_NEAR(e.At(0.15f, 0.05f), 0.375f, 1e-5f)
        << "a note let go during its attack releases from where it got";
}

TEST(SynthTest, NotesLandOnTheirBeatsAndWrappedTailsCloseTheLoop) {
    Synth synth(1000);
    std::vector<float> out = synth.Buffer(2.0f);  // two seconds: four beats at 120 bpm
    Tone instrument;
    instrument.wave = Wave::Square;
    // No attack or release, so notes begin and end sharply and the samples between them are
    // exactly zero.
    instrument.envelope = Envelope{0.0f, 0.0f, 1.0f, 0.0f};
    // A beat is 500 samples. The first note fills 500 to 750; the second runs from 1750 to 2250,
    // so its last 250 samples land at the start.
    synth.AddNotes(out, 0.0f, 120.0f, {{1.0f, 0.5f, 69}, {3.5f, 1.0f, 69}}, instrument, true);
    ASSERT_EQ(out.size(), 2000u) << "wrapping keeps the loop's length";
    EXPECT_EQ(out[499], 0.0f);
    EXPECT_NE(out[501], 0.0f) << "beat 1 starts at 0.5 s";
    EXPECT_NE(out[100], 0.0f) << "the note at beat 3.5 wraps past the end into the start";
    EXPECT_EQ(out[300], 0.0f);
}

TEST(SynthTest, NormalizeScalesToThePeakAndLeavesSilenceAlone) {
    std::vector<float> loud{0.5f, -2.0f, 1.0f};
    Synth::Normalize(loud, 0.9f);
    // The peak is measured by absolute value: -2 sets the factor 0.9 / 2 = 0.45.
    EXPECT_FLOAT_EQ(loud[1], -0.9f);
    std::vector<float> silence(4, 0.0f);
    // A peak of zero can't be divided by, so silence has to pass through unchanged.
    Synth::Normalize(silence);
    EXPECT_EQ(silence, std::vector<float>(4, 0.0f));
    EXPECT_FLOAT_EQ(Synth::KeyToHz(81), 880.0f);
}

TEST(SynthTest, ABufferRoundsItsLengthToTheNearestFrame) {
    const Synth synth(1);  // a frame a second: the length in seconds is the frame count
    EXPECT_EQ(synth.Buffer(2.4f).size(), 2u);
    EXPECT_EQ(synth.Buffer(2.5f).size(), 3u) << "halves round up";
    EXPECT_EQ(synth.Buffer(-1.0f).size(), 0u);
    // Adding a half in float rounds this up to a whole frame before the cast.
    EXPECT_EQ(synth.Buffer(std::nextafter(0.5f, 0.0f)).size(), 0u);
}

}  // namespace
}  // namespace engine::testing
