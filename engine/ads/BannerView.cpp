/*
 * Passes the banner's show and hide requests to its client, if any remains.
 */
#include "engine/ads/BannerView.h"

#include "engine/ads/AdsClient.h"

namespace engine {

void BannerView::Show() {
    if (auto client = Client()) client->Show(*this);
}

void BannerView::Hide() {
    if (auto client = Client()) client->Hide(*this);
}

}  // namespace engine
