/*
 * Reads the level catalogue from JSON in two stages: first the document on its own, then the
 * document against the loaded templates. A Reader fills the levels, layouts and looks through
 * tables of key loaders, joins layouts to looks by name, and checks ranges and cross references
 * before a catalogue is handed out. While it reads, its load context gathers the template names
 * with their JSON paths, and the catalogue keeps them for the second stage. That stage needs a
 * filled template store, and looks at spawn points and at how the pieces join. Loading stops at
 * the first fault, while TemplateFaults collects them.
 */
#include "game/data/LevelCatalogue.h"

#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/ContentError.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TemplateStore.h"
#include "engine/core/Transform.h"
#include "game/data/JsonRecord.h"
#include "game/data/PieceProperties.h"

namespace game {
namespace {

using engine::Json;
using engine::LoadContext;

// Makes the loader of a JSON array: target is refilled with one entry per element, and loadEntry
// reads each with its own path, such as "/levelConfig/levels/2" for the third. The loader keeps
// references to target and context, so both must outlive it.
template <class T, class LoadEntry>
RecordField List(std::vector<T>& target, LoadContext& context, LoadEntry loadEntry) {
    return [&target, &context, loadEntry](const Json& json, const std::string& path) {
        if (!json.is_array()) context.Fail(path, "expected an array");
        // The vector gets its full size before an entry loads. Growing it entry by entry could
        // move earlier entries and leave the layout pointers in lookNames_ dangling.
        target.assign(json.size(), T{});
        for (std::size_t i = 0; i < json.size(); ++i)
            loadEntry(target[i], json[i], path + "/" + std::to_string(i));
    };
}

// Reads one document. The loaders capture this object and its context by reference, and Read
// empties the gathered template names, so a Reader serves for a single Read.
class Reader {
public:
    explicit Reader(const std::string& fileName) : context_(fileName) {}

    // Works in a fixed order: load all records, resolve the looks, check the whole, then hand
    // over. The gathered names are appended to templateNames, which is not cleared first. The code
    // relies on Fail not returning, as the lines after a failed lookup use its result.
    LevelCatalogue Read(const Json& document,
                        std::vector<std::pair<std::string, std::string>>& templateNames) {
        auto levels = std::make_shared<Levels>();
        auto layouts = std::make_shared<LevelData>();
        bool hasConfig = false;
        bool hasData = false;
        LoadRecord(document, context_, "",
                   {{"levelConfig",
                     [&](const Json& json, const std::string& path) {
                         hasConfig = true;
                         LoadRecord(json, context_, path,
                                    {{"levels", List(levels->levels, context_,
                                                     [this](auto& e, const Json& j, const std::string& p) {
                                                         Config(e, j, p);
                                                     })}});
                     }},
                    {"levelData",
                     [&](const Json& json, const std::string& path) {
                         hasData = true;
                         LoadRecord(json, context_, path,
                                    {{"levels", List(layouts->levels, context_,
                                                     [this](auto& e, const Json& j, const std::string& p) {
                                                         Layout(e, j, p);
                                                     })}});
                     }},
                    {"looks", [&](const Json& json, const std::string& path) { Looks(json, path); }}});
        // LoadRecord accepts a key that is left out, so these flags are what tells an absent
        // record from one with an empty list.
        if (!hasConfig) context_.Fail("", "no \"levelConfig\" record");
        if (!hasData) context_.Fail("", "no \"levelData\" record");
        // The keys come in any order, so a layout's look is found once every look is in.
        for (const auto& [layout, name, path] : lookNames_) {
            // Layouts with the same look name share one LevelLook. A layout without a "look" key
            // has no entry in lookNames_ and keeps its default.
            const auto look = looks_.find(name);
            if (look == looks_.end()) context_.Fail(path, "no look \"" + name + "\" in \"looks\"");
            layout->look = look->second;
        }
        Check(*levels, *layouts);
        for (auto& entry : context_.templateNames) templateNames.push_back(std::move(entry));
        LevelCatalogue catalogue;
        // Only the shared pointers move; the vectors behind them stay where they are.
        catalogue.levelConfig = std::move(levels);
        catalogue.levelData = std::move(layouts);
        return catalogue;
    }

private:
    // Loads one level entry. A key left out keeps the default of LevelConfigProperties, and
    // whether that default is acceptable is decided later in Check, once the layouts are known
    // too.
    void Config(LevelConfigProperties& entry, const Json& json, const std::string& path) {
        LoadRecord(json, context_, path,
                   {{"levelIndex", Into(entry.levelIndex, context_)},
                    {"levelIndexEnv", Into(entry.levelIndexEnv, context_)},
                    {"numBoss", Into(entry.numBoss, context_)},
                    {"bossPrefab", Into(entry.bossPrefab, context_)},
                    {"indexEnemyThrowing", Into(entry.indexEnemyThrowing, context_)},
                    {"enemyPrefabs", Into(entry.enemyPrefabs, context_)},
                    {"throwEnemyPrefabs", Into(entry.throwEnemyPrefabs, context_)}});
    }

