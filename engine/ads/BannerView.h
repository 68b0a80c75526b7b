#pragma once

#include "engine/ads/Ad.h"

namespace engine {

// A banner at the top or bottom of the screen. It stays hidden until Show, also once loaded.
class BannerView : public Ad {
public:
    BannerView(std::weak_ptr<AdsClient> client, std::string unitId, AdSize size, AdPosition position)
        : Ad(std::move(client), Kind::Banner, std::move(unitId)), size_(size), position_(position) {}

    AdSize Size() const { return size_; }
    AdPosition Position() const { return position_; }

    void Hide();
    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }  // for clients

private:
    AdSize size_;
    AdPosition position_;
    bool visible_ = false;
};

}  // namespace engine
