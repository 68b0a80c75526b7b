/*
 * Simulates the advertising service inside the world: loads fill or fail after a delay, and ads
 * are drawn as canvases of their own. Load queues a timed entry, Tick finishes it once due, and
 * Show opens the overlay or the banner's strip. An ad's state changes at once while its handlers
 * wait in the AdsService, so the order of Post calls is the order the game sees. Tick and
 * CloseOverlay can call each other; closing_ and rewardPaid_ keep that from looping or paying
 * twice. outcome_ can force a failure or close the overlay without a tap.
 */
#include "engine/ads/LocalAdsClient.h"

#include <cmath>
#include <sstream>

#include "engine/ads/AdsService.h"
#include "engine/ads/BannerView.h"
#include "engine/ads/InterstitialAd.h"
#include "engine/ads/RewardedAd.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiNavigation.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace engine {
namespace {

// Above every game canvas.
constexpr int kOverlayOrder = 1000;
// Lower than the overlay, so a full-screen ad covers a banner.
constexpr int kBannerOrder = 900;

// Returns the label so that callers can restyle it: the close cross and the banner text drop the
// outline set here.
UiText& AddText(SceneObject& parent, const std::string& name, const std::string& text, float size,
                Vec2 anchor, Vec2 box, Vec2 offset) {
    SceneObject& object = parent.CreateChild(name);
    object.AddComponent<UiRect>().Place(anchor, box, offset);
    UiText& label = object.AddComponent<UiText>();
    label.text = text;
    label.fontSize = size;
    label.outlineWidth = 2.0f;
    return label;
}

}  // namespace

LocalAdsClient::LocalAdsClient(World& world) : world_(world) {}

// overlay_ is itself a root object, but a strip is a child of its canvas, so the banner's whole
// root has to go.
LocalAdsClient::~LocalAdsClient() {
    if (SceneObject* overlay = overlay_.Get()) world_.Destroy(*overlay);
    for (Banner& banner : banners_) {
        if (SceneObject* strip = banner.strip.Get()) world_.Destroy(strip->Root());
    }
}

AdsService& LocalAdsClient::Service() {
    return world_.GetService<AdsService>();
}

// The event name is kept as a bare pointer until the dispatch, so pass a string literal or
// something that lives as long.
void LocalAdsClient::Post(Ad& ad, const char* event, std::function<void(Ad&)> deliver) {
    // The handlers run at the next dispatch, on the main thread, with the ad kept alive for them.
    Service().Post([this, weak = ad.weak_from_this(), event, deliver = std::move(deliver)] {
        auto sender = weak.lock();
        // Checked at delivery, not when posted: an ad dropped or destroyed in between gets no
        // event and leaves no entry in the log.
        if (!sender || sender->GetState() == Ad::State::Destroyed) return;
        Service().Record(sender->UnitId(), event);
        deliver(*sender);
    });
}

void LocalAdsClient::Initialize(InitializationCallback done) {
    // Goes straight to the service because no ad is the sender; an empty callback is accepted.
    Service().Post([done = std::move(done)] {
        if (done) done({{"LocalAdsClient", {true, "local stand-in for the advertising service"}}});
    });
}

std::shared_ptr<BannerView> LocalAdsClient::CreateBanner(const std::string& unitId, AdSize size,
                                                         AdPosition position) {
    auto banner = std::make_shared<BannerView>(weak_from_this(), unitId, size, position);
    // The strip starts empty; UpdateBanner builds it the first time the banner is both wanted and
    // loaded.
    banners_.push_back({banner, {}});
    return banner;
}

std::shared_ptr<InterstitialAd> LocalAdsClient::CreateInterstitial(const std::string& unitId) {
    return std::make_shared<InterstitialAd>(weak_from_this(), unitId);
}

std::shared_ptr<RewardedAd> LocalAdsClient::CreateRewarded(const std::string& unitId) {
    return std::make_shared<RewardedAd>(weak_from_this(), unitId);
}

