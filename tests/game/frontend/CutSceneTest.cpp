#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimationController.h"
#include "engine/anim/Animator.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/UiText.h"
#include "game/battle/GameControl.h"
#include "game/check/AnimatorCheck.h"
#include "game/content/HeroTemplate.h"
#include "game/data/SaveFile.h"
#include "game/frontend/FirstLoad.h"
#include "game/frontend/NextScene.h"
#include "game/frontend/PlayerCutScene.h"
#include "game/player/PlayerController.h"
#include "game/services/CrossScene.h"
#include "tests/game/frontend/FlowFixture.h"

namespace game {
namespace {

// The closing cut scene (assets/scenes/CutScene.json) as it opens after the last level is won.
class CutSceneTest : public test::FlowFixture {
protected:
    void SetUp() override {
        Unlock(LevelCount(), true);
        Open("CutScene");
        ASSERT_EQ(world.CurrentScene(), "CutScene");
        hero = world.Find("Hero");
        ASSERT_NE(hero, nullptr);
        cut = hero->GetComponent<PlayerCutScene>();
        ASSERT_NE(cut, nullptr);
    }

    // The bolts are separate root objects and not children of the hero, so they are counted by
    // name among the roots. Each comparison adds 0 or 1.
    int RingBolts() const {
        int bolts = 0;
        for (const engine::SceneObject* root : world.Roots()) bolts += root->Name() == "LightningRingBolt";
        return bolts;
    }

