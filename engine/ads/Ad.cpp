/*
 * Passes a handle's calls to its client through one gate, Client(), whose null result skips them;
 * Destroy marks the state last, so the client still hears it.
 */
#include "engine/ads/Ad.h"

#include "engine/ads/AdsClient.h"

namespace engine {

std::shared_ptr<AdsClient> Ad::Client() const {
    if (state_ == State::Destroyed) return nullptr;
    return client_.lock();
}

void Ad::LoadAd(const AdRequest& request) {
    if (auto client = Client()) client->Load(*this, request);
}

void Ad::Show() {
    if (auto client = Client()) client->Show(*this);
}

void Ad::Destroy() {
    if (auto client = Client()) client->Destroy(*this);
    state_ = State::Destroyed;
}

}  // namespace engine
