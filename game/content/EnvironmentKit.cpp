/*
 * Makes the scenery generators known to the component registry and hooks the scenery building into
 * template loading. It only records types and a function; nothing is built here.
 */
#include "game/content/EnvironmentKit.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/core/AssetPath.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ContentError.h"
#include "engine/core/ContentLoader.h"
#include "game/content/BoxGenerator.h"
#include "game/content/CliffGenerator.h"
#include "game/content/DecorGenerator.h"
#include "game/content/FenceGenerator.h"
#include "game/content/GroundGenerator.h"
#include "game/content/PieceScenery.h"
#include "game/content/PineGenerator.h"
#include "game/content/RockGenerator.h"

namespace game {

void RegisterSceneryComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    // The string is the key the type is registered under, so renaming one means changing the
    // content that uses it.
    registry.Register<GroundGenerator>("GroundGenerator");
    registry.Register<CliffGenerator>("CliffGenerator");
    registry.Register<RockGenerator>("RockGenerator");
    registry.Register<PineGenerator>("PineGenerator");
    registry.Register<FenceGenerator>("FenceGenerator");
    registry.Register<BoxGenerator>("BoxGenerator");
    registry.Register<DecorGenerator>("DecorGenerator");
    // Added through the class, not one loader object.
    engine::ContentLoader::AddTemplateStep("scenery", BuildPieceScenery);
}

}  // namespace game
