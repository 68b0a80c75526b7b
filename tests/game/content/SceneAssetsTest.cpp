/*
 * Checks which clips and font sizes SceneAssets gathers from a scene document, so that they are
 * known before the scene is built. The templates go into a world first; then AddDocument scans the
 * document itself and AddTemplates scans the templates it mentions. Both calls add to the same
 * sets in one SceneAssets, so the expectations cover the two scans together.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/ContentLoader.h"
#include "engine/core/World.h"
#include "game/content/GameSetup.h"
#include "game/content/SceneAssets.h"

namespace game::test {
namespace {

using Sizes = std::set<std::pair<std::string, int>>;

TEST(SceneAssets, AFileNamesItsClipsAndTheTextSizesOfItsTextsAndOfTheTemplatesItMakes) {
    RegisterContentTypes();
    engine::World world;
    engine::ContentLoader(world).LoadTemplates(nlohmann::json::parse(R"({"templates": [
        {"name": "Row", "components": [{"type": "UiRect"}, {"type": "UiText", "fontSize": 30}]},
        {"name": "Badge", "children": [{"name": "Label", "components": [{"type": "UiRect"},
                                        {"type": "UiText", "fontSize": 20, "font": "/fonts/Other.ttf"}]}]},
        {"name": "Unused", "components": [{"type": "UiRect"}, {"type": "UiText", "fontSize": 99}]}]})"),
                                               "templates.json");
    // Row is mentioned only as the value of a component field and Badge through a "template" key;
    // both ways must count as making the template. Nothing mentions Unused, so its size 99 must
    // not turn up.
    const auto document = nlohmann::json::parse(R"({"objects": [
        {"name": "Band", "components": [{"type": "SoundPlayer", "clip": "drums"}]},
        {"name": "Canvas", "components": [{"type": "RowList", "prefabItem": "Row"}], "children": [
            {"name": "Title", "components": [{"type": "UiText", "text": "Hall", "fontSize": 41}]},
            {"name": "Note", "components": [{"type": "UiText", "text": "a note, at the default size"}]},
            {"template": "Badge", "name": "Badge"}]}]})");
    SceneAssets assets;
    assets.AddDocument(document, 0.5f);
    assets.AddTemplates(document, world.Templates(), 0.5f);
    // At the layout's size and at the screen's (half here), rounded as the text rounds them.
    EXPECT_EQ(assets.fontSizes, (Sizes{{"", 41},
                                       {"", 21},
                                       {"", 36},
                                       {"", 18},
                                       {"", 30},
                                       {"", 15},
                                       {"/fonts/Other.ttf", 20},
                                       {"/fonts/Other.ttf", 10}}));
    EXPECT_TRUE(assets.clipNames.count("drums"));
    EXPECT_FALSE(assets.clipNames.count("a note, at the default size")) << "no clip file can have that name";
}

}  // namespace
}  // namespace game::test