    // Loads one layout with its pieces. The look is only noted here by name, since "looks" may not
    // have been read yet; Read sets the pointer afterwards.
    void Layout(LevelProperties& layout, const Json& json, const std::string& path) {
        LoadRecord(json, context_, path,
                   {{"levelIndex", Into(layout.levelIndex, context_)},
                    {"numBoss", Into(layout.numBoss, context_)},
                    {"indexEnemyThrowing", Into(layout.indexEnemyThrowing, context_)},
                    {"look",
                     [this, &layout](const Json& j, const std::string& p) {
                         std::string name;
                         // The loader is called at once, while the local string it refers to still
                         // exists.
                         Into(name, context_)(j, p);
                         lookNames_.emplace_back(&layout, name, p);
                     }},
                    {"Sections", List(layout.Sections, context_,
                                      [this](Piece& piece, const Json& j, const std::string& p) {
                                          LoadRecord(j, context_, p,
                                                     {{"piecePrefab", Into(piece.piecePrefab, context_)},
                                                      {"postion", Into(piece.postion, context_)},
                                                      {"farAttack", Into(piece.farAttack, context_)}});
                                      })}});
    }

    // Reads the looks into looks_ under their keys. An empty object is accepted here; a layout
    // that names a look missing from it fails later in Read.
    void Looks(const Json& json, const std::string& path) {
        if (!json.is_object()) context_.Fail(path, "expected an object of looks by name");
        for (const auto& [name, value] : json.items()) {
            auto look = std::make_shared<LevelLook>();
            look->name = name;
            Look(*look, value, path + "/" + name);
            looks_[name] = std::move(look);
        }
    }

