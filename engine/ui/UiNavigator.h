#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/ui/UiBox.h"
#include "engine/ui/UiNavigationInput.h"

namespace engine {

class InputSystem;
class UiButton;
class UiNavigation;
class UiSystem;
class World;

// The keyboard and pad focus of the UI. It acts on the topmost UiNavigation shown (none shown:
// it does nothing, so the keys stay the game's): the arrows, the d-pad and the stick move the
// focus to the nearest button in that direction on screen, Enter or the pad's south button
// clicks it, Escape or the east button clicks the screen's back button. The focus shows from the
// first key or pad command (which only shows it, on the screen's default button or the first in
// reading order) until the mouse moves or a pointer goes down. A screen that a panel covered gets
// its focus back when the panel goes. It lands only on buttons that
// take clicks and leaves one that stops taking them for the nearest that does. A new screen
// starts it again, the keys held when it came must be let go before they act on it, and for a
// moment after it came no press acts on it at all.
// Owned and stepped by the UiSystem in the input phase, after the pointers.
class UiNavigator {
public:
    explicit UiNavigator(World& world) : world_(world) {}

    UiNavigationInput input;  // the controls' dead zone and repeat
    // Real seconds after a screen comes in which presses and backs do nothing, so that a press
    // meant for what was there (a hammer blow as the revival offer opens) is not taken by it.
    double arrivalGuard = 0.3;

    void Register(UiNavigation& scope);
    void Unregister(UiNavigation& scope);

    // One input phase; pointerActivity: a pointer went down, moved or up this frame.
    void Step(UiSystem& ui, bool pointerActivity);
    // The button the focus shows on, or nullptr while it is hidden; settles a focus that a new
    // screen left waiting for its buttons (the drawing asks, once the frame's objects exist).
    UiButton* Focused(UiSystem& ui);
    // The same without settling: nullptr while the focus waits for a new screen's buttons.
    UiButton* Settled() const;
    // The screen the keys act on, or nullptr.
    UiNavigation* Active() const { return top_.Get(); }
    // Whether the keys are the UI's this frame: a screen asks for them, or one had them in this
    // frame's input phase (a press that closed it was its press). A game's own key shortcut
    // (a pause key) acts only when not, so that one press acts on the topmost screen only.
    bool HasKeys() const { return keysTaken_ || !scopes_.empty(); }

private:
    struct Covered {
        UiNavigation* scope;  // still shown, under the top one
        Ref<UiButton> focus;
        UiBox rect;
    };
    struct Candidate {
        UiButton* button;
        UiBox rect;  // screen pixels
    };
    std::vector<Candidate> Candidates(UiSystem& ui) const;
    static const Candidate* Find(const std::vector<Candidate>& candidates, const UiButton* button);
    static const Candidate* Nearest(const std::vector<Candidate>& candidates, Vec2 point);
    // The default button, or the first in reading order.
    const Candidate* First(const std::vector<Candidate>& candidates) const;
    UiNavigation* FindTop(UiSystem& ui) const;
    void Settle(UiSystem& ui);
    bool Holds(const UiButton& button) const;
    void Move(UiSystem& ui, UiNavCommand direction);
    void Run(UiSystem& ui, UiNavCommand command);

    World& world_;
    std::vector<UiNavigation*> scopes_;
    std::vector<Covered> covered_;
    bool scopesChanged_ = false;
    bool keysTaken_ = false;  // a screen had the keys in this frame's input phase
    Ref<UiNavigation> top_;
    bool visible_ = false;
    bool unsettled_ = false;  // shown, but the focus is still to be placed or replaced
    Ref<UiButton> focus_;
    UiBox focusRect_;  // where the focused button was last seen, screen pixels
    Vec2 mouse_{-1.0f};
    double arrivedAt_ = 0.0;  // real time the current screen came
    std::vector<UiNavCommand> commands_;
};

}  // namespace engine
