/*
 * Builds the report's view of a battle from the live GameControl. The section callback captures
 * nothing and looks the controller up each time it runs, so it reads the counters and end calls as
 * they stand then.
 */
#include "game/battle/BattleReport.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Report.h"
#include "engine/core/World.h"
#include "game/battle/GameControl.h"
#include "game/data/LevelConfigProperties.h"
#include "game/player/HeroReport.h"

namespace game {

void AddBattleReportSections(engine::World& world) {
    auto& report = world.GetService<engine::Report>();
    AddHeroReportSection(world);
    report.SetSection("battle", [] {
        nlohmann::json battle = nlohmann::json::object();
        GameControl* control = GameControl::Instance();
        // Without a controller the section is an empty object, not a set of zeros.
        if (control == nullptr) return battle;
        // -1 marks a controller that has no level yet, since Start fills configProperties.
        battle["level"] = control->configProperties == nullptr ? -1 : control->configProperties->levelIndex;
        int shown = 0;
        for (const GameControl::GamePiece& piece : control->pieces) {
            if (piece.piece && piece.piece->ActiveSelf()) ++shown;
        }
        battle["pieces"] = control->pieces.size();
        battle["piecesShown"] = shown;
        battle["spawnPoints"] = control->points.size();
        battle["enemiesGenerated"] = control->enemiesGenerated;
        battle["enemiesKilled"] = control->enemiesKilled;
        battle["isGenerating"] = control->isGenerating;
        nlohmann::json ends = nlohmann::json::array();
        // The last win, loss or revival decides; a revival puts the battle back on.
        nlohmann::json outcome = nullptr;
        // Loss, revival and win in that order give "won"; loss then revival gives null.
        // "ShowShopUI" and "ShowRevivalUI" are listed but leave the outcome alone.
        for (const GameControl::EndCall& end : control->ends) {
            // Rounds to microseconds: 12.34567891 becomes 12.345679.
            ends.push_back({{"t", std::round(end.t * 1e6) / 1e6}, {"what", end.what}});
            if (end.what == "WinTheGame") outcome = "won";
            if (end.what == "LoseTheGame") outcome = "lost";
            if (end.what == "Revival") outcome = nullptr;
        }
        battle["outcome"] = outcome;
        battle["ends"] = ends;
        return battle;
    });
}

}  // namespace game
