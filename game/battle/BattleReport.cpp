/*
 * Registers two report callbacks, one for the hero and one for the battle, each building a JSON
 * object from the controller's fields and its player. Neither captures anything: each call looks
 * up the live GameControl again, so no pointer to an earlier battle is kept. With no controller,
 * each gives back an empty object.
 */
#include "game/battle/BattleReport.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Report.h"
#include "engine/core/World.h"
#include "game/battle/GameControl.h"
#include "game/data/LevelConfigProperties.h"
#include "game/player/PlayerController.h"

namespace game {

void AddBattleReportSections(engine::World& world) {
    auto& report = world.GetService<engine::Report>();
    report.SetSection("hero", [] {
        nlohmann::json hero = nlohmann::json::object();
        GameControl* control = GameControl::Instance();
        PlayerController* player = control == nullptr ? nullptr : control->player.Get();
        if (player == nullptr) return hero;
        const engine::Transform& transform = player->GetTransform();
        const engine::Vec3 at = transform.Position();
        // A braced list of numbers becomes a JSON array, so the position reads as [x, y, z].
        hero["position"] = {at.x, at.y, at.z};
        hero["yaw"] = transform.EulerAngles().y;
        hero["health"] = player->health;
        hero["coins"] = player->coins;
        hero["dead"] = player->dead;
        hero["hammerSpinning"] = player->hammerSpinning;
        hero["hammerAtRest"] = player->HammerAtRest();
        if (const engine::Animator* animator = player->animator.Get(); animator && animator->Controller()) {
            const engine::AnimatorStateInfo state = animator->CurrentState();
            hero["state"] = std::string(state.name);
            hero["tag"] = std::string(state.tag);
        }
        return hero;
    });
    report.SetSection("battle", [] {
        nlohmann::json battle = nlohmann::json::object();
        GameControl* control = GameControl::Instance();
        if (control == nullptr) return battle;
        // -1 stands for a controller that has not yet taken its level configuration in Start.
        battle["level"] = control->configProperties == nullptr ? -1 : control->configProperties->levelIndex;
        int shown = 0;
        for (const GameControl::GamePiece& piece : control->pieces) {
            // The reference is tested first, so a piece that no longer exists counts as not shown.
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
        for (const GameControl::EndCall& end : control->ends) {
            // Times are rounded to six decimals, so 12.34567891 is written as 12.345679.
            ends.push_back({{"t", std::round(end.t * 1e6) / 1e6}, {"what", end.what}});
            // These texts must match the ones GameControl passes to RecordEnd. "ShowShopUI" and
            // "ShowRevivalUI" leave the outcome as it is; a loss, a revival and a win in that
            // order give "won".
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
