#pragma once

#include <string>
#include <string_view>

#include "game/data/LinkSettings.h"

namespace game {

// Gameplay values the whole game shares; fixed for the run. Also the outbound links (sharing,
// rating, store pages) and the connection test.
struct Constants {
    static constexpr int coinsRevival = 75;    // coins of the first paid revival in a battle
    static constexpr int offsetRevival = 25;   // added to the price by each further coin revival
    static constexpr int damageLightning = 3;  // enemy health taken by one lightning hit
    static constexpr int damageHammer = 2;     // enemy health taken by the thrown hammer or the ground slam

    // The link settings (assets/settings/links.json), set once at start-up by the game's setup.
    static void UseLinks(LinkSettings settings);
    static const LinkSettings& Links();
    // The Facebook application id the two Facebook links carry.
    static const std::string& FBApId() { return Links().FBApId; }

    // True when the device reports any reachability (mobile data or a local network); it sends
    // nothing over the network.
    static bool hasConnected();

    // Each opens its link through the world's engine::UrlOpener; what the platform does with a
    // link it cannot open is the platform's.
    static void reTweet();
    static void FBShare();
    static void FBMessengerShare();
    // This build's own store page (engine::AppInfo::Identifier), as StoreLinkForThisDevice.
    static void rateGame();
    static void openGooglePlay(std::string_view googlePlayId);

    // The links, plain concatenations with nothing percent-encoded.
    static std::string ReTweetLink();
    static std::string FBShareLink();
    static std::string FBMessengerShareLink();
    static std::string StorePageLink(std::string_view applicationId);
    // What a store page opens on this device: the store link on a phone; on a desktop the
    // store link when some program handles its scheme, else the store's web page
    // (LinkSettings::storeWebPage followed by the id).
    static std::string StoreLinkForThisDevice(std::string_view applicationId);
};

}  // namespace game