    // Loads one look, then checks its values. The checks run on the finished look, so they also
    // cover the sun intensity and fog distances that the file leaves at their defaults.
    void Look(LevelLook& look, const Json& json, const std::string& path) {
        std::vector<std::pair<const engine::Vec4*, std::string>> colours;
        // Wraps the plain loader so that each colour read is also noted with its path. A colour
        // loaded with Into alone would escape the range check below.
        const auto colour = [&](engine::Vec4& target) -> RecordField {
            return [&](const Json& j, const std::string& p) {
                Into(target, context_)(j, p);
                colours.emplace_back(&target, p);
            };
        };
        LoadRecord(json, context_, path,
                   {{"sunRotation", Into(look.sunRotation, context_)},
                    {"sunColor", colour(look.sunColor)},
                    {"sunIntensity", Into(look.sunIntensity, context_)},
                    {"ambientColor", colour(look.ambientColor)},
                    {"skyHorizon", colour(look.skyHorizon)},
                    {"skyTop", colour(look.skyTop)},
                    {"fogColor", colour(look.fogColor)},
                    {"fogStart", Into(look.fogStart, context_)},
                    {"fogEnd", Into(look.fogEnd, context_)},
                    {"colors", [&](const Json& j, const std::string& p) {
                         if (!j.is_object())
                             context_.Fail(p, "expected an object of colours by material name");
                         for (const auto& [material, value] : j.items())
                             colour(look.colors[material])(value, p + "/" + material);
                     }}});
        // The part's index ends the path: a green of 1.5 in the sunColor of a look "dusk" is
        // reported at "/looks/dusk/sunColor/1". Exactly 0 and 1 pass.
        for (const auto& [value, at] : colours) {
            for (int i = 0; i < 4; ++i) {
                if ((*value)[i] < 0.0f || (*value)[i] > 1.0f)
                    context_.Fail(at + "/" + std::to_string(i), "a colour's parts are from 0 to 1");
            }
        }
        if (look.sunIntensity < 0.0f)
            context_.Fail(path + "/sunIntensity", "the sun's intensity is 0 or more");
        // The two distances are judged together, so a file that sets only one is measured against
        // the default of the other. Equal values fail: a start and an end of 30 leave no stretch
        // for the fog. Either fault is reported at fogEnd.
        if (look.fogStart < 0.0f || look.fogEnd <= look.fogStart) {
            context_.Fail(path + "/fogEnd", "the fog runs from a start of 0 m or more to a farther end");
        }
    }

    // A count beyond its bound is a slip in the file, never a level to play: a boss wave of two
    // billion would hang the battle while it grows without end.
    void Bound(long long value, long long least, long long most, const std::string& path,
               const std::string& what) {
        // Both ends are allowed. Values come in as long long, so 32-bit fields and list sizes go
        // through the same comparison and message.
        if (value < least || value > most) {
            context_.Fail(path, what + " is " + std::to_string(value) + "; it must be from " +
                                    std::to_string(least) + " to " + std::to_string(most));
        }
    }

    // A level and a layout both hold a boss count and a throwing index.
    void BoundWave(long long numBoss, long long indexEnemyThrowing, const std::string& path) {
        // No boss at all is allowed, but the throwing index starts at 1, so an indexEnemyThrowing
        // of 0 fails.
        Bound(numBoss, 0, LevelCatalogue::kMaxBosses, path + "/numBoss", "numBoss");
        Bound(indexEnemyThrowing, 1, LevelCatalogue::kMaxIndexThrowing, path + "/indexEnemyThrowing",
              "indexEnemyThrowing");
    }

    // Checks sizes and counts alone, without following a reference between levels and layouts.
    // Running before the rest of Check, it also limits how many pairs of levels are compared
    // there.
    void CheckBounds(const Levels& levels, const LevelData& layouts) {
        Bound(static_cast<long long>(levels.levels.size()), 1, LevelCatalogue::kMaxLevels,
              "/levelConfig/levels", "the number of levels");
        Bound(static_cast<long long>(layouts.levels.size()), 1, LevelCatalogue::kMaxLevels,
              "/levelData/levels", "the number of layouts");
        for (std::size_t i = 0; i < levels.levels.size(); ++i) {
            const LevelConfigProperties& entry = levels.levels[i];
            const std::string path = "/levelConfig/levels/" + std::to_string(i);
            BoundWave(entry.numBoss, entry.indexEnemyThrowing, path);
            Bound(static_cast<long long>(entry.enemyPrefabs.size()), 0, LevelCatalogue::kMaxKinds,
                  path + "/enemyPrefabs", "the number of enemy templates");
            Bound(static_cast<long long>(entry.throwEnemyPrefabs.size()), 0, LevelCatalogue::kMaxKinds,
                  path + "/throwEnemyPrefabs", "the number of throwing enemy templates");
        }
        for (std::size_t i = 0; i < layouts.levels.size(); ++i) {
            const LevelProperties& layout = layouts.levels[i];
            const std::string path = "/levelData/levels/" + std::to_string(i);
            BoundWave(layout.numBoss, layout.indexEnemyThrowing, path);
            Bound(static_cast<long long>(layout.Sections.size()), 0, LevelCatalogue::kMaxPieces,
                  path + "/Sections", "the number of pieces");
        }
    }

