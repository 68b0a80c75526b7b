/*
 * Turns a JSON document into sound recipes, checking its structure on the way. Instruments are
 * read first, because a tone's "like" is looked up in that finished map; then each sound is read,
 * its layers through ReadLayer and their tones through ReadTone. One LoadContext goes down through
 * all the readers together with a JSON path that gains a segment per level, so a failure names the
 * exact spot. Code after a Fail call relies on Fail throwing: it uses the checked value or
 * iterator without testing it again.
 */
#include "engine/audio/SoundRecipeFile.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/audio/SoundClip.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Fields.h"

namespace engine {
namespace {

using Instruments = std::map<std::string, Tone, std::less<>>;

float Number(const Json& json, LoadContext& context, const std::string& path) {
    float value = 0.0f;
    FieldCodec<float>::Load(value, json, context, path);
    return value;
}

float Positive(const Json& json, LoadContext& context, const std::string& path) {
    const float value = Number(json, context, path);
    // The negated test also refuses NaN, which a plain "value <= 0" would let through.
    if (!(value > 0.0f)) context.Fail(path, "expected a number above 0");
    return value;
}

void ExpectObject(const Json& json, LoadContext& context, const std::string& path) {
    if (!json.is_object()) context.Fail(path, "expected an object");
}

// An array of rows of numbers, each with `least` to `most` entries.
const Json& Rows(const Json& json, std::size_t least, std::size_t most, LoadContext& context,
                 const std::string& path) {
    // Checks the shape and leaves the entries to the caller, which converts them one by one with
    // their own paths. An empty outer array passes and simply yields no rows.
    if (!json.is_array()) context.Fail(path, "expected an array");
    for (std::size_t i = 0; i < json.size(); ++i) {
        const Json& row = json[i];
        // The array test must come first: a bare JSON number has size() 1 and would otherwise pass
        // as a row of one entry.
        if (!row.is_array() || row.size() < least || row.size() > most) {
            context.Fail(path + "/" + std::to_string(i), "expected an array of " + std::to_string(least) +
                                                             " to " + std::to_string(most) + " numbers");
        }
    }
    // This is the argument itself, not a copy, so the result lives only as long as the caller's
    // JSON.
    return json;
}

Wave ReadWave(const Json& json, LoadContext& context, const std::string& path) {
    static const std::map<std::string, Wave, std::less<>> waves = {{"sine", Wave::Sine},
                                                                   {"square", Wave::Square},
                                                                   {"saw", Wave::Saw},
                                                                   {"triangle", Wave::Triangle},
                                                                   {"noise", Wave::Noise}};
    if (!json.is_string()) context.Fail(path, "expected the name of a wave");
    const auto found = waves.find(json.get<std::string>());
    if (found == waves.end())
        context.Fail(
            path, "unknown wave \"" + json.get<std::string>() + "\" (sine, square, saw, triangle or noise)");
    return found->second;
}

// Starts from Tone's defaults, or from a copy of the instrument named by "like", and overwrites
// only the fields present in the JSON. The instruments pointer is null while the instruments
// themselves are being read, which keeps one from building on another and makes their order
// irrelevant.
Tone ReadTone(const Json& json, const Instruments* instruments, LoadContext& context,
              const std::string& path) {
    ExpectObject(json, context, path);
    Tone tone;
    // Handled ahead of the loop because the copy replaces the whole tone: done later, it would
    // wipe out fields already read, such as an amplitude met before it.
    if (auto like = json.find("like"); like != json.end()) {
        if (instruments == nullptr) context.Fail(path + "/like", "an instrument cannot be like another");
        if (!like->is_string()) context.Fail(path + "/like", "expected the name of an instrument");
        const auto found = instruments->find(like->get<std::string>());
        if (found == instruments->end())
            context.Fail(path + "/like", "unknown instrument \"" + like->get<std::string>() + "\"");
        tone = found->second;
    }
    // Pairs each plain float key with its member, so one branch below serves them all and a new
    // float field of Tone needs only a row here. The keys are views of string literals, which
    // outlive the map.
    const std::map<std::string_view, float Tone::*> numbers = {
        {"endFrequency", &Tone::endFrequency}, {"length", &Tone::length},
        {"amplitude", &Tone::amplitude},       {"lowPass", &Tone::lowPass},
        {"lowPassEnd", &Tone::lowPassEnd},     {"resonance", &Tone::resonance},
        {"highPass", &Tone::highPass},         {"vibratoRate", &Tone::vibratoRate},
        {"vibratoDepth", &Tone::vibratoDepth}, {"tremoloRate", &Tone::tremoloRate},
        {"tremoloDepth", &Tone::tremoloDepth}, {"detune", &Tone::detune}};
    for (const auto& [key, value] : json.items()) {
        const std::string at = path + "/" + key;
        if (key == "like") continue;
        if (key == "wave") {
            tone.wave = ReadWave(value, context, at);
        } else if (key == "frequency") {
            // Must be above 0: AddNotes divides by the instrument's frequency to find its glide
            // ratio.
            tone.frequency = Positive(value, context, at);
        } else if (key == "envelope") {
            // The envelope is replaced as a whole, so a tone that changes just the release of its
            // instrument still has to give all four values.
            if (!value.is_array() || value.size() != 4)
                context.Fail(at, "expected [attack, decay, sustain, release]");
            tone.envelope =
                Envelope{Number(value[0], context, at + "/0"), Number(value[1], context, at + "/1"),
                         Number(value[2], context, at + "/2"), Number(value[3], context, at + "/3")};
        } else if (auto number = numbers.find(key); number != numbers.end()) {
            tone.*(number->second) = Number(value, context, at);
        } else {
            context.Fail(at, "unknown key \"" + key + "\"");
        }
    }
    if (tone.length < 0.0f) context.Fail(path + "/length", "a tone cannot be shorter than 0 seconds");
    return tone;
}

// [[offset, transpose], ...], or one placement at 0 when there is none.
std::vector<std::pair<float, int>> ReadRepeat(const Json& layer, LoadContext& context,
                                              const std::string& path) {
    auto repeat = layer.find("repeat");
    if (repeat == layer.end()) return {{0.0f, 0}};
    std::vector<std::pair<float, int>> placements;
    const Json& rows = Rows(*repeat, 1, 2, context, path + "/repeat");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string at = path + "/repeat/" + std::to_string(i);
        int transpose = 0;
        // The transpose is optional: [8] repeats the layer 8 units later in the same key, while
        // [8, 5] also raises it by 5 semitones.
        if (rows[i].size() > 1) FieldCodec<int>::Load(transpose, rows[i][1], context, at + "/1");
        placements.emplace_back(Number(rows[i][0], context, at + "/0"), transpose);
    }
    return placements;
}

// Expands the repeat placements here, so the finished layer holds a flat list of hits or notes at
// their final times and rendering knows nothing of repeats. Times stay in the layer's own unit;
// the conversion from beats to seconds happens at rendering.
SoundLayer ReadLayer(const Json& json, const Instruments& instruments, LoadContext& context,
                     const std::string& path) {
    ExpectObject(json, context, path);
    // Unknown keys are refused before anything is read, so a misspelt "note" is reported instead
    // of leaving a layer that quietly plays its tone once.
    for (const auto& [key, value] : json.items()) {
        static const char* const known[] = {"tone", "bpm", "at", "hits", "notes", "repeat"};
        if (std::find(std::begin(known), std::end(known), key) == std::end(known)) {
            context.Fail(path + "/" + key, "unknown key \"" + key + "\"");
        }
    }
    if (!json.contains("tone")) context.Fail(path, "a layer needs a \"tone\"");
    // Each contains() is a bool that adds as 0 or 1, so the sum counts how many of the three are
    // present. None at all is accepted: the tone then plays once per placement.
    if (json.contains("at") + json.contains("hits") + json.contains("notes") > 1) {
        context.Fail(path, "a layer has one of \"at\", \"hits\" or \"notes\"");
    }
    SoundLayer layer;
    layer.tone = ReadTone(json["tone"], &instruments, context, path + "/tone");
    if (json.contains("bpm")) layer.bpm = Positive(json["bpm"], context, path + "/bpm");
    const auto placements = ReadRepeat(json, context, path);
    if (json.contains("notes")) {
        // Positive has already refused a bad bpm, so this catches a missing one, where the default
        // of 0 remains. Notes are measured in beats and have no duration without a tempo.
        if (layer.bpm <= 0.0f) context.Fail(path, "notes need a \"bpm\"");
        const Json& rows = Rows(json["notes"], 3, 4, context, path + "/notes");
        // With a repeat of [[0, 0], [8, 5]], the row [2, 1, 60] gives a note at beat 2 with key 60
        // and another at beat 10 with key 65.
        for (const auto& [offset, transpose] : placements) {
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const std::string at = path + "/notes/" + std::to_string(i);
                Synth::Note note;
                note.beat = offset + Number(rows[i][0], context, at + "/0");
                note.beats = Number(rows[i][1], context, at + "/1");
                FieldCodec<int>::Load(note.key, rows[i][2], context, at + "/2");
                note.key += transpose;
                if (rows[i].size() > 3) note.velocity = Number(rows[i][3], context, at + "/3");
                layer.notes.push_back(note);
            }
        }
        return layer;
    }
    // Hits carry no key that could be moved, so a transpose is reported rather than dropped.
    for (const auto& [offset, transpose] : placements) {
        if (transpose != 0) context.Fail(path + "/repeat", "only notes can be transposed");
    }
    if (!json.contains("hits")) {
        // One hit per placement: "at" 1.5 with repeat offsets 0 and 4 gives hits at 1.5 and 5.5.
        const float at = json.contains("at") ? Number(json["at"], context, path + "/at") : 0.0f;
        for (const auto& [offset, transpose] : placements) layer.hits.push_back({offset + at, 1.0f});
        return layer;
    }
    const Json& rows = Rows(json["hits"], 1, 2, context, path + "/hits");
    for (const auto& [offset, transpose] : placements) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::string at = path + "/hits/" + std::to_string(i);
            SoundLayer::Hit hit{offset + Number(rows[i][0], context, at + "/0"), 1.0f};
            if (rows[i].size() > 1) hit.gain = Number(rows[i][1], context, at + "/1");
            layer.hits.push_back(hit);
        }
    }
    return layer;
}

