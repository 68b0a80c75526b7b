/*
 * Checks a placed copy of the hero in two ways: as it is built, by its part references, colliders,
 * effects, animation states and clip tracks, and as it acts when the animator is given triggers, a
 * bool or a direct play. SetUp makes the hero afresh for each test and switches the
 * PlayerController off, so only the test asks for animations. Nothing a test asks for shows until
 * the world is ticked, so each request is followed by Step or by a loop of ticks. Cases in one
 * test share the hero and must leave it in Idle for the next.
 */
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimationController.h"
#include "engine/anim/Animator.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/player/PlayerController.h"
#include "tests/game/content/ContentFixture.h"

namespace game::test {
namespace {

class HeroTemplateTest : public ContentFixture {
protected:
    // A hero on the first meadow of a level, as the battle scene places it.
    void SetUp() override {
        // The piece's root is 6 m behind the hero, so the origin lies inside the meadow and not on
        // its edge.
        Spawn("Meadow", {0.0f, 0.0f, -6.0f});
        hero = &Spawn(kHeroTemplate);
        player = hero->GetComponent<PlayerController>();
        animator = hero->GetComponent<engine::Animator>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use both
        // pointers without checking them again.
        ASSERT_NE(player, nullptr);
        ASSERT_NE(animator, nullptr);
        // The controller only moves the hero; the clips are driven by hand here.
        player->SetEnabled(false);
        Step(kStep);
    }

    // True for parts below the hero's root only. Null and the root itself give false, so a
    // reference that was left on the template or set to the whole hero does not pass.
    bool InHero(const engine::Transform* transform) const {
        return transform != nullptr && transform->IsChildOf(hero->GetTransform()) &&
               transform != &hero->GetTransform();
    }

    // These three are borrowed from the world, which holds the hero, and are set again by SetUp
    // for each test.
    engine::SceneObject* hero = nullptr;
    PlayerController* player = nullptr;
    engine::Animator* animator = nullptr;
};

// Instantiating must turn each reference inside the template into one to the matching part of the
// copy. A reference still on the template would let one hero move or switch the parts of another
// object.
TEST_F(HeroTemplateTest, TheCopySetsEveryPartReferenceToItsOwnParts) {
    struct Case {
        const char* field;
        engine::Transform* target;
    };
    // Reduces any component to its transform so that one table holds them all. Null stays null, so
    // the loop can report the missing field by name.
    auto transformOf = [](auto* component) {
        return component == nullptr ? nullptr : &component->GetTransform();
    };
    const std::vector<Case> cases{
        {"psSlash", transformOf(player->psSlash.Get())},
        {"weaponCollider", transformOf(player->weaponCollider.Get())},
        {"weaponSphereCollider", transformOf(player->weaponSphereCollider.Get())},
        {"hitGroundCollider", transformOf(player->hitGroundCollider.Get())},
        {"psHit", transformOf(player->psHit.Get())},
        {"psHitGround", transformOf(player->psHitGround.Get())},
        {"propToSpin", player->propToSpin.Get()},
        {"hand", player->hand.Get()},
        {"target_0", player->target_0.Get()},
        {"linesRoot", player->linesRoot.Get()},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.target, nullptr) << c.field;
        EXPECT_TRUE(InHero(c.target)) << c.field << " points outside the hero's copy";
    }
    // Together with the next check this fixes the chain from hand to hammer to weapon volume, so
    // that the volume follows both the arm and the hammer's own spin.
    EXPECT_EQ(player->propToSpin->Parent(), player->hand.Get()) << "the hammer is a child of the hand";
    EXPECT_EQ(player->weaponCollider->GetTransform().Parent(), player->propToSpin.Get())
        << "the volume is on the hammer's head";
    // A mask, not the layer's number, so it compares with kEnemyMask and not with kEnemy.
    EXPECT_EQ(player->enemyLayer, layers::kEnemyMask);
    // Found by the controller when it is created.
    EXPECT_EQ(player->controller.Get(), hero->GetComponent<engine::CharacterMover>());
    EXPECT_EQ(player->animator.Get(), animator);
}

// The renderer draws the parts of one mesh as instances of one call.
TEST_F(HeroTemplateTest, TheBodysPartsShareAFewUnitMeshes) {
    // Collects mesh addresses, so two equal boxes made separately count as two. Sharing the same
    // object is what is asked for here, not the same shape.
    std::set<const engine::Mesh*> meshes;
    std::size_t parts = 0;
    for (const engine::MeshRenderer* part : hero->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        meshes.insert(part->mesh.get());
        ++parts;
    }
    EXPECT_GT(parts, 40u);
    EXPECT_LE(meshes.size(), 4u) << "a box, a cylinder, a cone and a sphere";
}

TEST_F(HeroTemplateTest, TheBodyStandsOnItsFeetAndTheVolumesWaitSwitchedOff) {
    EXPECT_EQ(hero->Tag(), "Player");
    EXPECT_EQ(hero->Layer(), layers::kPlayer);
    const auto* mover = hero->GetComponent<engine::CharacterMover>();
    ASSERT_NE(mover, nullptr);
    // The capsule's centre must be half its height above the origin: a height of 1.8 needs a
    // centre at 0.9.
    EXPECT_NEAR(mover->center.y - 0.5f * mover->height, 0.0f, 1e-4f) << "the capsule's foot is the origin";

    struct Volume {
        const char* name;
        engine::Collider* collider;
        const char* tag;
    };
    // The volumes start disabled because the attack clips switch them on for part of a swing. One
    // left on would already be live while the hero stands idle.
    for (const Volume& v :
         {Volume{"weaponCollider", player->weaponCollider.Get(), "PlayerWeapon"},
          Volume{"weaponSphereCollider", player->weaponSphereCollider.Get(), "PlayerWeapon"},
          Volume{"hitGroundCollider", player->hitGroundCollider.Get(), "HitGroundWeapon"}}) {
        EXPECT_TRUE(v.collider->isTrigger) << v.name;
        EXPECT_FALSE(v.collider->Enabled()) << v.name;
        EXPECT_EQ(v.collider->Owner().Tag(), v.tag) << v.name;
        EXPECT_EQ(v.collider->Owner().Layer(), layers::kPlayerWeapon) << v.name;
    }
    // Tags and layers belong to the object and not to the collider. These two volumes need
    // different tags, so they cannot share one object.
    EXPECT_NE(&player->weaponSphereCollider->Owner(), &player->hitGroundCollider->Owner())
        << "each on its own child";

    // SetUp has ticked the world already, so an effect that started by itself would be caught
    // playing here.
    for (engine::ParticleSystem* effect :
         {player->psSlash.Get(), player->psHit.Get(), player->psHitGround.Get()}) {
        EXPECT_FALSE(effect->looping) << effect->Owner().Name();
        EXPECT_FALSE(effect->playOnAwake) << effect->Owner().Name();
        EXPECT_FALSE(effect->IsPlaying()) << effect->Owner().Name();
    }
    const auto* sound = hero->GetComponent<engine::SoundPlayer>();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->clip, nullptr) << "one-shots only";
    EXPECT_FALSE(sound->playOnAwake);
    EXPECT_NE(hero->GetComponent<engine::BlobShadow>(), nullptr);
}

