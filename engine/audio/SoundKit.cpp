/*
 * Synthesises the game's sounds by name. A recipe function layers tones into one sample buffer
 * through the Synth it is given, mixing pitched bodies, filtered noise and, for the tunes, lists
 * of notes. Make looks the recipe up, runs it with a freshly seeded Synth, scales the result to
 * the recipe's peak and wraps it in a clip. Because of that scaling, amplitudes inside a recipe
 * only set the balance between its layers, not the final loudness.
 */
#include "engine/audio/SoundKit.h"

#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "engine/audio/SoundClip.h"
#include "engine/audio/Synth.h"

namespace engine {
namespace {

using Samples = std::vector<float>;

// Writes all three filter fields, so an argument left out becomes 0 in the tone whatever default
// Tone has. The envelope is left for the caller to set.
Tone Noise(float length, float amplitude, float lowPass, float lowPassEnd = 0.0f, float highPass = 0.0f) {
    Tone t;
    t.wave = Wave::Noise;
    t.length = length;
    t.amplitude = amplitude;
    t.lowPass = lowPass;
    t.lowPassEnd = lowPassEnd;
    t.highPass = highPass;
    return t;
}

// A pitched tone gliding between two frequencies. Filters and envelope keep Tone's defaults until
// the caller changes them.
Tone Drop(Wave wave, float from, float to, float length, float amplitude) {
    Tone t;
    t.wave = wave;
    t.frequency = from;
    t.endFrequency = to;
    t.length = length;
    t.amplitude = amplitude;
    return t;
}

Envelope Env(float attack, float decay, float sustain, float release) { return Envelope{attack, decay, sustain, release}; }

// Attack and decay share out the whole length, so the swell peaks a little past the middle: at
// 0.176 s for a length of 0.32. Noise opens its low-pass from 300 to 2800 meanwhile, which gives
// the rush of air. A flutter of 0 also sets the tremolo depth to 0, leaving a smooth sweep.
Samples Whoosh(Synth& s, float length, float flutter) {
    Samples out;
    Tone air = Noise(length, 0.8f, 300.0f, 2800.0f, 150.0f);
    air.resonance = 2.0f;
    air.envelope = Env(length * 0.55f, length * 0.45f, 0.0f, 0.05f);
    air.tremoloRate = flutter;
    air.tremoloDepth = flutter > 0.0f ? 0.8f : 0.0f;
    s.Add(out, 0.0f, air);
    return out;
}

// Two layers start together: a falling sine carries the weight, and a much shorter noise burst
// marks the moment of contact.
Samples Thud(Synth& s) {
    Samples out;
    Tone body = Drop(Wave::Sine, 130.0f, 48.0f, 0.12f, 0.9f);
    body.envelope = Env(0.002f, 0.12f, 0.0f, 0.08f);
    s.Add(out, 0.0f, body);
    Tone knock = Noise(0.03f, 0.5f, 900.0f, 300.0f);
    knock.envelope = Env(0.001f, 0.03f, 0.0f, 0.02f);
    s.Add(out, 0.0f, knock);
    return out;
}

// Built like Thud, but higher, shorter and with brighter noise, so it reads as a sharper blow.
Samples Hit(Synth& s) {
    Samples out;
    Tone body = Drop(Wave::Sine, 190.0f, 60.0f, 0.08f, 1.0f);
    body.envelope = Env(0.001f, 0.08f, 0.0f, 0.06f);
    s.Add(out, 0.0f, body);
    Tone smack = Noise(0.04f, 0.6f, 2200.0f, 600.0f);
    smack.envelope = Env(0.001f, 0.04f, 0.0f, 0.03f);
    s.Add(out, 0.0f, smack);
    return out;
}

// The stage lengths scale with length, so a longer boom is stretched and not just held. crackle is
// the level of the first pop, and 0 leaves the pops out.
Samples Boom(Synth& s, float length, float crackle) {
    Samples out;
    Tone low = Drop(Wave::Sine, 80.0f, 28.0f, length * 0.6f, 1.0f);
    low.envelope = Env(0.004f, length * 0.6f, 0.0f, length * 0.4f);
    s.Add(out, 0.0f, low);
    Tone rumble = Noise(length * 0.5f, 0.7f, 900.0f, 90.0f);
    rumble.envelope = Env(0.003f, length * 0.5f, 0.0f, length * 0.5f);
    s.Add(out, 0.0f, rumble);
    // Pops fade in a straight line, from crackle down to a fourteenth of it. The (i * 7) % 5 term
    // runs 0, 2, 4, 1, 3 and makes the spacing uneven without using random numbers: the first four
    // start at 0.03, 0.101, 0.172 and 0.178 s.
    for (int i = 0; crackle > 0.0f && i < 14; ++i) {
        Tone pop = Noise(0.012f, crackle * (1.0f - static_cast<float>(i) / 14.0f), 0.0f, 0.0f, 1800.0f);
        pop.envelope = Env(0.001f, 0.01f, 0.0f, 0.01f);
        s.Add(out, 0.03f + 0.045f * static_cast<float>(i) + 0.013f * static_cast<float>((i * 7) % 5), pop);
    }
    return out;
}

Samples Thunder(Synth& s) {
    Samples out;
    // The strike: a sharp crack of bright noise with a ragged tail of snaps.
    Tone crack = Noise(0.08f, 1.0f, 0.0f, 0.0f, 1500.0f);
    crack.envelope = Env(0.001f, 0.08f, 0.0f, 0.05f);
    s.Add(out, 0.0f, crack);
    // Snaps die away exponentially, from 0.6 to about 0.04 at the last. The (i * 5) % 7 term
    // shifts them off an even grid: the first four start at 0.02, 0.086, 0.089 and 0.092 s, so
    // some bunch together and others leave gaps.
    for (int i = 0; i < 24; ++i) {
        Tone snap = Noise(0.01f, 0.6f * std::exp(-0.12f * static_cast<float>(i)), 0.0f, 0.0f, 2500.0f);
        snap.envelope = Env(0.0005f, 0.01f, 0.0f, 0.008f);
        s.Add(out, 0.02f + 0.021f * static_cast<float>(i) + 0.009f * static_cast<float>((i * 5) % 7), snap);
    }
    // The roll: low noise that swells and wobbles away.
    Tone roll = Noise(1.2f, 0.9f, 220.0f, 70.0f);
    roll.envelope = Env(0.15f, 1.0f, 0.2f, 0.5f);
    roll.tremoloRate = 5.0f;
    roll.tremoloDepth = 0.5f;
    s.Add(out, 0.05f, roll);
    return out;
}

// A detuned saw with fast vibrato hums underneath while short falling squares and hiss strike over
// it.
Samples Zap(Synth& s) {
    Samples out;
    Tone buzz;
    buzz.wave = Wave::Saw;
    buzz.frequency = 110.0f;
    buzz.endFrequency = 70.0f;
    buzz.length = 0.5f;
    buzz.amplitude = 0.5f;
    buzz.detune = 35.0f;
    buzz.lowPass = 3500.0f;
    buzz.lowPassEnd = 900.0f;
    buzz.vibratoRate = 31.0f;
    buzz.vibratoDepth = 1.5f;
    buzz.envelope = Env(0.005f, 0.1f, 0.7f, 0.15f);
    s.Add(out, 0.0f, buzz);
    // The six bursts come 0.085 s apart and start lower each time, from 2400 down to 1150. The
    // last begins at 0.445 s and lasts 0.05 s, so it still falls within the 0.5 s buzz.
    for (int i = 0; i < 6; ++i) {
        Tone zap = Drop(Wave::Square, 2400.0f - 250.0f * static_cast<float>(i), 500.0f, 0.05f, 0.35f);
        zap.lowPass = 5000.0f;
        zap.envelope = Env(0.001f, 0.05f, 0.0f, 0.02f);
        s.Add(out, 0.02f + 0.085f * static_cast<float>(i), zap);
        Tone sizzle = Noise(0.04f, 0.4f, 0.0f, 0.0f, 3000.0f);
        sizzle.envelope = Env(0.001f, 0.04f, 0.0f, 0.02f);
        s.Add(out, 0.02f + 0.085f * static_cast<float>(i), sizzle);
    }
    return out;
}

Samples Clang(Synth& s) {
    Samples out;
    // Inharmonic partials, the higher ones dying first: struck metal.
    const float partials[][2] = {{523.0f, 1.0f}, {1371.0f, 0.6f}, {2147.0f, 0.45f}, {3312.0f, 0.3f}, {4470.0f, 0.2f}};
    int i = 0;
    for (const auto& [frequency, amplitude] : partials) {
        Tone ring = Drop(Wave::Sine, frequency, frequency * 0.995f, 0.02f, amplitude * 0.5f);
        // The tone itself lasts only 0.02 s, so the ring is nearly all release. That shrinks by
        // 0.08 s per partial, from 0.55 s for the lowest to 0.23 s for the highest. A sixth or
        // seventh partial would still get a positive release, an eighth would not.
        ring.envelope = Env(0.001f, 0.0f, 1.0f, 0.55f - 0.08f * static_cast<float>(i++));
        s.Add(out, 0.0f, ring);
    }
    Tone strike = Noise(0.02f, 0.5f, 0.0f, 0.0f, 2000.0f);
    strike.envelope = Env(0.0005f, 0.02f, 0.0f, 0.01f);
    s.Add(out, 0.0f, strike);
    return out;
}

// The noise slap has a resonant, closing filter for the surface of the blow; the triangle beneath
// gives it a body.
Samples Thwack(Synth& s) {
    Samples out;
    Tone slap = Noise(0.05f, 0.8f, 2400.0f, 700.0f, 300.0f);
    slap.resonance = 1.5f;
    slap.envelope = Env(0.001f, 0.05f, 0.0f, 0.04f);
    s.Add(out, 0.0f, slap);
    Tone body = Drop(Wave::Triangle, 320.0f, 110.0f, 0.06f, 0.7f);
    body.envelope = Env(0.001f, 0.06f, 0.0f, 0.04f);
    s.Add(out, 0.0f, body);
    return out;
}

// A very short falling sine with a little high-passed noise, which adds grit that Click does
// without.
Samples Tick(Synth& s) {
    Samples out;
    Tone tick = Drop(Wave::Sine, 2600.0f, 1700.0f, 0.015f, 0.8f);
    tick.envelope = Env(0.0005f, 0.015f, 0.0f, 0.02f);
    s.Add(out, 0.0f, tick);
    Tone grit = Noise(0.02f, 0.3f, 0.0f, 0.0f, 4000.0f);
    grit.envelope = Env(0.0005f, 0.02f, 0.0f, 0.015f);
    s.Add(out, 0.0f, grit);
    return out;
}

Samples Click(Synth& s) {
    Samples out;
    Tone click = Drop(Wave::Triangle, 1400.0f, 900.0f, 0.02f, 0.8f);
    click.envelope = Env(0.0005f, 0.02f, 0.0f, 0.02f);
    s.Add(out, 0.0f, click);
    return out;
}

// An instrument without pitch or length: the notes handed to AddNotes carry those, while Lose
// fills them in by hand for its last note. The low-pass opens during a note, which gives the
// brassy swell.
Tone Brass() {
    Tone t;
    t.wave = Wave::Saw;
    t.detune = 12.0f;
    t.amplitude = 0.35f;
    t.lowPass = 900.0f;
    t.lowPassEnd = 2400.0f;
    t.resonance = 1.1f;
    t.vibratoRate = 5.5f;
    t.vibratoDepth = 0.08f;
    t.envelope = Env(0.03f, 0.1f, 0.8f, 0.18f);
    return t;
}

// A soft triangle with a quick attack and a long release, so neighbouring notes ring into one
// another.
Tone Bell() {
    Tone t;
    t.wave = Wave::Triangle;
    t.amplitude = 0.4f;
    t.envelope = Env(0.002f, 0.25f, 0.35f, 0.3f);
    return t;
}

using Notes = std::vector<Synth::Note>;

Samples Fanfare(Synth& s) {
    Samples out;
    const float bpm = 132.0f;
    // Pickup triplet, then the call on the tonic, answered a fourth up, and held.
    s.AddNotes(out, 0.0f, bpm, Notes{{0.0f, 0.3f, 55}, {0.333f, 0.3f, 60}, {0.667f, 0.3f, 64}, {1.0f, 1.0f, 67},
                                     {2.0f, 0.45f, 64}, {2.5f, 0.45f, 67}, {3.0f, 2.0f, 72}}, Brass());
    // Lower voices join the call on beats 1 and 3, and a softer inner voice fills the final chord.
    s.AddNotes(out, 0.0f, bpm, Notes{{1.0f, 1.0f, 55}, {3.0f, 2.0f, 60}}, Brass());
    s.AddNotes(out, 0.0f, bpm, Notes{{3.0f, 2.0f, 64, 0.7f}}, Brass());
    Tone timpani = Drop(Wave::Sine, 98.0f, 90.0f, 0.05f, 0.6f);
    timpani.envelope = Env(0.002f, 0.0f, 1.0f, 0.9f);
    // Add takes seconds where AddNotes takes beats, so beats are converted here: beat 3 at 132 bpm
    // falls at about 1.364 s, together with the held chord.
    s.Add(out, 3.0f * 60.0f / bpm, timpani);
    s.Add(out, 1.0f * 60.0f / bpm, timpani);
    return out;
}

Samples Win(Synth& s) {
    Samples out;
    const float bpm = 150.0f;
    s.AddNotes(out, 0.0f, bpm, Notes{{0.0f, 0.5f, 72}, {0.5f, 0.5f, 76}, {1.0f, 0.5f, 79}, {1.5f, 2.5f, 84},
                                     {1.5f, 2.5f, 76, 0.6f}, {1.5f, 2.5f, 79, 0.6f}}, Bell());
    // The same envelope on a quieter sine, playing above the final chord from the beat on which
    // that chord enters.
    Tone sparkle = Bell();
    sparkle.wave = Wave::Sine;
    sparkle.amplitude = 0.25f;
    s.AddNotes(out, 0.0f, bpm, Notes{{1.5f, 0.25f, 91}, {1.75f, 0.25f, 88}, {2.0f, 0.25f, 91}, {2.25f, 0.75f, 96}}, sparkle);
    return out;
}

Samples Lose(Synth& s) {
    Samples out;
    const float bpm = 96.0f;
    Tone horn = Brass();
    // Brass brightens over a note; reversing the filter sweep makes these notes darken instead.
    horn.lowPass = 1400.0f;
    horn.lowPassEnd = 500.0f;
    s.AddNotes(out, 0.0f, bpm, Notes{{0.0f, 0.9f, 64}, {1.0f, 0.9f, 63}, {2.0f, 0.9f, 62}}, horn);
    // The last note sags as it dies away.
    horn.endFrequency = Synth::KeyToHz(57.0f) * 0.94f;
    // This note goes through Add and not AddNotes, so pitch and length are set on the tone. An end
    // frequency of 0.94 times the start is a sag of about one semitone.
    horn.frequency = Synth::KeyToHz(57.0f);
    horn.length = 1.6f;
    horn.envelope.release = 0.5f;
    s.Add(out, 3.0f * 60.0f / bpm, horn);
    // A copy of the sagging note twelve keys, or one octave, lower. Both ends of the glide must be
    // set again, or it would slide to the upper note's pitch.
    Tone low = horn;
    low.frequency = Synth::KeyToHz(45.0f);
    low.endFrequency = low.frequency * 0.94f;
    low.amplitude = 0.25f;
    s.Add(out, 3.0f * 60.0f / bpm, low);
    return out;
}

// Eight bars of 4/4 at 120 bpm: i - VI - III - VII in A minor, twice; drums, bass, an arpeggio
// and a lead. Every tail wraps to the start, so the loop has no seam.
Samples Music(Synth& s) {
    const float bpm = 120.0f;
    const int bars = 8;
    // The buffer gets its full size first, 8 * 4 * 60 / 120 = 16 s, because the wrapping calls
    // below fold their tails around its end.
    Samples out = s.Buffer(static_cast<float>(bars) * 4.0f * 60.0f / bpm);
    const int roots[4] = {45, 41, 48, 43};  // A2, F2, C3, G2
    const int thirds[4] = {3, 4, 4, 4};     // minor on the tonic, major above the others

    Notes kick, snare, hats, bass, arp;
    for (int bar = 0; bar < bars; ++bar) {
        const float b = static_cast<float>(bar) * 4.0f;
        // The four chords repeat after four bars, so bars 0 and 4 share a root.
        const int root = roots[bar % 4];
        kick.push_back({b, 0.25f, 36});
        kick.push_back({b + 2.0f, 0.25f, 36});
        // Odd bars get a softer extra kick just before beat 3, which pushes into the next snare.
        if (bar % 2 == 1) kick.push_back({b + 2.75f, 0.2f, 36, 0.7f});
        snare.push_back({b + 1.0f, 0.15f, 50});
        snare.push_back({b + 3.0f, 0.15f, 50});
        for (int e = 0; e < 8; ++e) hats.push_back({b + 0.5f * static_cast<float>(e), 0.05f, 100, e % 2 == 0 ? 1.0f : 0.6f});
        // Eighth notes on the root, louder on the beat, with the seventh one an octave up.
        for (int e = 0; e < 8; ++e) bass.push_back({b + 0.5f * static_cast<float>(e), 0.42f, root + (e == 6 ? 12 : 0), e % 2 == 0 ? 1.0f : 0.75f});
        // Root, third, fifth and octave, two octaves above the bass: a root of 45 with a minor
        // third gives 69, 72, 76 and 81.
        const int chord[4] = {root + 24, root + 24 + thirds[bar % 4], root + 31, root + 36};
        for (int e = 0; e < 16; ++e) {
            const int pattern[4] = {0, 1, 2, 1};
            // The pattern climbs through the chord; the fourth step takes the octave instead of
            // the pattern's last entry.
            arp.push_back({b + 0.25f * static_cast<float>(e), 0.2f, chord[e % 4 == 3 ? 3 : pattern[e % 4]], 0.8f});
        }
    }
    Tone kickTone = Drop(Wave::Sine, 130.0f, 42.0f, 0.14f, 0.9f);
    kickTone.envelope = Env(0.001f, 0.14f, 0.0f, 0.08f);
    // Drums are placed one by one with a fixed tone, so the key and length in their notes have no
    // effect. The factor 0.5 is seconds per beat at 120 bpm and must change along with bpm.
    for (const auto& n : kick) {
        Tone t = kickTone;
        t.amplitude *= n.velocity;
        s.Add(out, n.beat * 0.5f, t, true);
    }
    Tone snareTone = Noise(0.1f, 0.45f, 6000.0f, 2500.0f, 900.0f);
    snareTone.envelope = Env(0.001f, 0.1f, 0.0f, 0.08f);
    Tone snareBody = Drop(Wave::Triangle, 220.0f, 160.0f, 0.06f, 0.3f);
    snareBody.envelope = Env(0.001f, 0.06f, 0.0f, 0.04f);
    for (const auto& n : snare) {
        s.Add(out, n.beat * 0.5f, snareTone, true);
        s.Add(out, n.beat * 0.5f, snareBody, true);
    }
    Tone hat = Noise(0.02f, 0.12f, 0.0f, 0.0f, 7000.0f);
    hat.envelope = Env(0.0005f, 0.02f, 0.0f, 0.02f);
    for (const auto& n : hats) {
        Tone t = hat;
        t.amplitude *= n.velocity;
        s.Add(out, n.beat * 0.5f, t, true);
    }
    Tone bassTone;
    bassTone.wave = Wave::Saw;
    bassTone.amplitude = 0.32f;
    bassTone.lowPass = 700.0f;
    bassTone.lowPassEnd = 300.0f;
    bassTone.resonance = 1.3f;
    bassTone.envelope = Env(0.004f, 0.12f, 0.5f, 0.05f);
    s.AddNotes(out, 0.0f, bpm, bass, bassTone, true);
    Tone arpTone;
    arpTone.wave = Wave::Square;
    arpTone.amplitude = 0.09f;
    arpTone.lowPass = 2200.0f;
    arpTone.lowPassEnd = 1200.0f;
    arpTone.envelope = Env(0.002f, 0.08f, 0.3f, 0.06f);
    s.AddNotes(out, 0.0f, bpm, arp, arpTone, true);
    // The lead: a call over the first four bars, its answer over the last four.
    const Notes lead{{0.0f, 1.5f, 69}, {1.5f, 0.5f, 72}, {2.0f, 1.0f, 76}, {3.0f, 1.0f, 74},
                     {4.0f, 2.0f, 72}, {6.0f, 1.0f, 69}, {7.0f, 1.0f, 72},
                     {8.0f, 1.5f, 72}, {9.5f, 0.5f, 71}, {10.0f, 2.0f, 67},
                     {12.0f, 1.0f, 71}, {13.0f, 1.0f, 74}, {14.0f, 2.0f, 71},
                     {16.0f, 1.5f, 76}, {17.5f, 0.5f, 77}, {18.0f, 1.0f, 76}, {19.0f, 1.0f, 74},
                     {20.0f, 2.0f, 72}, {22.0f, 1.0f, 74}, {23.0f, 1.0f, 76},
                     {24.0f, 1.5f, 79}, {25.5f, 0.5f, 77}, {26.0f, 1.0f, 76}, {27.0f, 1.0f, 74},
                     {28.0f, 4.0f, 69}};
    Tone leadTone = Brass();
    leadTone.amplitude = 0.16f;
    leadTone.lowPass = 1800.0f;
    // Equal ends hold the filter still; without this line Brass's sweep up to 2400 would remain.
    leadTone.lowPassEnd = 1800.0f;
    leadTone.envelope = Env(0.02f, 0.15f, 0.7f, 0.2f);
    // The last lead note runs to beat 32, the very end of the buffer, so its release sounds over
    // the start of the loop.
    s.AddNotes(out, 0.0f, bpm, lead, leadTone, true);
    return out;
}

// How to render a sound, and the peak its samples are scaled to afterwards.
struct Recipe {
    std::function<Samples(Synth&)> make;
    float peak;
};

// Built once, on first use. The keys view string literals, so they stay valid for the whole run.
const std::map<std::string_view, Recipe>& Recipes() {
    static const std::map<std::string_view, Recipe> recipes = {
        {"whoosh", {[](Synth& s) { return Whoosh(s, 0.32f, 0.0f); }, 0.9f}},
        {"throw", {[](Synth& s) { return Whoosh(s, 0.55f, 16.0f); }, 0.9f}},
        {"thud", {Thud, 0.9f}},
        {"hit", {Hit, 0.9f}},
        {"slam", {[](Synth& s) { return Boom(s, 0.9f, 0.0f); }, 0.9f}},
        {"thunder", {Thunder, 0.9f}},
        {"zap", {Zap, 0.9f}},
        {"clang", {Clang, 0.9f}},
        {"thwack", {Thwack, 0.9f}},
        {"tick", {Tick, 0.9f}},
        {"boom", {[](Synth& s) { return Boom(s, 1.1f, 0.5f); }, 0.9f}},
        {"click", {Click, 0.9f}},
        {"music", {Music, 0.8f}},
        {"fanfare", {Fanfare, 0.9f}},
        {"win", {Win, 0.9f}},
        {"lose", {Lose, 0.9f}},
    };
    return recipes;
}

}  // namespace

// Names come out in the map's sorted order, not the order in which the recipes are written.
const std::vector<std::string_view>& SoundKit::Names() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> list;
        for (const auto& [name, recipe] : Recipes()) list.push_back(name);
        return list;
    }();
    return names;
}

// Nothing is cached: each call renders the sound again, so callers that play it often should keep
// the clip.
std::shared_ptr<SoundClip> SoundKit::Make(std::string_view name) {
    auto found = Recipes().find(name);
    if (found == Recipes().end()) return nullptr;
    // Each sound has its own seed, so it sounds the same whatever was made before it.
    Synth synth(SoundClip::kDefaultSampleRate, static_cast<std::uint32_t>(std::hash<std::string_view>{}(name)));
    Samples samples = found->second.make(synth);
    // Scaling has to come before FromSamples, since a clip cannot be changed once made.
    Synth::Normalize(samples, found->second.peak);
    return SoundClip::FromSamples(std::string(name), std::move(samples));
}

}  // namespace engine