    // Checks what a single field cannot show: that positions, layouts, enemies and bosses fit
    // together. The order matters, as each step relies on the ones before it, and the first fault
    // ends the load.
    void Check(const Levels& levels, const LevelData& layouts) {
        // An empty list would fail the lower bound of 1 in CheckBounds as well; testing it first
        // gives the plainer message.
        if (levels.levels.empty()) context_.Fail("/levelConfig/levels", "the catalogue lists no level");
        if (layouts.levels.empty()) context_.Fail("/levelData/levels", "the catalogue lists no layout");
        CheckBounds(levels, layouts);
        for (std::size_t i = 0; i < levels.levels.size(); ++i) {
            const LevelConfigProperties& entry = levels.levels[i];
            const std::string path = "/levelConfig/levels/" + std::to_string(i);
            const std::string which = "level entry " + std::to_string(i);
            // The second entry, at position 1, must carry levelIndex 1, so an entry's index can be
            // used as its place in the list.
            if (entry.levelIndex != static_cast<std::int32_t>(i)) {
                context_.Fail(path + "/levelIndex", which + " has levelIndex " +
                                                        std::to_string(entry.levelIndex) +
                                                        "; it must equal its position " + std::to_string(i));
            }
            // This must come before the layout is fetched below, which indexes the vector
            // unchecked. With three layouts, 0 to 2 pass.
            if (entry.levelIndexEnv < 0 ||
                static_cast<std::size_t>(entry.levelIndexEnv) >= layouts.levels.size()) {
                context_.Fail(path + "/levelIndexEnv",
                              which + " names layout " + std::to_string(entry.levelIndexEnv) +
                                  ", but levelData has " + std::to_string(layouts.levels.size()) +
                                  " layouts");
            }
            if (entry.enemyPrefabs.empty()) {
                context_.Fail(path + "/enemyPrefabs", which + " lists no enemy template");
            }
            const LevelProperties& layout = layouts.levels[static_cast<std::size_t>(entry.levelIndexEnv)];
            // One farAttack piece anywhere in the layout is enough to require a throwing enemy.
            // Without such a piece the list may stay empty.
            bool farAttack = false;
            for (const Piece& piece : layout.Sections) farAttack = farAttack || piece.farAttack;
            if (farAttack && entry.throwEnemyPrefabs.empty()) {
                context_.Fail(path + "/throwEnemyPrefabs",
                              which + " lists no throwing enemy template, but its layout " +
                                  std::to_string(entry.levelIndexEnv) + " has a farAttack piece");
            }
            // With numBoss 0 the boss template is optional, and SamePlay then ignores it too.
            if (entry.numBoss >= 1 && !entry.bossPrefab.IsSet()) {
                context_.Fail(path + "/bossPrefab", which + " has numBoss " + std::to_string(entry.numBoss) +
                                                        " but no boss template");
            }
            // Levels that share a layout differ in their enemies or bosses; a repeat is a slip.
            for (std::size_t j = 0; j < i; ++j) {
                if (SamePlay(levels.levels[j], entry)) {
                    context_.Fail(path, which + " plays like level entry " + std::to_string(j) +
                                            ": the same layout, enemies and bosses");
                }
            }
        }
    }

    // Tells whether two entries give the same battle. Template names are compared in list order,
    // so the same enemies listed in another order count as different. levelIndex and
    // indexEnemyThrowing take no part: entries that differ only in those are still a repeat.
    static bool SamePlay(const LevelConfigProperties& a, const LevelConfigProperties& b) {
        const auto names = [](const std::vector<engine::TemplateRef>& refs) {
            std::vector<std::string> out;
            out.reserve(refs.size());
            for (const auto& ref : refs) out.push_back(ref.Name());
            return out;
        };
        // A boss template left in an entry with numBoss 0 counts as no name, so it cannot make two
        // otherwise equal levels look different.
        const auto boss = [](const LevelConfigProperties& level) {
            return level.numBoss >= 1 ? level.bossPrefab.Name() : std::string();
        };
        return a.levelIndexEnv == b.levelIndexEnv && a.numBoss == b.numBoss && boss(a) == boss(b) &&
               names(a.enemyPrefabs) == names(b.enemyPrefabs) &&
               names(a.throwEnemyPrefabs) == names(b.throwEnemyPrefabs);
    }

