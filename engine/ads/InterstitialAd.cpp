/*
 * Hands the show request to the client, if one remains.
 */
#include "engine/ads/InterstitialAd.h"

#include "engine/ads/AdsClient.h"

namespace engine {

void InterstitialAd::Show() {
    if (auto client = Client()) client->Show(*this);
}

}  // namespace engine
