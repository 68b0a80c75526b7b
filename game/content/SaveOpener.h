#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// Opens the save as the first scene comes up (PlayerDatabase::create) and adds the "save" and
// "ledger" (the run's flows of coins) sections to the run's report. It is created before every
// other behaviour of its scene, so whatever reads the save, even in its OnCreate, finds it open.
// Content type "SaveOpener".
class SaveOpener : public engine::BehaviourOf<SaveOpener> {
public:
    int ExecutionOrder() const override { return -1000; }

protected:
    void OnCreate() override;
};

}  // namespace game
