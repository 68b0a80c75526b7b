#include "game/data/LevelCatalogue.h"

#include "engine/core/ContentError.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TemplateStore.h"
#include "game/data/JsonRecord.h"
#include "game/data/PieceProperties.h"

namespace game {
namespace {

using engine::Json;
using engine::LoadContext;

template <class T, class LoadEntry>
RecordField List(std::vector<T>& target, LoadContext& context, LoadEntry loadEntry) {
    return [&target, &context, loadEntry](const Json& json, const std::string& path) {
        if (!json.is_array()) context.Fail(path, "expected an array");
        target.assign(json.size(), T{});
        for (std::size_t i = 0; i < json.size(); ++i)
            loadEntry(target[i], json[i], path + "/" + std::to_string(i));
    };
}

class Reader {
public:
    explicit Reader(const std::string& fileName) : context_(fileName) {}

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
                    {"levelData", [&](const Json& json, const std::string& path) {
                         hasData = true;
                         LoadRecord(json, context_, path,
                                    {{"levels", List(layouts->levels, context_,
                                                     [this](auto& e, const Json& j, const std::string& p) {
                                                         Layout(e, j, p);
                                                     })}});
                     }}});
        if (!hasConfig) context_.Fail("", "no \"levelConfig\" record");
        if (!hasData) context_.Fail("", "no \"levelData\" record");
        Check(*levels, *layouts);
        for (auto& entry : context_.templateNames) templateNames.push_back(std::move(entry));
        LevelCatalogue catalogue;
        catalogue.levelConfig = std::move(levels);
        catalogue.levelData = std::move(layouts);
        return catalogue;
    }

private:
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

    void Layout(LevelProperties& layout, const Json& json, const std::string& path) {
        LoadRecord(json, context_, path,
                   {{"levelIndex", Into(layout.levelIndex, context_)},
                    {"numBoss", Into(layout.numBoss, context_)},
                    {"indexEnemyThrowing", Into(layout.indexEnemyThrowing, context_)},
                    {"Sections", List(layout.Sections, context_,
                                      [this](Piece& piece, const Json& j, const std::string& p) {
                                          LoadRecord(j, context_, p,
                                                     {{"piecePrefab", Into(piece.piecePrefab, context_)},
                                                      {"postion", Into(piece.postion, context_)},
                                                      {"farAttack", Into(piece.farAttack, context_)}});
                                      })}});
    }

    void Check(const Levels& levels, const LevelData& layouts) {
        for (std::size_t i = 0; i < levels.levels.size(); ++i) {
            const LevelConfigProperties& entry = levels.levels[i];
            const std::string path = "/levelConfig/levels/" + std::to_string(i);
            const std::string which = "level entry " + std::to_string(i);
            if (entry.levelIndex != static_cast<std::int32_t>(i)) {
                context_.Fail(path + "/levelIndex", which + " has levelIndex " +
                                                        std::to_string(entry.levelIndex) +
                                                        "; it must equal its position " + std::to_string(i));
            }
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
            bool farAttack = false;
            for (const Piece& piece : layout.Sections) farAttack = farAttack || piece.farAttack;
            if (farAttack && entry.throwEnemyPrefabs.empty()) {
                context_.Fail(path + "/throwEnemyPrefabs",
                              which + " lists no throwing enemy template, but its layout " +
                                  std::to_string(entry.levelIndexEnv) + " has a farAttack piece");
            }
            if (entry.numBoss >= 1 && !entry.bossPrefab.IsSet()) {
                context_.Fail(path + "/bossPrefab", which + " has numBoss " + std::to_string(entry.numBoss) +
                                                        " but no boss template");
            }
        }
    }

    LoadContext context_;
};

}  // namespace

LevelCatalogue LevelCatalogue::Load(const std::filesystem::path& file) {
    return Load(engine::ContentLoader::ReadJson(file), file.string());
}

LevelCatalogue LevelCatalogue::Load(const nlohmann::json& document, const std::string& fileName) {
    std::vector<std::pair<std::string, std::string>> names;
    LevelCatalogue catalogue = Reader(fileName).Read(document, names);
    catalogue.fileName_ = fileName;
    catalogue.templateNames_ = std::move(names);
    return catalogue;
}

void LevelCatalogue::CheckTemplates(const engine::TemplateStore& templates) const {
    for (const auto& [name, path] : templateNames_) {
        if (!templates.Contains(name)) {
            throw engine::ContentError(fileName_, path, "no template \"" + name + "\"");
        }
    }
    for (std::size_t i = 0; i < levelData->levels.size(); ++i) {
        const LevelProperties& layout = levelData->levels[i];
        const std::string path = "/levelData/levels/" + std::to_string(i);
        std::size_t points = 0;
        for (std::size_t j = 0; j < layout.Sections.size(); ++j) {
            const Piece& piece = layout.Sections[j];
            const std::string piecePath = path + "/Sections/" + std::to_string(j) + "/piecePrefab";
            if (!piece.piecePrefab.IsSet()) {
                throw engine::ContentError(
                    fileName_, piecePath,
                    "piece " + std::to_string(j) + " of layout " + std::to_string(i) + " names no template");
            }
            const auto* properties = templates.Get(piece.piecePrefab.Name()).GetComponent<PieceProperties>();
            if (properties == nullptr) {
                throw engine::ContentError(
                    fileName_, piecePath,
                    "template \"" + piece.piecePrefab.Name() + "\" has no PieceProperties on its root");
            }
            points += properties->points.size();
        }
        if (points == 0) {
            throw engine::ContentError(fileName_, path,
                                       "layout " + std::to_string(i) + " has no spawn point");
        }
    }
}

}  // namespace game
