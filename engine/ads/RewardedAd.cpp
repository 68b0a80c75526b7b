/*
 * Passes a show request on to the ads client, or does nothing when Client() yields none.
 */
#include "engine/ads/RewardedAd.h"

#include "engine/ads/AdsClient.h"

namespace engine {

void RewardedAd::Show() {
    if (auto client = Client()) client->Show(*this);
}

}  // namespace engine
