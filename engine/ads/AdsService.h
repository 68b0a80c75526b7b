#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/ads/AdUnitSettings.h"
#include "engine/core/Service.h"

namespace engine {

class AdsClient;
class World;

// Owns the advertising client of the run and brings its events to the main thread: a client
// posts work from any thread, and the input phase of each frame (which runs at a time scale
// of 0 too, so an ad can load behind a paused game) runs it in order. Reports "ads": every
// event delivered, with the real time, the unit and the event's name.
class AdsService : public Service {
public:
    explicit AdsService(World& world);
    ~AdsService() override;

    // A LocalAdsClient unless SetClient chose another.
    AdsClient& Client();
    void SetClient(std::shared_ptr<AdsClient> client);

    // How the local clients simulate each unit, by unit id: the game's own advertisement
    // settings set them; a unit nobody described has the defaults of AdUnitSettings.
    void SetUnitSettings(const std::string& unitId, AdUnitSettings settings) {
        units_[unitId] = std::move(settings);
    }
    const AdUnitSettings& UnitSettings(const std::string& unitId) const;

    // Safe from any thread.
    void Post(std::function<void()> work);
    // Runs the posted work now, on the main thread (the input phase does this every frame).
    void Dispatch();
    // Notes a delivered event for the report; clients call it as they deliver.
    void Record(const std::string& unitId, const std::string& event);
    struct Entry {
        double time;  // real seconds of the world
        std::string unitId;
        std::string event;
    };
    const std::vector<Entry>& Log() const { return log_; }

    void Step(FramePhase phase) override;

private:
    World& world_;
    std::shared_ptr<AdsClient> client_;
    std::mutex mutex_;
    std::vector<std::function<void()>> posted_;
    std::vector<Entry> log_;
    std::thread::id mainThread_;
    std::map<std::string, AdUnitSettings, std::less<>> units_;
};

}  // namespace engine