SoundRecipe ReadSound(const std::string& name, const Json& json, const Instruments& instruments,
                      LoadContext& context, const std::string& path) {
    if (!SoundClip::IsFileName(name))
        context.Fail(path, "a sound's name is its file's name: letters, digits, - and _");
    ExpectObject(json, context, path);
    SoundRecipe recipe;
    // Render seeds its noise from this name, so renaming a sound also changes the noise in it.
    recipe.name = name;
    for (const auto& [key, value] : json.items()) {
        const std::string at = path + "/" + key;
        if (key == "peak") {
            // A peak of 0 would make Normalize scale the whole sound to silence.
            recipe.peak = Positive(value, context, at);
            if (recipe.peak > 1.0f) context.Fail(at, "a peak is at most 1");
        } else if (key == "loop") {
            // Read with Number rather than Positive because 0 is valid and means no loop.
            recipe.loop = Number(value, context, at);
            if (recipe.loop < 0.0f) context.Fail(at, "a loop cannot be shorter than 0 seconds");
        } else if (key == "layers") {
            if (!value.is_array() || value.empty())
                context.Fail(at, "expected an array of one layer or more");
            for (std::size_t i = 0; i < value.size(); ++i) {
                recipe.layers.push_back(
                    ReadLayer(value[i], instruments, context, at + "/" + std::to_string(i)));
            }
        } else {
            context.Fail(at, "unknown key \"" + key + "\"");
        }
    }
    // An empty array has already failed in the loop, so this catches a sound without the key.
    if (recipe.layers.empty()) context.Fail(path, "a sound needs \"layers\"");
    return recipe;
}

}  // namespace

