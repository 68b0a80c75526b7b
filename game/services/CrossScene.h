#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/data/LevelConfigProperties.h"
#include "game/data/LevelData.h"
#include "game/data/LevelProperties.h"
#include "game/data/Levels.h"

namespace engine {
template <class C>
class FieldBuilder;
}

namespace game {

class LevelCatalogue;

// The state that outlives scene changes: the level catalogue, the level chosen for the next
// battle, the ads manager beside it and the banner flag. One per run: the first one created
// becomes the instance and its object survives every scene load; a later one destroys its own
// object (and whatever sits on it) when it is created.
//
// Content field: "catalogue", the path of the level catalogue file, relative to the folder of
// the content file that holds the component (see LevelCatalogue). Scene code may instead set
// levelConfig and levelData directly before the object is created.
class CrossScene : public engine::BehaviourOf<CrossScene> {
public:
    // The live cross-scene state, or nullptr.
    static CrossScene* Instance() { return _instance.Get(); }

    // The playable levels of the catalogue.
    std::shared_ptr<const Levels> levelConfig;
    // The selected level's entry (points into levelConfig); nullptr until a level is selected.
    const LevelConfigProperties* configProperties = nullptr;
    // The environment layouts of the catalogue.
    std::shared_ptr<const LevelData> levelData;
    // The selected level's layout (points into levelData); nullptr until a level is selected.
    const LevelProperties* levelProperties = nullptr;
    // True when the selected level is the last entry of levelConfig->levels.
    bool isLastLevel = false;
    // 0-based index of the selected level.
    std::int32_t currentLevelIndex = 0;
    // The component registered as "AdsManager" on the same object; taken at Start.
    engine::Ref<engine::Component> adsManager;
    // While false, a banner that finishes loading is not shown.
    bool canShowBanner = false;
    // Entries of levelConfig->levels; set at Start, 0 before.
    std::int32_t levelCount = 0;

    // The ads manager as its own type (nullptr when there is none or it is of another type).
    template <class T>
    T* AdsManagerAs() const {
        return dynamic_cast<T*>(adsManager.Get());
    }

    // Selects level `levelIndex` for the next battle, in this order: currentLevelIndex, the
    // entry, its layout, isLastLevel. An index outside the catalogue, or an entry whose
    // levelIndexEnv is outside the layouts, throws std::out_of_range and leaves the selection
    // half-made (currentLevelIndex already holds the new index). Works before Start.
    void setLevelWillLoad(std::int32_t levelIndex);

    // Takes both records of a catalogue.
    void UseCatalogue(const LevelCatalogue& catalogue);

    static void DeclareFields(engine::FieldBuilder<CrossScene>& fields);

protected:
    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;

private:
    static engine::Ref<CrossScene> _instance;
};

}  // namespace game
