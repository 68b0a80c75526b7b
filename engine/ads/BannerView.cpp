/*
 * Passes Hide to the client through Ad's null-checked Client() gate.
 */
#include "engine/ads/BannerView.h"

#include "engine/ads/AdsClient.h"

namespace engine {

void BannerView::Hide() {
    if (auto client = Client()) client->Hide(*this);
}

}  // namespace engine
