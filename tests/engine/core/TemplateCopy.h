#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TemplateStore.h"
#include "engine/core/World.h"

namespace kelm_test {

using engine::ComponentRegistry;
using engine::ContentLoader;
using engine::SceneObject;
using engine::World;

// Every component of the object as content would write it, in order.
inline nlohmann::json WriteComponents(const SceneObject& object) {
    nlohmann::json written = nlohmann::json::array();
    for (const auto& component : object.Components()) {
        written.push_back(ComponentRegistry::Instance().Dump(*component));
        EXPECT_NE(written.back()["type"], "?") << "an unregistered type writes no fields to compare";
    }
    return written;
}

// A template "Copied" with the components given as a JSON array, from content.
inline SceneObject& LoadTemplate(World& world, const std::string& components) {
    const std::string text = R"({"templates": [{"name": "Copied", "components": )" + components + "}]}";
    ContentLoader(world).LoadTemplates(nlohmann::json::parse(text), "copied.json");
    return world.Templates().Get("Copied");
}

// Copies source as a template is instantiated, under a switched-off holder: no lifecycle call
// runs on the copy, so what it holds is what the copy itself started with. Expects it to write
// every field exactly as the source does.
inline SceneObject& CopyKeepingFields(World& world, const SceneObject& source) {
    SceneObject& shelf = world.CreateObject("Shelf");
    shelf.SetActive(false);
    SceneObject& copy = world.Instantiate(source, &shelf);
    EXPECT_EQ(WriteComponents(copy), WriteComponents(source)) << "a field was lost in the copy";
    return copy;
}

}  // namespace kelm_test