    engine::SceneObject* hero = nullptr;
    PlayerCutScene* cut = nullptr;
};

TEST_F(CutSceneTest, TheStageHeroIsTheBattleHerosFigureWithNothingOfTheBattle) {
    EXPECT_TRUE(hero->GetComponentsInChildren<PlayerController>(true).empty());
    EXPECT_TRUE(hero->GetComponentsInChildren<engine::CharacterMover>(true).empty());
    for (const engine::Collider* collider : hero->GetComponentsInChildren<engine::Collider>(true))
        EXPECT_FALSE(collider->Enabled()) << collider->Owner().Name();
    // Nothing looks for a hero here: the bot's player waits, no battle part finds one.
    EXPECT_EQ(world.FindWithTag("Player"), nullptr);

    // The same body as the battle's hero, part for part.
    const auto parts = [](engine::SceneObject& root) {
        std::vector<std::string> names;
        for (const engine::MeshRenderer* part : root.GetComponentsInChildren<engine::MeshRenderer>(true))
            names.push_back(part->Owner().Name());
        return names;
    };
    engine::SceneObject* stageBody = hero->FindChild("Hips");
    engine::SceneObject* battleBody = world.Templates().Get(kHeroTemplate).FindChild("Hips");
    ASSERT_NE(stageBody, nullptr);
    ASSERT_NE(battleBody, nullptr);
    // The lists are equal only if both bodies have the same parts in the same order, so an extra,
    // missing or moved part fails here.
    EXPECT_EQ(parts(*stageBody), parts(*battleBody));
}

TEST_F(CutSceneTest, EveryReferenceOfTheCutScenePointsWhereItShould) {
    ASSERT_NE(cut->propToSpin.Get(), nullptr);
    EXPECT_EQ(cut->propToSpin->Owner().Name(), "Hammer");
    EXPECT_EQ(cut->propToSpin->Parent(), cut->hand.Get()) << "the hammer starts in the hand";
    EXPECT_TRUE(cut->propToSpin->IsChildOf(hero->GetTransform()));
    EXPECT_EQ(cut->characterRoot.Get(), &hero->GetTransform());
    ASSERT_NE(cut->target.Get(), nullptr);
    ASSERT_NE(cut->target_0.Get(), nullptr);
    // The mark stands 8 to 10 m in front of the hero, where the root bolt strikes too.
    const engine::Vec3 toMark = cut->target->Position() - hero->GetTransform().Position();
    const float ahead = glm::dot(toMark, hero->GetTransform().Forward());
    EXPECT_GE(ahead, 8.0f);
    EXPECT_LE(ahead, 10.0f);
    // Compares x and z only, so the two marks may differ in height but must lie less than 1 m
    // apart on the ground.
    EXPECT_LT(glm::distance(engine::Vec2(cut->target->Position().x, cut->target->Position().z),
                            engine::Vec2(cut->target_0->Position().x, cut->target_0->Position().z)),
              1.0f);
    ASSERT_NE(cut->psLightning.Get(), nullptr);
    EXPECT_TRUE(cut->psLightning->Owner().GetTransform().IsChildOf(hero->GetTransform()));
    EXPECT_EQ(cut->audioSource.Get(), hero->GetComponent<engine::SoundPlayer>());
    // The loop goes over pointers to the clip fields, which avoids copying the clips' handles into
    // the list.
    for (const auto* clip : {&cut->sfxLightning, &cut->sfxSpin, &cut->sfxHit}) EXPECT_NE(*clip, nullptr);
    // These two must be the stored templates themselves and not objects of the scene, because the
    // sequence makes its bolts from them.
    EXPECT_EQ(cut->psLightningDefault.Get(), world.Templates().Find("LightningRingBolt"));
    EXPECT_EQ(cut->psLightningRoot.Get(), world.Templates().Find("LightningRoot"));
    ASSERT_NE(cut->txtLoading.Get(), nullptr);
    // The text and the hand-over object start inactive. Switching them on is a step of the
    // sequence, and if they were active from the start the scene could move on too early.
    EXPECT_FALSE(cut->txtLoading->Owner().ActiveSelf());
    ASSERT_NE(cut->nextScene.Get(), nullptr);
    EXPECT_FALSE(cut->nextScene->Owner().ActiveSelf());
    const auto* handOver = cut->nextScene->Owner().GetComponent<NextScene>();
    ASSERT_NE(handOver, nullptr);
    ASSERT_NE(handOver->loading.Get(), nullptr);
    EXPECT_NE(handOver->loading->progressBar.Get(), nullptr);
    EXPECT_EQ(cut->anim.Get(), hero->GetComponent<engine::Animator>());
}

// The content checker looks at the animators of templates; the stage hero is a scene object.
TEST_F(CutSceneTest, TheClipsMoveOnlyPartsTheHeroHasAndCallOnlyItsOperations) {
    std::vector<std::string> breaches;
    CheckAnimators({hero}, breaches);
    EXPECT_TRUE(breaches.empty()) << ::testing::PrintToString(breaches);
    const engine::AnimationController& controller = *hero->GetComponent<engine::Animator>()->Controller();
    for (const char* state : {"Idle", "Lightning", "Throw"})
        EXPECT_GE(controller.FindState(state), 0) << state;
}

TEST_F(CutSceneTest, TheLightningTheThrowAndTheStrikeComeInTurnAndTheMenuFollows) {
    // Each of these is set once, in the first frame where its event is seen, so it holds a time
    // accurate to one frame. An event that never comes leaves its value empty, and the combined
    // check after the loop names it.
    std::optional<double> aura, ring, loadingText, released, menu;
    double nearest = 1e9;  // the hammer's closest approach to the mark
    engine::Transform* hammer = cut->propToSpin.Get();
    engine::ParticleSystem* auraEffect = cut->psLightning.Get();
    const engine::Vec3 mark = cut->target->Position();
    const engine::Vec3 heroAt = hero->GetTransform().Position();
    // The limit of 6 s ends the loop if the sequence gets stuck, and the missing menu time then
    // fails the case.
    while (world.GetTime().gameTime < 6.0 && !menu) {
        world.Tick(kStep);
        const double now = world.GetTime().gameTime;
        // This has to come before the checks below. Once the menu has replaced the scene, the
        // hero, the hammer and the cut scene component are gone and their pointers must not be
        // used.
        if (world.CurrentScene() == "Menu") {
            menu = now;
            break;
        }
        if (!aura && auraEffect->IsPlaying()) aura = now;
        // The positions are checked in the one frame where all five bolts are first seen, so it
        // does not matter how long they stay afterwards.
        if (!ring && RingBolts() == 5) {
            ring = now;
            for (const engine::SceneObject* root : world.Roots()) {
                if (root->Name() != "LightningRingBolt") continue;
                const engine::Vec3 at = root->GetTransform().Position() - heroAt;
                // Only the ground distance counts, as the bolts may be at another height than the
                // hero's root. Each has to stand on a circle of 1.5 m around him.
                EXPECT_NEAR(glm::length(engine::Vec2(at.x, at.z)), 1.5f, 0.01f);
            }
        }
        if (!loadingText && cut->txtLoading->Owner().ActiveSelf()) loadingText = now;
        // While held, the hammer is a child of the hand. Its move to the hero's root is the sign
        // that the throw has begun.
        if (!released && hammer->Parent() == &hero->GetTransform()) released = now;
        // Distances are taken only from the release on. The smallest is kept because the hammer
        // may pass the mark between two frames, which the 0.3 m allowance below covers.
        if (released)
            nearest = std::min(nearest, static_cast<double>(glm::distance(hammer->Position(), mark)));
    }
    ASSERT_TRUE(aura && ring && loadingText && released && menu)
        << "aura " << aura.has_value() << ", ring " << ring.has_value() << ", text "
        << loadingText.has_value() << ", throw " << released.has_value() << ", menu " << menu.has_value();
    // "Lightning" at 1 s: the aura flares and the ring falls within the clip's first quarter second.
    EXPECT_GT(*aura, 1.0);
    EXPECT_LT(*aura, 1.3);
    // Both may be seen in the same frame, so equal times are accepted, but the ring must not come
    // before the aura.
    EXPECT_GE(*ring, *aura);
    EXPECT_LT(*ring, 1.3);
    // "Throw" at 3 s with the loading text; the arm lets go a moment later.
    EXPECT_NEAR(*loadingText, 3.0, 0.02);
    EXPECT_GT(*released, 3.0);
    EXPECT_LT(*released, 3.4);
    EXPECT_LT(nearest, 0.3) << "the hammer reaches the mark";
    // The strike hands over 0.15 s later, to the menu the cut scene's loader chose.
    EXPECT_GT(*menu, 3.5);
    EXPECT_LT(*menu, 4.5);
}

// A data folder that takes no writes (a folder stands where each save writes its file first,
// which stops a privileged user too): the game says progress is kept in memory, and the win of
// the last level and its coins must live on through the cut scene, whose loader opens the save
// data again, to the menu it hands over to.
class CutSceneUnsavedTest : public test::FlowFixture {};

TEST_F(CutSceneUnsavedTest, ProgressHeldInMemoryOutlivesTheCutSceneWhenTheSaveCannotBeWritten) {
    Unlock(LevelCount());  // on file: every level open, the last not won, no coins
    std::filesystem::path blocker = PlayerDatabase::FilePath();
    blocker += SaveFile::kTemporarySuffix;
    std::filesystem::create_directories(blocker / "x");

    world.LoadNow(FirstScene());
    CrossScene::Instance()->setLevelWillLoad(LevelCount() - 1);
    world.LoadNow("Level");
    world.Tick(kStep);
    GameControl* control = GameControl::Instance();
    ASSERT_NE(control, nullptr);
    ASSERT_NE(control->player.Get(), nullptr);
    control->player->coins = 40;
    ::testing::internal::CaptureStderr();
    control->WinTheGame();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("progress is kept in memory"), std::string::npos) << said;

    std::vector<std::string> scenes{"Level"};
    while (world.GetTime().gameTime < 20.0 && scenes.size() < 3) {
        world.Tick(kStep);
        if (world.CurrentScene() != scenes.back()) scenes.push_back(world.CurrentScene());
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"Level", "CutScene", "Menu"}));
    const PlayerData& data = save.Data();
    EXPECT_TRUE(data.win);
    EXPECT_EQ(data.coins, 40);
    EXPECT_EQ(data.levels.Count(), LevelCount());
}

}  // namespace
}  // namespace game
