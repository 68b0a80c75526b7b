/*
 * Forwards four link operations to Constants and attaches them to buttons. BindLinkButtons pairs
 * each button with a member function pointer, so a click runs that operation on the screen passed
 * in.
 */
#include "game/frontend/LinkButtons.h"

#include "engine/ui/UiButton.h"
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

void BindLinkButtons(LinkOperations& screen, const LinkButtons& buttons) {
    // An absent button is skipped. The click handler copies link, which ends with this call, but
    // refers to the screen itself.
    const auto bind = [&screen](const engine::Ref<engine::UiButton>& button, void (LinkOperations::*link)()) {
        if (engine::UiButton* element = button.Get())
            element->onClick.Add([&screen, link] { (screen.*link)(); });
    };
    bind(buttons.reTweet, &LinkOperations::reTweet);
    bind(buttons.share, &LinkOperations::FBShare);
    bind(buttons.messenger, &LinkOperations::FBMessengerShare);
    bind(buttons.rate, &LinkOperations::rateGame);
}

}  // namespace game