TEST_F(HeroTemplateTest, TheControllerHasTheStatesTagsAndParametersTheGameAsksFor) {
    const engine::AnimationController& controller = *animator->Controller();
    struct State {
        const char* name;
        const char* tag;
    };
    // Tags are compared letter for letter, so SKill and Skill are two different tags. Keep both
    // spellings as they are, since a tidied one fails here and no longer matches a lookup by the
    // old one.
    const std::vector<State> states{
        {"Idle", ""},
        {"Run", ""},
        {"Attack1", "StandAttack"},
        {"Attack2", "StandAttack"},
        {"Attack3", "StandAttack"},
        {"Attack4", "StandAttack"},
        {"Attack5", "StandAttack"},
        {"HitGround", "StandAttack"},
        {"Throw", "SKill"},
        {"Catch", "SKill"},
        {"Lightning", "Skill"},
        {"LightningAir", "Skill"},
        {"Damage", "Damage"},
        {"Death", "Damage"},
        {"Knockdown_Back_Up", "Damage"},
    };
    for (const State& s : states) {
        const int index = controller.FindState(s.name);
        // A negative index means the state was not found. The test must stop before the cast
        // below, which would turn it into a huge index.
        ASSERT_GE(index, 0) << s.name;
        EXPECT_EQ(controller.States()[static_cast<std::size_t>(index)].tag, s.tag) << s.name;
    }
    EXPECT_EQ(controller.States()[static_cast<std::size_t>(controller.DefaultState())].name, "Idle");
    // Every melee trigger the hero may pick starts a swing of a readable length.
    ASSERT_FALSE(player->AttackTrigger.empty());
    // Each name in AttackTrigger serves twice: here as the name of a state, and further down as
    // the name of the trigger that starts it. A new attack needs both under the same name.
    for (const std::string& attack : player->AttackTrigger) {
        const float length = controller.LengthOf(controller.FindState(attack));
        EXPECT_GE(length, 0.5f) << attack;
        EXPECT_LE(length, 0.9f) << attack;
    }

    struct Parameter {
        const char* name;
        engine::AnimatorParameterType type;
    };
    using T = engine::AnimatorParameterType;
    std::vector<Parameter> parameters{{"Move", T::Float},        {"Lightning", T::Bool},
                                      {"HitGround", T::Trigger}, {"Throw", T::Trigger},
                                      {"Catch", T::Trigger},     {"LightningAir", T::Trigger},
                                      {"Damage", T::Trigger},    {"Death", T::Trigger}};
    // The table borrows the characters of the player's own strings, so AttackTrigger must not
    // change while parameters is in use.
    for (const std::string& attack : player->AttackTrigger)
        parameters.push_back({attack.c_str(), T::Trigger});
    for (const Parameter& p : parameters) {
        const int index = controller.FindParameter(p.name);
        ASSERT_GE(index, 0) << p.name;
        // The type matters as well as the name: a trigger is asked for once, while a bool holds
        // until it is cleared.
        EXPECT_EQ(controller.Parameters()[static_cast<std::size_t>(index)].type, p.type) << p.name;
    }
}

