/*
 * Checks the player's input actions, their callbacks and the file that holds changed controls.
 * Tests press controls by path on the world's InputSystem and read the actions at once, without
 * stepping the world. The second fixture adds a bindings file in a temporary folder.
 * PlayerBindings is shared by the process: a change made through it reaches a PlayerInput that
 * already exists as well as the file, so the fixture sets the file on entry and lets go of it on
 * leaving.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "game/player/PlayerBindings.h"
#include "game/player/PlayerInput.h"

namespace game {
namespace {

class PlayerInputTest : public ::testing::Test {
protected:
    // Members are built in this order: input is fetched from world, and actions from playerInput,
    // so each has to stand after its source.
    engine::World world;
    engine::InputSystem& input = world.GetService<engine::InputSystem>();
    PlayerInput playerInput;
    PlayerInput::PlayerActionActions actions = playerInput.PlayerAction();

    void SetUp() override { playerInput.Enable(); }
    engine::Vec2 MoveAfter(std::initializer_list<const char*> keys) {
        // All keys are held together while the action is read, which is how diagonals are made,
        // and then released so that the next case starts from rest. An empty list reads the idle
        // value.
        for (const char* key : keys) input.Press(key);
        const engine::Vec2 value = actions.Move().ReadVector2();
        for (const char* key : keys) input.Release(key);
        return value;
    }
};

TEST_F(PlayerInputTest, TheAssetHoldsOneMapOfSixActionsAndTwentyBindings) {
    EXPECT_EQ(playerInput.asset().Name(), "PlayerInput");
    ASSERT_EQ(playerInput.asset().Maps().size(), 1u);
    EXPECT_TRUE(playerInput.controlSchemes().empty());
    const auto& map = actions.Get();
    EXPECT_EQ(map.Name(), "PlayerAction");
    std::vector<std::string> names;
    for (const auto& action : map.Actions()) names.push_back(action->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Move", "Fire", "Throw", "HitGround", "LightningAirAttack",
                                               "LightningAttack"}));
    EXPECT_EQ(map.Bindings().size(), 20u);
    EXPECT_EQ(actions.Move().Type(), engine::InputActionType::Value);
    EXPECT_EQ(actions.Move().ExpectedControlType(), "Vector2");
    for (engine::InputAction* action : playerInput.Actions()) EXPECT_TRUE(playerInput.Contains(*action));
}

TEST_F(PlayerInputTest, MoveReadsTheCompositesAndTheStick) {
    struct Case {
        std::initializer_list<const char*> keys;
        engine::Vec2 expected;
    };
    // One over the square root of two: two keys at right angles give a vector of length 1, since
    // 0.7071 squared twice adds up to 1, so diagonals are no faster than straight moves.
    const float d = 0.70710678f;
    const Case cases[] = {
        {{}, {0, 0}},
        {{"<Keyboard>/w"}, {0, 1}},
        {{"<Keyboard>/s"}, {0, -1}},
        {{"<Keyboard>/d"}, {1, 0}},
        {{"<Keyboard>/a"}, {-1, 0}},
        {{"<Keyboard>/upArrow"}, {0, 1}},
        {{"<Keyboard>/rightArrow"}, {1, 0}},
        {{"<Keyboard>/w", "<Keyboard>/d"}, {d, d}},
        {{"<Keyboard>/leftArrow", "<Keyboard>/downArrow"}, {-d, -d}},
    };
    for (const Case& c : cases) {
        const engine::Vec2 value = MoveAfter(c.keys);
        EXPECT_NEAR(value.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(value.y, c.expected.y, 1e-4f);
    }
    // A key would give a full 1. The bounds of 0.3 and 0.6 around the stick's 0.5 show that the
    // value is graded without fixing its exact scaling.
    input.SetValue("<Gamepad>/leftStick", {0.0f, 0.5f});
    EXPECT_GT(actions.Move().ReadVector2().y, 0.3f) << "the stick gives its analogue value";
    EXPECT_LT(actions.Move().ReadVector2().y, 0.6f);
}

TEST_F(PlayerInputTest, LightningAttackHasAKeyboardControlOnly) {
    const auto bindings = actions.LightningAttack().Bindings();
    // An assertion that ends the test, because the next line indexes the first element.
    ASSERT_EQ(bindings.size(), 1u);
    EXPECT_EQ(bindings[0]->path, "<Keyboard>/n");
    EXPECT_EQ(actions.Fire().Bindings().size(), 2u);
}

// Each counter adds up all three phases of its action, started, performed and canceled, so a full
// press and release counts 3.
struct Counting : PlayerInput::IPlayerActionActions {
    int move = 0, fire = 0, throwing = 0, ground = 0, air = 0, chain = 0;
    void OnMove(const engine::InputCallbackContext&) override { ++move; }
    void OnFire(const engine::InputCallbackContext&) override { ++fire; }
    void OnThrow(const engine::InputCallbackContext&) override { ++throwing; }
    void OnHitGround(const engine::InputCallbackContext&) override { ++ground; }
    void OnLightningAirAttack(const engine::InputCallbackContext&) override { ++air; }
    void OnLightningAttack(const engine::InputCallbackContext&) override { ++chain; }
};

TEST_F(PlayerInputTest, SetCallbacksTwiceRegistersOnceAndNoneRegistersNothing) {
    Counting callbacks;
    actions.SetCallbacks(&callbacks);
    actions.SetCallbacks(&callbacks);
    input.Press("<Keyboard>/enter");    // started and performed
    input.Release("<Keyboard>/enter");  // canceled
    // Registered twice, the same object would have counted 6.
    EXPECT_EQ(callbacks.fire, 3);
    input.Press("<Keyboard>/v");
    // The key is still down: started and performed have come, canceled has not.
    EXPECT_EQ(callbacks.air, 2);
    input.Release("<Keyboard>/v");
    actions.SetCallbacks(nullptr);
    input.Press("<Keyboard>/enter");
    input.Release("<Keyboard>/enter");
    EXPECT_EQ(callbacks.fire, 3);
    // The counters staying at 3 shows that the object is no longer called; the empty lists show
    // that its handlers were really removed.
    EXPECT_EQ(
        actions.Fire().started.Count() + actions.Fire().performed.Count() + actions.Fire().canceled.Count(),
        0u);
}

TEST_F(PlayerInputTest, ADisabledMapReportsNothing) {
    Counting callbacks;
    actions.SetCallbacks(&callbacks);
    // The callbacks stay registered, so the silence that follows comes from the disabled map
    // alone.
    playerInput.Disable();
    EXPECT_FALSE(actions.enabled());
    input.Press("<Keyboard>/space");
    EXPECT_EQ(callbacks.throwing, 0);
    EXPECT_EQ(actions.Move().ReadVector2(), engine::Vec2(0.0f));
}

// The player's bindings file, in a folder of the test's own.
class PlayerBindingsTest : public PlayerInputTest {
protected:
    // folder and file have initialisers of their own, so both are ready before this body runs.
    PlayerBindingsTest() {
        std::filesystem::create_directories(folder);
        PlayerBindings::SetFile(file);
    }
    ~PlayerBindingsTest() override {
        // The shared bindings let go of the file before its folder is deleted, so later tests do
        // not work with a path that is gone.
        PlayerBindings::SetFile({});
        std::filesystem::remove_all(folder);
    }
    bool Throws(const char* key) {
        input.Press(key);
        // Read while the key is down, as IsPressed would be false again after the release.
        const bool pressed = actions.Throw().IsPressed();
        input.Release(key);
        return pressed;
    }
    std::string Text(const std::filesystem::path& path) const {
        std::ifstream in(path);
        // Stream buffer iterators copy every character, white space included, so texts can be
        // compared exactly. A file that cannot be opened gives an empty string.
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // The process id keeps test processes running at the same time out of each other's folders.
    // file is built from folder and must stay declared after it.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kelm-player-bindings-" + std::to_string(::getpid()));
    std::filesystem::path file = folder / "bindings.json";
};

TEST_F(PlayerBindingsTest, AChangeReachesTheHeroAliveAndTheFileAndDefaultsComeBack) {
    engine::InputBindingOverrides throwOnT;
    throwOnT.paths["Throw"][engine::InputDeviceKind::Keyboard] = "<Keyboard>/t";
    std::string error;
    ASSERT_TRUE(PlayerBindings::Set(throwOnT, error)) << error;
    // playerInput was made and enabled before the change, so this shows that a living object takes
    // it over.
    EXPECT_TRUE(Throws("<Keyboard>/t"));
    EXPECT_FALSE(Throws("<Keyboard>/space"));
    EXPECT_EQ(engine::InputBindingOverrides::Load(file), throwOnT);

    engine::InputBindingOverrides taken = throwOnT;
    // Throw already sits on this key, so the whole set is refused: the error names both actions
    // and the current bindings stay as they were.
    taken.paths["Fire"][engine::InputDeviceKind::Keyboard] = "<Keyboard>/t";
    EXPECT_FALSE(PlayerBindings::Set(taken, error));
    EXPECT_EQ(error, "Fire and Throw would both be <Keyboard>/t");
    EXPECT_EQ(PlayerBindings::Current(), throwOnT);

    // An empty set of overrides means the defaults, so space throws again and t does not.
    ASSERT_TRUE(PlayerBindings::Set({}, error)) << error;
    EXPECT_TRUE(Throws("<Keyboard>/space"));
    EXPECT_FALSE(Throws("<Keyboard>/t"));
}

TEST_F(PlayerBindingsTest, ABrokenFileGivesTheDefaultsAndIsKeptWhenAControlChanges) {
    // JSON cut off in the middle, so it cannot be parsed.
    const std::string broken = "{\"bindings\": {\"Throw\": ";
    std::ofstream(file) << broken;
    PlayerBindings::Reset();
    EXPECT_EQ(PlayerBindings::Current(), engine::InputBindingOverrides{});
    // rfind with position 0 can match just at the start, so this checks that the message begins
    // with the file's path.
    EXPECT_EQ(PlayerBindings::FileError().rfind(file.string(), 0), 0u) << PlayerBindings::FileError();
    EXPECT_EQ(Text(file), broken) << "read, never rewritten";
    PlayerInput fresh;
    fresh.Enable();
    input.Press("<Keyboard>/space");
    EXPECT_TRUE(fresh.PlayerAction().Throw().IsPressed());
    input.Release("<Keyboard>/space");

    std::string error;
    // Even a change back to the defaults writes the file. The unreadable text is first kept beside
    // it under the added ending .broken, and the error is cleared.
    ASSERT_TRUE(PlayerBindings::Set({}, error)) << error;
    EXPECT_EQ(Text(file.string() + ".broken"), broken);
    EXPECT_TRUE(PlayerBindings::FileError().empty());
}

}  // namespace
}  // namespace game
