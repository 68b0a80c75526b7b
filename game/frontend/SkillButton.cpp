/*
 * Keeps a skill button's look in step with what the hero would accept. LateUpdate asks CanAct,
 * dims the image by the answer, writes the charge count and moves the rect through a dying shake.
 * The answer goes into couldAct_ last of all, and the handler that Listen puts on the hero's input
 * action reads only that stored value, so a press in the next frame is judged by the state the
 * button last showed. Nothing here starts or blocks a skill.
 */
#include "game/frontend/SkillButton.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/battle/GameControl.h"
#include "game/data/PlayerDatabase.h"
#include "game/player/PlayerController.h"

namespace game {

namespace {
// A string field that takes only the given words.
template <std::size_t N>
auto OneOf(std::string SkillButton::*member, const std::array<const char*, N>& words) {
    // The words are captured by copy, since the caller's array is a local of DeclareFields that
    // ends before the loader runs; the pointers in it name string literals, which last for the
    // whole run.
    return [member, words](SkillButton& self, const engine::Json& json, engine::LoadContext& context,
                           const std::string& path) {
        // The type test comes first, so get<std::string>() runs on strings only.
        if (json.is_string() && std::find_if(words.begin(), words.end(), [&](const char* word) {
                                    return json.get<std::string>() == word;
                                }) != words.end()) {
            self.*member = json.get<std::string>();
            return;
        }
        // A refused value leaves the member as it was; for an action the message reads: expected
        // one of "Throw" "HitGround" and so on.
        std::string expected = "expected one of";
        for (const char* word : words) expected += std::string(" \"") + word + "\"";
        context.Fail(path, expected);
    };
}
}  // namespace

void SkillButton::DeclareFields(engine::FieldBuilder<SkillButton>& f) {
    constexpr std::array<const char*, 4> kActions{"Throw", "HitGround", "LightningAttack",
                                                  "LightningAirAttack"};
    constexpr std::array<const char*, 3> kCharges{"", "lightning", "thunder"};
    f.Custom("action", OneOf(&SkillButton::action, kActions),
             [](const SkillButton& self) { return engine::Json(self.action); })
        .Custom("charge", OneOf(&SkillButton::charge, kCharges),
                [](const SkillButton& self) { return engine::Json(self.charge); })
        .Add("count", &SkillButton::count)
        .Add("image", &SkillButton::image)
        .Add("dimmedAlpha", &SkillButton::dimmedAlpha)
        .Add("shakeSeconds", &SkillButton::shakeSeconds)
        .Add("shakeDistance", &SkillButton::shakeDistance);
}

namespace {
PlayerController* BattleHero() {
    const GameControl* control = GameControl::Instance();
    return control == nullptr ? nullptr : control->player.Get();
}
}  // namespace

void SkillButton::Start() {
    // The colour and offset as content set them. LateUpdate starts from these each frame; dimming
    // the current colour instead would compound, 0.35 becoming 0.12 a frame later.
    if (const engine::UiImage* lit = image.Get()) litColour_ = lit->color;
    if (const auto* rect = Owner().GetComponent<engine::UiRect>()) restOffset_ = rect->offset;
    // Set before Listen subscribes, so a press ahead of the first LateUpdate meets a real answer
    // and not the default true.
    couldAct_ = CanAct();
    Listen();
}

// Anything but "thunder" reads the lightning stock, even a button that spends no charge, so
// callers test charge first. Without a database the stock counts as 0, which dims a charged skill.
int SkillButton::Charges() const {
    const PlayerDatabase* database = PlayerDatabase::instance();
    if (database == nullptr) return 0;
    return charge == "thunder" ? database->playerData.thunder : database->playerData.lightning;
}

bool SkillButton::CanAct() const {
    const PlayerController* hero = BattleHero();
    if (hero == nullptr || hero->dead || !hero->IsActiveAndEnabled()) return false;
    // The hero's own tests before it starts a skill: nothing while a swing, a slam or a skill plays.
    if (const engine::Animator* animator = hero->animator.Get();
        animator != nullptr && animator->Controller() != nullptr) {
        const auto& state = animator->CurrentState();
        if (state.IsTag("StandAttack") || state.IsTag("Skill")) return false;
    }
    // A hammer away from the hand cannot be thrown again until it is caught.
    if (action == "Throw" && hero->hammerSpinning) return false;
    return charge.empty() || Charges() > 0;
}

void SkillButton::Listen() {
    PlayerController* hero = BattleHero();
    // Runs every frame, so a hero already listened to returns here. While the input or the action
    // is missing, listening_ stays unset and the next frame tries again.
    if (hero == nullptr || !hero->playerInput.Get() || hero == listening_.Get()) return;
    engine::InputAction* pressed = hero->playerInput.Get()->asset().FindAction(action);
    if (pressed == nullptr) return;
    listening_ = engine::Ref<PlayerController>(*hero);
    // A press meets the hero as the last frame left it, before the hero acts on it.
    engine::Ref<SkillButton> self(this);
    // The handler is held by the hero's action, so it keeps a Ref that reads null once the button
    // is gone. A refused press during a shake starts the shake again at full length.
    pressed->performed.Add([self](const engine::InputCallbackContext&) {
        if (SkillButton* button = self.Get(); button != nullptr && !button->couldAct_)
            button->shakeLeft_ = button->shakeSeconds;
    });
}

void SkillButton::LateUpdate() {
    Listen();  // a hero that came after this button
    // After the hero's animation has stepped, so that the next frame's presses meet this answer.
    const bool can = CanAct();
    if (engine::UiText* text = count.Get(); text != nullptr && !charge.empty())
        text->text = std::to_string(std::max(Charges(), 0));
    if (engine::UiImage* button = image.Get()) {
        button->color = litColour_;
        if (!can) button->color.a *= dimmedAlpha;
    }
    if (auto* rect = Owner().GetComponent<engine::UiRect>()) {
        shakeLeft_ = std::max(0.0f, shakeLeft_ - static_cast<float>(GetWorld().GetTime().deltaTime));
        // Three quick swings that die away.
        const float done = shakeSeconds > 0.0f ? 1.0f - shakeLeft_ / shakeSeconds : 1.0f;
        // Six pi over the whole shake makes three full swings, and the last factor shrinks them to
        // nothing. With 0.3 s and 14 units, 0.025 s in: done is 1/12, the sine is 1, and the
        // button stands 12.8 units aside.
        const float swing =
            shakeLeft_ > 0.0f ? std::sin(done * 6.0f * 3.14159265f) * shakeDistance * (1.0f - done) : 0.0f;
        rect->offset = restOffset_ + engine::Vec2(swing, 0.0f);
    }
    couldAct_ = can;
}

}  // namespace game