void LocalAdsClient::Load(Ad& ad, const AdRequest&) {
    // A second request while one is pending is ignored, so it cannot queue another result. A
    // closed ad is in Shown and passes, which is how it gets loaded again.
    if (ad.GetState() == Ad::State::Loading || ad.GetState() == Ad::State::Showing) return;
    const AdUnitSettings& unit = world_.GetService<AdsService>().UnitSettings(ad.UnitId());
    ad.SetState(Ad::State::Loading);
    std::uniform_real_distribution<float> roll(0.0f, 1.0f);
    // Reachability is read when the load starts, as a real request would need the network then.
    const bool offline = !NetworkReachability::IsReachable();
    // The roll lies in [0, 1), so a fill rate of 1 fills and a rate of 0 does not; 0.25 fills
    // about one load in four. A forced failure draws no random number.
    const bool fills = outcome_ != Outcome::FailToLoad && roll(random_) < unit.fillRate;
    // The result is settled here and only revealed later: a load started at 10.0 s with a latency
    // of 0.5 s is due at 10.5 s.
    loads_.push_back({world_.GetTime().realTime + unit.loadSeconds, ad.weak_from_this(), fills, offline});
}

void LocalAdsClient::FinishLoad(const PendingLoad& load) {
    auto ad = load.ad.lock();
    // The ad may have been dropped, or have left Loading, while the load was pending; its result
    // is then discarded.
    if (!ad || ad->GetState() != Ad::State::Loading) return;
    const bool loaded = load.fills && !load.offline;
    AdError error;
    // Being offline outranks an unlucky roll, so a load with both reports the network error.
    if (load.offline) {
        error = {AdError::NetworkError, "no network connection"};
    } else if (!load.fills) {
        error = {AdError::NoFill, "no advertisement to show"};
    }
    ad->SetState(loaded ? Ad::State::Loaded : Ad::State::Failed);
    Post(*ad, loaded ? "loaded" : "failedToLoad", [this, loaded, error](Ad& sender) {
        if (!loaded) {
            sender.onAdFailedToLoad.Invoke(sender, error);
            return;
        }
        // A banner whose Show came before its load finished goes on screen here, ahead of the
        // game's loaded handlers.
        if (sender.GetKind() == Ad::Kind::Banner) UpdateBanner(static_cast<BannerView&>(sender));
        sender.onAdLoaded.Invoke(sender, {});
    });
}

void LocalAdsClient::Show(Ad& ad) {
    if (ad.GetKind() == Ad::Kind::Banner) {
        auto& banner = static_cast<BannerView&>(ad);
        banner.SetVisible(true);
        UpdateBanner(banner);
        return;
    }
    // Only one overlay can be open. An ad already on screen is in Showing, not Loaded, so showing
    // it again ends here as not ready.
    if (!ad.IsLoaded() || overlay_.Get() != nullptr || outcome_ == Outcome::FailToShow) {
        const AdError error = !ad.IsLoaded() ? AdError{AdError::NotReady, "the advertisement has not loaded"}
                              : outcome_ == Outcome::FailToShow
                                  ? AdError{AdError::Internal, "the advertisement could not be shown"}
                                  : AdError{AdError::Internal, "another advertisement is showing"};
        Post(ad, "failedToShow", [error](Ad& sender) { sender.onAdFailedToShow.Invoke(sender, error); });
        return;
    }
    ad.SetState(Ad::State::Showing);
    showing_ = ad.weak_from_this();
    // The countdown runs from this moment in real seconds.
    shownAt_ = world_.GetTime().realTime;
    rewardPaid_ = false;
    Post(ad, "opening", [](Ad& sender) { sender.onAdOpening.Invoke(sender, {}); });
    OpenOverlay(ad);  // after opening is posted: a reward due at once must follow it
}

