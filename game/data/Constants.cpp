/*
 * Builds outbound links from one shared set of link settings and hands them to the current world's
 * link opener. The link builders only return strings, so they need no world, while the methods
 * that open a link do. UseLinks has to run first, or the links are built from default-constructed
 * settings.
 */
#include "game/data/Constants.h"

#include <utility>

#include "engine/core/World.h"
#include "engine/platform/AppInfo.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/platform/UrlOpener.h"
#include "game/data/SchemeHandlers.h"

namespace game {
namespace {

LinkSettings& Current() {
    // Created on first use and later assigned in place, so a reference from Links() stays valid
    // and shows the new values after UseLinks.
    static LinkSettings settings;
    return settings;
}

std::string SecureAddress(const std::string& host) {
    return "https://" + host;
}

void Open(const std::string& link) {
    engine::World::Current().GetService<engine::UrlOpener>().Open(link);
}

}  // namespace

void Constants::UseLinks(LinkSettings settings) {
    Current() = std::move(settings);
}

const LinkSettings& Constants::Links() {
    return Current();
}

bool Constants::hasConnected() {
    return engine::NetworkReachability::IsReachable();
}

std::string Constants::ReTweetLink() {
    return SecureAddress(Links().microblogHost) + "/intent/retweet?tweet_id=" + Links().shareTweetId;
}

std::string Constants::FBShareLink() {
    const LinkSettings& links = Links();
    // The social host appears twice: as the address of the dialog and as the page to return to
    // afterwards.
    return SecureAddress(links.socialHost) + "/dialog/share?app_id=" + links.FBApId +
           "&display=popup&href=" + links.shareVideoLink + "&redirect_uri=" + SecureAddress(links.socialHost);
}

std::string Constants::FBMessengerShareLink() {
    return "fb-messenger://share/?link=" + Links().shareVideoLink + "&app_id=" + Links().FBApId;
}

std::string Constants::StorePageLink(std::string_view applicationId) {
    return "market://details?id=" + std::string(applicationId);
}

std::string Constants::StoreLinkForThisDevice(std::string_view applicationId) {
#if defined(__ANDROID__)
    return StorePageLink(applicationId);
#else
    // Asked on each call, so the choice between store link and web page follows the handlers found
    // at that moment.
    if (HasSchemeHandler("market", DesktopHandlerFiles())) return StorePageLink(applicationId);
    // The id is joined on directly, so storeWebPage must end exactly where the id begins.
    return Links().storeWebPage + std::string(applicationId);
#endif
}

void Constants::reTweet() {
    Open(ReTweetLink());
}
void Constants::FBShare() {
    Open(FBShareLink());
}
void Constants::FBMessengerShare() {
    Open(FBMessengerShareLink());
}
void Constants::rateGame() {
    Open(StoreLinkForThisDevice(engine::AppInfo::Identifier()));
}
void Constants::openGooglePlay(std::string_view googlePlayId) {
    Open(StoreLinkForThisDevice(googlePlayId));
}

}  // namespace game
