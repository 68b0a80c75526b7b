/*
 * Queues advertisement callbacks from any thread and runs them on the thread that built the
 * service. In each input phase Step lets the client tick first and then dispatches, so an event
 * posted by that tick arrives in the same frame.
 */
#include "engine/ads/AdsService.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/ads/LocalAdsClient.h"
#include "engine/core/Report.h"
#include "engine/core/World.h"

namespace engine {

AdsService::AdsService(World& world) : world_(world), mainThread_(std::this_thread::get_id()) {
    world.GetService<Report>().SetSection("ads", [this] {
        nlohmann::json entries = nlohmann::json::array();
        for (const Entry& entry : log_) {
            // Times are rounded to microseconds: 1.23456789 is reported as 1.234568.
            entries.push_back(
                {{"t", std::round(entry.time * 1e6) / 1e6}, {"unit", entry.unitId}, {"event", entry.event}});
        }
        return entries;
    });
}

AdsService::~AdsService() = default;

AdsClient& AdsService::Client() {
    if (!client_) client_ = std::make_shared<LocalAdsClient>(world_);
    return *client_;
}

void AdsService::SetClient(std::shared_ptr<AdsClient> client) {
    // Handles hold their client weakly, so those of a replaced client go quiet once nothing else
    // owns it. After a null, the next Client() call makes a local one.
    client_ = std::move(client);
}

void AdsService::Post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(work));
}

void AdsService::Dispatch() {
    if (std::this_thread::get_id() != mainThread_)
        throw std::logic_error("advertisement events must be handed out on the main thread");
    // Work posted while this runs waits for the next dispatch, so a handler that loads again
    // cannot loop within one frame.
    std::vector<std::function<void()>> work;
    {
        // The lock covers only the swap, since a handler that posts would otherwise deadlock on
        // the mutex.
        std::lock_guard lock(mutex_);
        work.swap(posted_);
    }
    for (auto& item : work) item();
}

void AdsService::Record(const std::string& unitId, const std::string& event) {
    log_.push_back({world_.GetTime().realTime, unitId, event});
}

void AdsService::Step(FramePhase phase) {
    if (phase != FramePhase::Input) return;
    // Step does not create a client, so a game that never asks for one has nothing to tick.
    if (client_) client_->Tick();
    Dispatch();
}

const AdUnitSettings& AdsService::UnitSettings(const std::string& unitId) const {
    static const AdUnitSettings kDefault;
    auto found = units_.find(unitId);
    return found == units_.end() ? kDefault : found->second;
}

}  // namespace engine