    // Shared by all the loaders: it carries the file name for errors and collects template names
    // until Read moves them out.
    LoadContext context_;
    // Filled by Looks and read only after the whole document is loaded. The looks are held as
    // const because several layouts may point to the same one.
    std::map<std::string, std::shared_ptr<const LevelLook>, std::less<>> looks_;
    // The layouts that name a look (the list of layouts is filled before its entries load, so
    // they stay put): the layout, the look's name, the JSON path.
    std::vector<std::tuple<LevelProperties*, std::string, std::string>> lookNames_;
};

}  // namespace

// The path serves twice, to read the file and as the name that errors carry.
LevelCatalogue LevelCatalogue::Load(const std::filesystem::path& file) {
    return Load(engine::ContentLoader::ReadJson(file), file.string());
}

// Checks the document without a template store, so names of missing templates pass here. The file
// name and the gathered names are kept for TemplateFaults to report with later.
LevelCatalogue LevelCatalogue::Load(const nlohmann::json& document, const std::string& fileName) {
    std::vector<std::pair<std::string, std::string>> names;
    LevelCatalogue catalogue = Reader(fileName).Read(document, names);
    catalogue.fileName_ = fileName;
    catalogue.templateNames_ = std::move(names);
    return catalogue;
}

// The templates must be in the store before this call. If a check throws, the caller gets no
// catalogue.
LevelCatalogue LevelCatalogue::Load(const std::filesystem::path& file,
                                    const engine::TemplateStore& templates) {
    LevelCatalogue catalogue = Load(file);
    catalogue.CheckTemplates(templates);
    return catalogue;
}

// Throws only the first fault. As TemplateFaults lists missing names before it looks at layouts, a
// missing template is reported ahead of a misplaced piece.
void LevelCatalogue::CheckTemplates(const engine::TemplateStore& templates) const {
    const std::vector<engine::ContentError> faults = TemplateFaults(templates);
    if (!faults.empty()) throw faults.front();
}

namespace {

// Where a spawn point stands from its piece's root, in world axes: a piece keeps its template's
// rotation, so the offset in the template is the offset in play.
engine::Vec3 OffsetFromRoot(const engine::SceneObject& root, const engine::Transform& point) {
    // Subtracting the root's position cancels wherever the template itself stands: a root at z 5
    // and a point at z 12 give an offset of 7.
    return point.Position() - root.GetTransform().Position();
}

}  // namespace

// Collects faults instead of throwing, so a caller can show them together; an empty list means
// none was found. It needs levelData to be set. Names are looked up first, then each layout is
// walked piece by piece, and its spawn points are compared last.
std::vector<engine::ContentError> LevelCatalogue::TemplateFaults(
    const engine::TemplateStore& templates) const {
    std::vector<engine::ContentError> faults;
    for (const auto& [name, path] : templateNames_) {
        if (!templates.Contains(name)) faults.emplace_back(fileName_, path, "no template \"" + name + "\"");
    }
    for (std::size_t i = 0; i < levelData->levels.size(); ++i) {
        const LevelProperties& layout = levelData->levels[i];
        const std::string path = "/levelData/levels/" + std::to_string(i);
        const std::string which = "layout " + std::to_string(i);
        std::vector<std::pair<float, std::string>> points;  // world z, and the piece that holds it
        // Turns false when a piece's properties cannot be had. The list of points would then have
        // gaps, and judging it could report faults that come only from the missing piece.
        bool complete = true;
        for (std::size_t j = 0; j < layout.Sections.size(); ++j) {
            const Piece& piece = layout.Sections[j];
            const std::string piecePath = path + "/Sections/" + std::to_string(j);
            const std::string whichPiece = "piece " + std::to_string(j) + " of " + which;
            const engine::SceneObject* root = templates.Find(piece.piecePrefab.Name());
            if (!piece.piecePrefab.IsSet()) {
                faults.emplace_back(fileName_, piecePath + "/piecePrefab", whichPiece + " names no template");
            }
            // Null both for a template that was not found and for a root without PieceProperties;
            // only the second is reported here, as the loop over the gathered names deals with the
            // first.
            const auto* properties = root == nullptr ? nullptr : root->GetComponent<PieceProperties>();
            if (root != nullptr && properties == nullptr) {
                faults.emplace_back(
                    fileName_, piecePath + "/piecePrefab",
                    "template \"" + piece.piecePrefab.Name() + "\" has no PieceProperties on its root");
            }
            if (properties == nullptr) {
                complete = false;
                continue;
            }
            for (const auto& point : properties->points) {
                if (point.Get() == nullptr) continue;
                const float z = OffsetFromRoot(*root, *point).z;
                // The offset may be from 0 to Length, both included. A point outside is reported
                // but still joins the list, so the order check below sees it as well.
                if (z < 0.0f || z > properties->Length) {
                    faults.emplace_back(fileName_, piecePath + "/piecePrefab",
                                        "spawn point \"" + point->Owner().Name() + "\" of template \"" +
                                            piece.piecePrefab.Name() + "\" lies outside its piece's Length");
                }
                // The layout's own placement is added: a piece at z 40 with a point at offset 12
                // puts it at 52.
                points.emplace_back(piece.postion.z + z, whichPiece);
            }
            // The ground runs on from one piece to the next: each starts where the one before ends.
            if (j == 0) continue;
            const Piece& before = layout.Sections[j - 1];
            const auto* beforeProperties =
                templates.Find(before.piecePrefab.Name()) == nullptr
                    ? nullptr
                    : templates.Find(before.piecePrefab.Name())->GetComponent<PieceProperties>();
            // The earlier piece was reported on its own turn, and without its Length there is no
            // end to compare with.
            if (beforeProperties == nullptr) continue;
            const float end = before.postion.z + beforeProperties->Length;
            // The tolerance absorbs float rounding. A piece at z 40 with Length 30 ends at 70, so
            // the next may start at 70.0005 but not at 70.01. The x positions must agree as
            // closely, so that the path does not step sideways.
            if (std::fabs(piece.postion.z - end) > 1e-3f ||
                std::fabs(piece.postion.x - before.postion.x) > 1e-3f) {
                faults.emplace_back(fileName_, piecePath + "/postion",
                                    whichPiece + " starts at x " + std::to_string(piece.postion.x) + ", z " +
                                        std::to_string(piece.postion.z) + "; the piece before ends at x " +
                                        std::to_string(before.postion.x) + ", z " + std::to_string(end));
            }
        }
        if (!complete) continue;
        // Without this exit the loop below would call back() on an empty list.
        if (points.empty()) {
            faults.emplace_back(fileName_, path, which + " has no spawn point");
            continue;
        }
        // The waves end once the last point has made its enemies: nothing may lie beyond it.
        for (std::size_t k = 0; k + 1 < points.size(); ++k) {
            // The last point is the last in list order, by piece and then within the piece, not
            // the farthest one. With points at z 52, 90 and 70, point 1 fails, since 90 is beyond
            // 70; an equal z fails too. The number counts across the whole layout, and a single
            // point passes.
            if (points[k].first >= points.back().first) {
                faults.emplace_back(fileName_, path,
                                    which + ": spawn point " + std::to_string(k) + " (in " +
                                        points[k].second +
                                        ") lies as far along z as the last one, where the boss wave starts");
                // One report per layout is enough, as a last point placed too near would otherwise
                // be repeated for every point beyond it.
                break;
            }
        }
    }
    return faults;
}

}  // namespace game
