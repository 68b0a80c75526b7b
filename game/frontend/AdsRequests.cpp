/*
 * Fetches the ads manager through the cross-scene state at each call, caching nothing.
 */
#include "game/frontend/AdsRequests.h"

#include "game/services/CrossScene.h"

namespace game {

AdsRequests* CurrentAds() {
    const CrossScene* crossScene = CrossScene::Instance();
    return crossScene == nullptr ? nullptr : crossScene->AdsManagerAs<AdsRequests>();
}

}  // namespace game