void LocalAdsClient::OpenOverlay(Ad& ad) {
    SceneObject& root = world_.CreateObject("AdOverlay");
    // A scene load while the ad is open must not take the overlay away, since closing it is what
    // posts the closed event.
    root.SetSurvivesSceneLoad();
    root.AddComponent<Canvas>().sortOrder = kOverlayOrder;
    // Over everything, it takes the keys too: Enter or Escape closes it, nothing under it.
    auto& keys = root.AddComponent<UiNavigation>();
    SceneObject& panel = root.CreateChild("Panel");
    panel.AddComponent<UiRect>().Stretch();
    panel.AddComponent<UiImage>().color = Vec4(0.05f, 0.08f, 0.18f, 0.96f);  // takes every pointer under it
    AddText(panel, "Title", "Advertisement", 72.0f, Vec2(0.5f, 0.4f), Vec2(1400.0f, 120.0f), Vec2(0.0f));
    AddText(panel, "Unit", ad.UnitId(), 36.0f, Vec2(0.5f, 0.5f), Vec2(1400.0f, 60.0f), Vec2(0.0f));
    // Only a rewarded ad counts down; for an interstitial the reference stays empty.
    timer_ = ad.GetKind() == Ad::Kind::Rewarded
                 ? Ref<UiText>(&AddText(panel, "Timer", "", 44.0f, Vec2(0.5f, 0.6f), Vec2(1400.0f, 80.0f),
                                        Vec2(0.0f)))
                 : Ref<UiText>();
    SceneObject& close = root.CreateChild("Close");
    // Anchored to the top right corner and moved 32 units inwards on both axes.
    close.AddComponent<UiRect>().Place(Vec2(1.0f, 0.0f), Vec2(120.0f), Vec2(-32.0f, 32.0f));
    close.AddComponent<UiImage>().sprite = Sprite::Circle("AdClose", 120, Vec4(0.93f, 0.93f, 0.95f, 1.0f));
    close.GetComponent<UiImage>()->color = Vec4(1.0f);
    auto& closeButton = close.AddComponent<UiButton>();
    closeButton.onClick.Add([this] { CloseOverlay(); });
    keys.backButton = Ref<UiButton>(closeButton);
    UiText& cross = AddText(close, "Label", "X", 60.0f, Vec2(0.5f), Vec2(120.0f), Vec2(0.0f));
    cross.color = Vec4(0.05f, 0.08f, 0.18f, 1.0f);
    cross.outlineWidth = 0.0f;
    // Set before Tick, which may close the ad at once: with a watch time of 0 a CloseEarly run is
    // already due, and CloseOverlay does nothing while overlay_ is empty.
    overlay_ = &root;
    Tick();  // the timer's first text
}

// Returns true if an overlay was closed, false if none was open or a close is already under way.
bool LocalAdsClient::CloseOverlay() {
    SceneObject* overlay = overlay_.Get();
    if (overlay == nullptr || closing_) return false;
    // Keeps the nested Tick from calling back into this method.
    closing_ = true;
    Tick();  // a reward that fell due this frame is paid before the close
    closing_ = false;
    world_.Destroy(*overlay);
    overlay_ = Ref<SceneObject>();
    timer_ = Ref<UiText>();
    auto ad = showing_.lock();
    // Cleared before the ad is checked, so the next full-screen ad starts clean even if this one
    // was dropped.
    showing_.reset();
    if (!ad || ad->GetState() == Ad::State::Destroyed) return true;
    ad->SetState(Ad::State::Shown);
    Post(*ad, "closed", [](Ad& sender) { sender.onAdClosed.Invoke(sender, {}); });
    return true;
}

LocalAdsClient::Banner* LocalAdsClient::BannerOf(const Ad& ad) {
    for (Banner& banner : banners_) {
        if (banner.ad.lock().get() == &ad) return &banner;
    }
    return nullptr;
}

// Brings the strip in line with the banner's state; Show and a finished load both come here, in
// either order.
void LocalAdsClient::UpdateBanner(BannerView& banner) {
    Banner* entry = BannerOf(banner);
    if (entry == nullptr) return;
    // Showing counts too, because Hide leaves the state alone: a later Show finds the banner still
    // in Showing and brings the same strip back.
    const bool visible = banner.Visible() && (banner.IsLoaded() || banner.GetState() == Ad::State::Showing);
    SceneObject* strip = entry->strip.Get();
    if (visible && strip == nullptr) {
        SceneObject& root = world_.CreateObject("AdBanner");
        root.SetSurvivesSceneLoad();
        root.AddComponent<Canvas>().sortOrder = kBannerOrder;
        SceneObject& made = root.CreateChild("Strip");
        const bool top = banner.Position() == AdPosition::Top;
        // 320 x 50 dp at the reference canvas's density.
        made.AddComponent<UiRect>().Place(Vec2(0.5f, top ? 0.0f : 1.0f), Vec2(640.0f, 100.0f));
        made.AddComponent<UiImage>().color = Vec4(0.96f, 0.96f, 0.9f, 1.0f);
        // The button holds the banner weakly; a strong reference would keep a dropped banner
        // alive, and Tick would not sweep its strip away.
        made.AddComponent<UiButton>().onClick.Add([this, weak = banner.weak_from_this()] {
            if (auto tapped = weak.lock())
                Post(*tapped, "opening", [](Ad& sender) { sender.onAdOpening.Invoke(sender, {}); });
        });
        UiText& label =
            AddText(made, "Label", "Advertisement", 40.0f, Vec2(0.5f), Vec2(640.0f, 100.0f), Vec2(0.0f));
        label.color = Vec4(0.1f, 0.1f, 0.15f, 1.0f);
        label.outlineWidth = 0.0f;
        entry->strip = &made;
        strip = &made;
    }
    // Only the root is switched on or off, so a strip once built is reused.
    if (strip != nullptr) strip->Root().SetActive(visible);
    if (visible) banner.SetState(Ad::State::Showing);
}

