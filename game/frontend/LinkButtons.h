#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/UiButton.h"

namespace game {

// The sharing and rating buttons a screen carries: the level menu's and a shop panel's. Any of
// them may be left out.
struct LinkButtons {
    const engine::Ref<engine::UiButton>& reTweet;    // the repost link
    const engine::Ref<engine::UiButton>& share;      // the share dialog
    const engine::Ref<engine::UiButton>& messenger;  // the Messenger share
    const engine::Ref<engine::UiButton>& rate;       // the store page
};

// Binds each button to the screen's operation of its link: reTweet, FBShare, FBMessengerShare
// and rateGame. Call it once, when the screen starts; the buttons are the screen's own, so the
// screen outlives their clicks.
template <class Screen>
void BindLinkButtons(Screen& screen, const LinkButtons& buttons) {
    const auto bind = [&screen](const engine::Ref<engine::UiButton>& button, void (Screen::*link)()) {
        if (engine::UiButton* element = button.Get())
            element->onClick.Add([&screen, link] { (screen.*link)(); });
    };
    bind(buttons.reTweet, &Screen::reTweet);
    bind(buttons.share, &Screen::FBShare);
    bind(buttons.messenger, &Screen::FBMessengerShare);
    bind(buttons.rate, &Screen::rateGame);
}

}  // namespace game
