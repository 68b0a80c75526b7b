#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// The sharing and rating links of a screen that carries their buttons (the level menu, a shop
// panel): each operation calls Constants' link of the same name. The screen declares them as
// named operations (AddLinkOperations), and its buttons call them through ButtonAction.
class LinkOperations {
public:
    void reTweet();
    void FBShare();
    void FBMessengerShare();
    void rateGame();

protected:
    LinkOperations() = default;
    ~LinkOperations() = default;
};

// Lists the four link operations among a screen's named operations.
template <class Screen>
void AddLinkOperations(engine::OperationList::Builder<Screen>& ops) {
    ops.Add("reTweet", &Screen::reTweet)
        .Add("FBShare", &Screen::FBShare)
        .Add("FBMessengerShare", &Screen::FBMessengerShare)
        .Add("rateGame", &Screen::rateGame);
}

}  // namespace game