// A track whose part is missing is skipped at run time with no more than a line on stderr, so
// a renamed joint would silently freeze that limb.
TEST_F(HeroTemplateTest, EveryPartTheClipsMoveExistsOnTheHero) {
    for (const auto& clip : animator->Controller()->Clips()) {
        // Track paths are looked up from the hero's root, so moving a joint under another parent
        // breaks them just as renaming it does.
        for (const engine::TransformTrack& track : clip->TransformTracks()) {
            EXPECT_NE(hero->FindChild(track.path), nullptr) << clip->Name() << ": " << track.path;
        }
        for (const engine::PropertyTrack& track : clip->PropertyTracks()) {
            engine::SceneObject* part = hero->FindChild(track.path);
            ASSERT_NE(part, nullptr) << clip->Name() << ": " << track.path;
            // Finding the part is not enough for a property track: the part must also carry a
            // particle system.
            EXPECT_NE(part->GetComponent<engine::ParticleSystem>(), nullptr)
                << clip->Name() << ": " << track.path;
        }
    }
}

// What one melee trigger does, frame by frame, through the hero's own event operations.
struct AttackCase {
    const char* trigger;
    // One flag for both, as the box and the sphere are expected to come on in the same attacks.
    bool swingVolumes;   // weaponCollider and weaponSphereCollider
    // Not compared when swingVolumes is false, so HitGround gives 0.
    float sphereRadius;  // while the swing volume is on
    bool slash;          // psSlash plays (Attack_1_Effect / Attack_5_Effect)
    bool slam;           // hitGroundCollider and psHitGround
};

TEST_F(HeroTemplateTest, EachAttackSwitchesItsVolumesOnAndOffAndPlaysItsEffects) {
    // The radii are read from the player, so the table says which of its two values applies and
    // not what the value is. Attack5 is the one that uses weaponOriginRadius.
    const std::vector<AttackCase> cases{
        {"Attack1", true, player->WeaponRadius, true, false},
        {"Attack2", true, player->WeaponRadius, false, false},
        {"Attack3", true, player->WeaponRadius, false, false},
        {"Attack4", true, player->WeaponRadius, false, false},
        {"Attack5", true, player->weaponOriginRadius, true, false},
        {"HitGround", false, 0.0f, false, true},
    };
    // The dust is a particle system of its own below psHitGround, so it is watched separately from
    // its parent.
    auto* dust = player->psHitGround->Owner().FindChild("Dust")->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(dust, nullptr);
    for (const AttackCase& c : cases) {
        ASSERT_TRUE(animator->SetTrigger(c.trigger)) << c.trigger;
        // Each flag stays set once its part has been seen on, because a volume or effect may be on
        // for a few frames only and off again when the loop ends.
        bool box = false, sphere = false, ground = false, slash = false, slam = false, tagged = false;
        float radius = 0.0f;
        std::size_t dustParticles = 0;
        double back = 0.0;
        // About 90 frames. The loop runs on after the return to Idle, so the checks below see the
        // volumes after the swing has ended.
        for (double t = 0.0; t < 1.5; t += kStep) {
            world.Tick(kStep);
            box = box || player->weaponCollider->Enabled();
            if (player->weaponSphereCollider->Enabled()) {
                sphere = true;
                // Taken only while the sphere is on, and it keeps the last such value after the
                // sphere goes off.
                radius = player->weaponSphereCollider->radius;
            }
            ground = ground || player->hitGroundCollider->Enabled();
            slash = slash || player->psSlash->IsPlaying();
            slam = slam || player->psHitGround->IsPlaying();
            // Keeps the highest count, since the particles may be gone by the last frame.
            dustParticles = std::max(dustParticles, dust->ParticleCount());
            tagged = tagged || animator->CurrentState().IsTag("StandAttack");
            // Records the first Idle after the attack. The hero is in Idle before the trigger
            // takes effect as well, so tagged must be set first. That takes an earlier frame,
            // which leaves 0 free to mean not yet.
            if (tagged && back == 0.0 && animator->CurrentState().IsName("Idle")) back = t;
        }
        EXPECT_TRUE(tagged) << c.trigger;
        // An attack that never returns leaves back at 0 and fails here, not at the upper limit
        // below.
        EXPECT_GT(back, 0.45) << c.trigger << " returns to Idle by its exit time";
        EXPECT_LT(back, 1.2) << c.trigger;
        EXPECT_EQ(box, c.swingVolumes) << c.trigger;
        EXPECT_EQ(sphere, c.swingVolumes) << c.trigger;
        if (c.swingVolumes) {
            EXPECT_FLOAT_EQ(radius, c.sphereRadius) << c.trigger;
        }
        EXPECT_EQ(slash, c.slash) << c.trigger;
        EXPECT_EQ(ground, c.slam) << c.trigger;
        EXPECT_EQ(slam, c.slam) << c.trigger;
        EXPECT_EQ(dustParticles > 0, c.slam) << c.trigger << ": the dust rises with the slam only";
        // Every volume the swing switched on is off again.
        EXPECT_FALSE(player->weaponCollider->Enabled()) << c.trigger;
        EXPECT_FALSE(player->weaponSphereCollider->Enabled()) << c.trigger;
        EXPECT_FALSE(player->hitGroundCollider->Enabled()) << c.trigger;
        Step(0.5);  // the effects die out before the next case
    }
}

