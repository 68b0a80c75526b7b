/*
 * Ties the content name "AdsManager" to its class in the shared component registry.
 */
#include "game/ads/AdsComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ads/AdsManager.h"

namespace game {

void RegisterAdsComponents() {
    engine::ComponentRegistry::Instance().Register<AdsManager>("AdsManager");
}

}  // namespace game
