/*
 * Forwards each link operation to the Constants function of the same name and keeps no state of
 * its own.
 */
#include "game/frontend/LinkOperations.h"

#include "game/data/Constants.h"

namespace game {

void LinkOperations::reTweet() {
    Constants::reTweet();
}
void LinkOperations::FBShare() {
    Constants::FBShare();
}
void LinkOperations::FBMessengerShare() {
    Constants::FBMessengerShare();
}
void LinkOperations::rateGame() {
    Constants::rateGame();
}

}  // namespace game