TEST_F(HeroTemplateTest, TheOtherActionsReachTheirStatesAndComeBack) {
    struct Case {
        const char* name;
        // The closures work on the fixture's animator by reference, and nothing happens until the
        // loop calls them.
        std::function<void()> start;
        const char* state;
        const char* tag;
        std::function<void()> end;  // null: back to Idle by exit time
    };
    // Getting up is started with Play, straight into its state, while the other cases go through a
    // trigger or a bool. Only the lightning chain has an end, because its bool holds the state
    // until it is cleared.
    const std::vector<Case> cases{
        {"throw", [&] { animator->SetTrigger("Throw"); }, "Throw", "SKill", nullptr},
        {"catch", [&] { animator->SetTrigger("Catch"); }, "Catch", "SKill", nullptr},
        {"lightning fall", [&] { animator->SetTrigger("LightningAir"); }, "LightningAir", "Skill", nullptr},
        {"damage", [&] { animator->SetTrigger("Damage"); }, "Damage", "Damage", nullptr},
        {"lightning chain", [&] { animator->SetBool("Lightning", true); }, "Lightning", "Skill",
         [&] { animator->SetBool("Lightning", false); }},
        {"getting up", [&] { animator->Play("Knockdown_Back_Up"); }, "Knockdown_Back_Up", "Damage", nullptr},
    };
    for (const Case& c : cases) {
        c.start();
        // Long enough for the state to be entered and short enough that none of these has gone
        // back to Idle.
        Step(0.2);
        EXPECT_TRUE(animator->CurrentState().IsName(c.state))
            << c.name << ": " << animator->CurrentState().name;
        EXPECT_TRUE(animator->CurrentState().IsTag(c.tag)) << c.name;
        // An empty std::function tests as false, so the cases given nullptr skip the holding check
        // and simply wait for Idle.
        if (c.end) {
            Step(2.0);
            EXPECT_TRUE(animator->CurrentState().IsName(c.state)) << c.name << " holds while its bool is set";
            c.end();
        }
        // Also prepares the next case, which has to start from Idle.
        Step(2.5);  // a throw comes back through the catch
        EXPECT_TRUE(animator->CurrentState().IsName("Idle"))
            << c.name << ": " << animator->CurrentState().name;
    }
}

TEST_F(HeroTemplateTest, ADeadHeroStaysDownWhateverItIsAskedUntilItGetsUp) {
    animator->SetTrigger("Death");
    // Gives the death time to play out, so the requests below meet a hero already lying down.
    Step(1.5);
    ASSERT_TRUE(animator->CurrentState().IsName("Death"));
    for (const char* trigger : {"Attack1", "Attack5", "HitGround", "Throw", "Catch", "LightningAir"}) {
        animator->SetTrigger(trigger);
    }
    // The bool and the float are set as well as the triggers, so that each kind of parameter the
    // controller has is tried against the Death state.
    animator->SetBool("Lightning", true);
    animator->SetFloat("Move", 1.0f);
    // Two seconds is longer than an attack takes to finish, so the state is checked after anything
    // wrongly started has had time to show.
    Step(2.0);
    EXPECT_TRUE(animator->CurrentState().IsName("Death")) << animator->CurrentState().name;
    // The volumes are checked apart from the state, because a weapon left on would still be live
    // while the hero lies down.
    EXPECT_FALSE(player->weaponCollider->Enabled());
    EXPECT_FALSE(player->hitGroundCollider->Enabled());
}

}  // namespace
}  // namespace game::test
