#pragma once

#include "engine/core/Ref.h"

namespace engine {
class UiButton;
}  // namespace engine

namespace game {

// The sharing and rating links of a screen that carries their buttons (the level menu, a shop
// panel): each operation calls Constants' link of the same name.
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

// A screen's sharing and rating buttons; any of them may be left out.
struct LinkButtons {
    const engine::Ref<engine::UiButton>& reTweet;    // the repost link
    const engine::Ref<engine::UiButton>& share;      // the share dialog
    const engine::Ref<engine::UiButton>& messenger;  // the Messenger share
    const engine::Ref<engine::UiButton>& rate;       // the store page
};

// Binds each button to the screen's operation of its link, the one way both screens bind them.
// Call it once, when the screen starts; the buttons are the screen's own, so the screen outlives
// their clicks.
void BindLinkButtons(LinkOperations& screen, const LinkButtons& buttons);

}  // namespace game