void LocalAdsClient::Hide(BannerView& banner) {
    banner.SetVisible(false);
    if (Banner* entry = BannerOf(banner)) {
        if (SceneObject* strip = entry->strip.Get()) strip->Root().SetActive(false);
    }
}

void LocalAdsClient::Destroy(Ad& ad) {
    // A pending load must not report on a destroyed ad.
    std::erase_if(loads_, [&](const PendingLoad& load) { return load.ad.lock().get() == &ad; });
    if (showing_.lock().get() == &ad) {
        // Taken down directly, not through CloseOverlay, so no closed event or late reward is
        // posted.
        if (SceneObject* overlay = overlay_.Get()) world_.Destroy(*overlay);
        overlay_ = Ref<SceneObject>();
        timer_ = Ref<UiText>();
        showing_.reset();
    }
    if (Banner* entry = BannerOf(ad)) {
        if (SceneObject* strip = entry->strip.Get()) world_.Destroy(strip->Root());
        // A reset weak reference counts as expired, so the sweep below removes this entry although
        // the caller still holds the handle.
        entry->ad.reset();
    }
    std::erase_if(banners_, [](const Banner& banner) { return banner.ad.expired(); });
}

// Besides the frame's call, OpenOverlay and CloseOverlay run this too, so it must bear running
// several times in one frame.
void LocalAdsClient::Tick() {
    const double now = world_.GetTime().realTime;
    // Loads finish in the order they are due.
    std::vector<PendingLoad> due;
    std::erase_if(loads_, [&](const PendingLoad& load) {
        // The small tolerance lets a load whose due time is off by rounding finish this frame and
        // not the next.
        if (load.due > now + 1e-9) return false;
        due.push_back(load);
        return true;
    });
    for (const PendingLoad& load : due) FinishLoad(load);
    std::erase_if(banners_, [](const Banner& banner) {
        if (!banner.ad.expired()) return false;
        // A banner dropped without Destroy still leaves the screen.
        if (SceneObject* strip = banner.strip.Get()) strip->GetWorld().Destroy(strip->Root());
        return true;
    });

    auto ad = showing_.lock();
    if (!ad) return;
    const AdUnitSettings& unit = Service().UnitSettings(ad->UnitId());
    const double left = unit.watchSeconds - (now - shownAt_);
    // The simulated viewer of CloseEarly leaves halfway; that of RewardThenClose once paid.
    const bool isRewarded = ad->GetKind() == Ad::Kind::Rewarded;
    // With a watch time of 3 s this closes from 1.5 s on, before a reward falls due; interstitials
    // close the same way.
    if (!closing_ && outcome_ == Outcome::CloseEarly && now - shownAt_ >= unit.watchSeconds * 0.5) {
        CloseOverlay();
        return;
    }
    // An interstitial has no reward to wait for, so it closes when the watch time is up; a
    // rewarded ad closes at the end of this method.
    if (!closing_ && outcome_ == Outcome::RewardThenClose && !isRewarded && left <= 0.0) {
        CloseOverlay();
        return;
    }
    if (!isRewarded) return;
    if (UiText* timer = timer_.Get()) {
        // Rounded up, so 2.6 s left reads "Reward in 3" and the count does not show 0 before the
        // reward is due.
        timer->text =
            left > 0.0 ? "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) : "Reward earned";
    }
    if (left > 0.0 || rewardPaid_) return;
    // Set before the close below, whose nested Tick would otherwise pay again.
    rewardPaid_ = true;
    const AdReward reward{unit.rewardType, unit.rewardAmount};
    Post(*ad, "earnedReward", [reward](Ad& sender) { sender.onUserEarnedReward.Invoke(sender, reward); });
    if (!closing_ && outcome_ == Outcome::RewardThenClose) CloseOverlay();
}

// Matches exactly, case included: "closeEarly" is known, "CloseEarly" is not. An unknown or empty
// name gives nullopt, not a default, so the caller can tell it apart from "player".
std::optional<LocalAdsClient::Outcome> LocalAdsClient::ParseOutcome(std::string_view name) {
    if (name == "player") return Outcome::Player;
    if (name == "rewardThenClose") return Outcome::RewardThenClose;
    if (name == "closeEarly") return Outcome::CloseEarly;
    if (name == "failToLoad") return Outcome::FailToLoad;
    if (name == "failToShow") return Outcome::FailToShow;
    return std::nullopt;
}

}  // namespace engine
