#pragma once

namespace game {

// Registers the ads module's component type ("AdsManager") with the content registry. Idempotent.
void RegisterAdsComponents();

}  // namespace game