std::vector<SoundRecipe> ReadSoundRecipes(const Json& document, const std::string& fileName) {
    LoadContext context(fileName);
    ExpectObject(document, context, "");
    for (const auto& [key, value] : document.items()) {
        if (key != "instruments" && key != "sounds") context.Fail("/" + key, "unknown key \"" + key + "\"");
    }
    Instruments instruments;
    if (auto found = document.find("instruments"); found != document.end()) {
        ExpectObject(*found, context, "/instruments");
        for (const auto& [name, tone] : found->items()) {
            instruments[name] = ReadTone(tone, nullptr, context, "/instruments/" + name);
        }
    }
    auto sounds = document.find("sounds");
    if (sounds == document.end()) context.Fail("", "expected \"sounds\"");
    ExpectObject(*sounds, context, "/sounds");
    std::vector<SoundRecipe> recipes;
    // The recipes follow the iteration order of the JSON object, which nlohmann::json keeps sorted
    // by key, not the order written in the file.
    for (const auto& [name, sound] : sounds->items()) {
        recipes.push_back(ReadSound(name, sound, instruments, context, "/sounds/" + name));
    }
    return recipes;
}

// The file's path is passed on as the name under which errors are reported.
std::vector<SoundRecipe> LoadSoundRecipes(const std::filesystem::path& file) {
    return ReadSoundRecipes(ContentLoader::ReadJson(file), file.string());
}

}  // namespace engine
