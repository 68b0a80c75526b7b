#pragma once

namespace game {

// Gameplay values the whole game shares; fixed for the run.
struct Constants {
    static constexpr int coinsRevival = 75;    // coins of the first paid revival in a battle
    static constexpr int offsetRevival = 25;   // added to the price by each further coin revival
    static constexpr int damageLightning = 3;  // enemy health taken by one lightning hit
    static constexpr int damageHammer = 2;     // enemy health taken by the thrown hammer or the ground slam
};

}  // namespace game
