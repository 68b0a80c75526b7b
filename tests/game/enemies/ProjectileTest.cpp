/*
 * Exercises enemy shots from launch to landing in a small world built by hand, without the game's
 * content. A shooter looks for the hero ahead of it and launches a copy of a template, which flies
 * along an arc to a fixed target and leaves an effect there. Other cases launch a missile directly
 * or let the shooter's own sequence carry it. Sounds are checked through the audio log and effects
 * through the scene's root objects. Most cases tick once before launching, because a flight takes
 * its first step at launch with the length of the last frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/battle/BattleComponents.h"
#include "game/battle/GameControl.h"
#include "game/content/Layers.h"
#include "game/enemies/ArrowProjectTile.h"
#include "game/enemies/EnemyComponents.h"
#include "game/enemies/HideCollider.h"
#include "game/enemies/ProjectTile.h"
#include "game/enemies/ProjectileArc.h"
#include "game/enemies/TriggerProjectTile.h"

namespace game::test {
namespace {

constexpr float kTipAhead = 0.4f;  // the arrow's tip, m ahead of its root

// A shooter at the origin facing +z, a hero-sized capsule tagged "Player" that can be moved,
// a battle controller (never started) that plays its cues, and small templates: an arrow with
// its tip, a missile, a blast that hides its collider, and a puff of particles. 60 frames a second.
class ProjectileTest : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60.0;

    // The templates name one another by string, so "Puff" here must match the effect name passed
    // to each projectile. The hero starts 20 m to the side, which makes a shot along +z miss
    // unless a case moves him with PutHero.
    ProjectileTest() {
        RegisterEnemyComponents();
        RegisterBattleComponents();
        AddEffect("Puff", 0.4f);
        AddBlast();
        AddProjectile<ArrowProjectTile>("Arrow", "Puff");
        AddProjectile<ProjectTile>("Missile", "Puff");

        engine::SceneObject& hero = world.CreateObject("Hero");
        hero.SetTag("Player");
        hero.SetLayer(layers::kPlayer);
        auto& body = hero.AddComponent<engine::CapsuleCollider>();
        body.center = {0.0f, 0.9f, 0.0f};
        body.radius = 0.35f;
        body.height = 1.8f;
        heroAt = &hero.GetTransform();
        PutHero({20.0f, 0.0f, 0.0f});  // out of the way until a case needs it

        engine::SceneObject& control = world.CreateObject("GameControl");
        auto& sfx = control.AddComponent<engine::SoundPlayer>();
        sfx.playOnAwake = false;
        battle = &control.AddComponent<GameControl>();
        battle->SetEnabled(false);  // the instance that plays cues, with no battle to build
        battle->audioSFX = sfx;
        battle->sfxArrowHitGround = Clip("sfxArrowHitGround");
        battle->sfxMissileExplosion = Clip("sfxMissileExplosion");

        engine::SceneObject& archer = world.CreateObject("Shooter");
        shooter = &archer.AddComponent<TriggerProjectTile>();
        shooter->shootPoint = archer.CreateChild("ShootPoint").GetTransform();
        // The muzzle is 1.5 m up and 0.5 m ahead, while the cases measure range and landing height
        // from the shooter's root. This offset keeps the two from being confused.
        shooter->shootPoint->SetLocalPosition({0.0f, 1.5f, 0.5f});
        shooter->castLayer = layers::kPlayerMask;
        shooter->projecTile = engine::TemplateRef("Arrow");
    }

    // The template is owned here until it is moved into the world's store, so root must not be
    // used after the Add call.
    void AddEffect(const std::string& name, float duration) {
        auto root = world.CreateTemplate(name);
        root->AddComponent<engine::ParticleSystem>().duration = duration;
        world.Templates().Add(std::move(root));
    }
    void AddBlast() {
        auto root = world.CreateTemplate("Blast");
        root->SetTag("Missile");
        auto& sphere = root->AddComponent<engine::SphereCollider>();
        sphere.isTrigger = true;
        sphere.radius = 1.5f;
        // The component gets the very sphere it has to switch off, and a case can watch that
        // through the collider's enabled flag.
        root->AddComponent<HideCollider>().wCollider = sphere;
        world.Templates().Add(std::move(root));
    }
    // Builds a template tagged with its own name, with a small trigger sphere and a projectile of
    // type P. The tip exists just for ArrowProjectTile, and if constexpr keeps the arrowHeadPoint
    // line from being compiled for a type without that field.
    template <class P>
    void AddProjectile(const std::string& name, const std::string& effect) {
        auto root = world.CreateTemplate(name);
        root->SetTag(name);
        auto& sphere = root->AddComponent<engine::SphereCollider>();
        sphere.isTrigger = true;
        sphere.radius = 0.1f;
        auto& projectile = root->AddComponent<P>();
        projectile.hitEffect = engine::TemplateRef(effect);
        if constexpr (std::is_same_v<P, ArrowProjectTile>) {
            engine::SceneObject& tip = root->CreateChild("Tip");
            tip.GetTransform().SetLocalPosition({0.0f, 0.0f, kTipAhead});
            projectile.arrowHeadPoint = tip.GetTransform();
        }
        world.Templates().Add(std::move(root));
    }

    // The samples are a constant filler. What counts is the name, since Played compares it with
    // the clip name in the log.
    static std::shared_ptr<const engine::SoundClip> Clip(const std::string& name) {
        return engine::SoundClip::FromSamples(name, std::vector<float>(441, 0.1f));
    }
    void PutHero(const engine::Vec3& at) { heroAt->SetPosition(at); }
    // Runs whole frames, rounded to the nearest: 0.7 s is 42 frames and 0.25 s is 15. The added
    // half keeps a quotient such as 41.9999 from being cut down to 41.
    void Step(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5); ++i) world.Tick(kStep);
    }
    // Looks at root objects only, so a child with the same name is not counted. Roots already
    // marked as destroyed but still listed are skipped too.
    std::vector<engine::SceneObject*> Named(const std::string& name) const {
        std::vector<engine::SceneObject*> found;
        for (engine::SceneObject* root : world.Roots())
            if (root->Name() == name && root->IsAlive()) found.push_back(root);
        return found;
    }
    // Gives the first live shot of that name, or null when there is none. Asking for the base type
    // finds an ArrowProjectTile as well, so one helper serves both templates.
    ProjectTile* Flying(const std::string& name) const {
        const auto shots = Named(name);
        return shots.empty() ? nullptr : shots.front()->GetComponent<ProjectTile>();
    }
    // Counts every one-shot of the clip since the log was last cleared. A case that loops over
    // several shots has to clear the log between them.
    std::size_t Played(const std::string& clip) {
        std::size_t count = 0;
        for (const auto& event : world.GetService<engine::Audio>().Log())
            count += event.op == "oneShot" && event.clip == clip;
        return count;
    }

    engine::World world;
    engine::Transform* heroAt = nullptr;
    GameControl* battle = nullptr;
    TriggerProjectTile* shooter = nullptr;
};

// The lift is (p - p * p) times the height factor. At p = 0.5 that is 0.25 * 4.5 = 1.125, and at p
// = 1.2 it is -0.24 * 4.5 = -1.08, while the straight part stays clamped at the target.
TEST(ProjectileArcTest, RisesAQuarterOfHighDeltaHalfWayAndDipsBelowTheTargetPastTheEnd) {
    const ProjectileArc arc{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f}, 4.5f};
    EXPECT_NEAR(arc.At(0.5f).y, 1.125f, 1e-5f);
    EXPECT_NEAR(arc.At(0.5f).z, 5.0f, 1e-5f);
    const engine::Vec3 past = arc.At(1.2f);
    EXPECT_FLOAT_EQ(past.z, 10.0f) << "the line stops at the target";
    EXPECT_LT(past.y, 0.0f) << "the lift does not";
    EXPECT_EQ(AdvanceFlight(0.3f, 0.0f, 1.0f / 60.0f), 1.0f) << "no flight time lands at once";
}

// The arrow is still flying after 42 frames and has landed by 48. The last 0.2 s brings the total
// to 1.0 s, past the latest possible removal at 0.8 + 0.15 = 0.95 s.
TEST_F(ProjectileTest, AShotThatHitsNothingLandsAttackRangeAheadAtFootHeightWithItsEffectThere) {
    shooter->attackRange = 6.5f;
    world.Tick(kStep);
    shooter->Shoot();
    ProjectTile* arrow = Flying("Arrow");
    ASSERT_NE(arrow, nullptr);
    EXPECT_FALSE(arrow->raycastHitPlayer);
    // The 6.5 m count from the shooter's root at z = 0. Counted from the shoot point the target
    // would be at z = 7.
    EXPECT_NEAR(glm::distance(arrow->target, engine::Vec3(0.0f, 0.0f, 6.5f)), 0.0f, 1e-4f);
    Step(0.7);
    EXPECT_TRUE(Named("Puff").empty()) << "still in the air";
    Step(0.1);
    const auto puffs = Named("Puff");
    ASSERT_EQ(puffs.size(), 1u);
    EXPECT_NEAR(glm::distance(puffs[0]->GetTransform().Position(), engine::Vec3(0.0f, 0.0f, 6.5f)), 0.0f,
                1e-4f);
    EXPECT_EQ(Played("sfxArrowHitGround"), 1u);
    Step(0.2);
    EXPECT_TRUE(Named("Arrow").empty()) << "gone 0.15 s after it landed";
}

TEST_F(ProjectileTest, AHeroWhoStepsAsideLeavesTheArrowToLandAtTheOldPointWithItsEffectAtTheTip) {
    PutHero({0.0f, 0.0f, 5.0f});
    world.Tick(kStep);
    shooter->Shoot();
    ProjectTile* arrow = Flying("Arrow");
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->raycastHitPlayer);
    // A copy, since the arrow is looked up again after the flight and the hero's later move must
    // not affect the value compared.
    const engine::Vec3 aimed = arrow->target;
    EXPECT_NEAR(aimed.z, 5.0f - 0.35f, 0.02f) << "the capsule's near side";
    EXPECT_NEAR(aimed.y, 1.0f, 1e-4f);
    PutHero({4.0f, 0.0f, 5.0f});
    Step(0.8);
    const auto puffs = Named("Puff");
    ASSERT_EQ(puffs.size(), 1u);
    ASSERT_FALSE(Named("Arrow").empty()) << "it lingers 0.15 s";
    const auto* landed = Named("Arrow").front()->GetComponent<ArrowProjectTile>();
    EXPECT_NEAR(glm::distance(landed->GetTransform().Position(), aimed), 0.0f, 0.05f);
    EXPECT_NEAR(glm::distance(puffs[0]->GetTransform().Position(), landed->arrowHeadPoint->Position()), 0.0f,
                1e-4f);
    // The tip is 0.4 m from the root, so an effect placed at the root would be about 0 m from the
    // aimed point and fail this bound of 0.2 m.
    EXPECT_GT(glm::distance(puffs[0]->GetTransform().Position(), aimed), kTipAhead * 0.5f)
        << "at the tip, not the root";
    EXPECT_EQ(Played("sfxArrowHitGround"), 1u);
}

// The guard hangs in the arrow's path with a trigger sphere, and only its tag differs between the
// cases. A tag that ends the shot removes the arrow without the landing sound. With another tag
// the arrow flies on and makes the sound when it lands.
TEST_F(ProjectileTest, TouchingTheHerosBodyOrWeaponEndsTheShotAtOnceWithItsEffectAndNoArrival) {
    struct Case {
        const char* tag;
        bool ends;
    };
    for (const Case c : {Case{"Player", true}, Case{"PlayerWeapon", true}, Case{"Enemy", false}}) {
        engine::SceneObject& guard = world.CreateObject("Guard");
        guard.SetTag(c.tag);
        guard.GetTransform().SetPosition({0.0f, 2.0f, 2.5f});
        auto& sphere = guard.AddComponent<engine::SphereCollider>();
        sphere.isTrigger = true;
        sphere.radius = 0.5f;
        world.Tick(kStep);
        shooter->Shoot();
        Step(0.3);  // about half-way, past the guard's sphere
        EXPECT_EQ(Named("Arrow").empty(), c.ends) << c.tag;
        const auto puffs = Named("Puff");
        if (c.ends) {
            ASSERT_EQ(puffs.size(), 1u) << c.tag;
            const engine::Vec3 at = puffs[0]->GetTransform().Position();
            EXPECT_NEAR(glm::distance(at, engine::Vec3(0.0f, 2.0f, 2.5f)), 0.5f, 0.05f)
                << "on the sphere's surface";
        } else {
            EXPECT_TRUE(puffs.empty()) << c.tag;
        }
        // Long enough for a shot that passed the guard to land and for the 0.4 s puff of a stopped
        // one to run out, as the next case expects exactly one puff.
        Step(1.8);
        EXPECT_EQ(Played("sfxArrowHitGround"), c.ends ? 0u : 1u) << c.tag;
        // Without this the next case would count this one's landing sound too.
        world.GetService<engine::Audio>().Recording()->ClearLog();
        world.Destroy(guard);
        Step(0.5);
    }
}

TEST_F(ProjectileTest, AFrameLongerThanTheFlightPlacesItBelowTheTargetAndItArrivesNextFrame) {
    // This frame length of 1 s is what Flying uses for its first step, so it must be set before
    // the launch.
    world.Tick(1.0);
    auto& missile =
        world.Instantiate(world.Templates().Get("Missile"), {0.0f, 1.0f, 0.0f}, engine::kQuatIdentity);
    ProjectTile& projectile = *missile.GetComponent<ProjectTile>();
    const engine::Vec3 target(0.0f, 0.0f, 8.0f);
    projectile.Flying(target, false);
    const engine::Vec3 first = missile.GetTransform().Position();
    EXPECT_NEAR(first.z, 8.0f, 1e-4f);
    // One second over a flight of 0.75 s gives p = 1.333, and (1.333 - 1.778) * 4.5 puts the
    // missile 2 m below the target. The arrival is only noticed on the following step, which then
    // places the effect at the target itself.
    const float p = 1.0f / 0.75f;
    EXPECT_NEAR(first.y, (p - p * p) * 4.5f, 1e-4f) << "below the target";
    EXPECT_TRUE(Named("Puff").empty());
    world.Tick(1.0);
    const auto puffs = Named("Puff");
    ASSERT_EQ(puffs.size(), 1u) << "arrives on the next step";
    EXPECT_NEAR(glm::distance(puffs[0]->GetTransform().Position(), target), 0.0f, 1e-4f);
    EXPECT_EQ(Played("sfxArrowHitGround"), 0u) << "the plain projectile has no sound of its own";
}

// With a lifeTime of 1 s the length of the frame before the launch is also the fraction p reached
// by the first step. The limit is strict: at exactly 0.9 the missile keeps its heading, at 0.8 it
// still turns along the falling part of the arc.
TEST_F(ProjectileTest, TheLastTurnIsBeforeNineTenthsOfTheFlight) {
    struct Case {
        double frame;
        bool turns;
    };
    for (const Case c : {Case{0.9, false}, Case{0.8, true}}) {
        world.Tick(c.frame);
        auto& missile =
            world.Instantiate(world.Templates().Get("Missile"), {0.0f, 0.0f, 0.0f}, engine::kQuatIdentity);
        ProjectTile& projectile = *missile.GetComponent<ProjectTile>();
        projectile.lifeTime = 1.0f;
        projectile.Flying({0.0f, 0.0f, 8.0f}, false);
        const engine::Vec3 forward = missile.GetTransform().Forward();
        if (c.turns) {
            EXPECT_LT(forward.y, -0.1f) << "turned down the arc at p = " << c.frame;
        } else {
            EXPECT_NEAR(glm::distance(forward, engine::Vec3(0.0f, 0.0f, 1.0f)), 0.0f, 1e-6f)
                << "p = 0.9 keeps it";
        }
        // The missile is removed while still in flight, so that the next case starts with its own
        // missile alone.
        world.Destroy(missile);
    }
}

// A blast starts in the tick after it is made, so the first starts in tick 2 and the second in
// tick 3. With 0.15 s being 9 frames, their colliders go off in ticks 11 and 12. The sound gate is
// shared by the blasts, but the time each one can hurt is not.
TEST_F(ProjectileTest, TwoBlastsInQuickSuccessionSoundOnceButEachCanHurtForAMoment) {
    world.Tick(kStep);
    auto& first =
        world.Instantiate(world.Templates().Get("Blast"), {0.0f, 0.0f, 3.0f}, engine::kQuatIdentity);
    world.Tick(kStep);
    auto& second =
        world.Instantiate(world.Templates().Get("Blast"), {0.0f, 0.0f, 6.0f}, engine::kQuatIdentity);
    world.Tick(kStep);
    const auto live = [](const engine::SceneObject& blast) {
        return blast.GetComponent<engine::SphereCollider>()->Enabled();
    };
    EXPECT_TRUE(live(first));
    EXPECT_TRUE(live(second));
    EXPECT_EQ(Played("sfxMissileExplosion"), 1u) << "the cue's own 3.5 s gate";
    Step(8 * kStep);  // 0.15 s after the first one started
    EXPECT_FALSE(live(first));
    EXPECT_TRUE(live(second)) << "each blast keeps its 0.15 s";
    world.Tick(kStep);
    EXPECT_FALSE(live(second));
}

// Here the shooter's lerpyLoop carries the missile, and the missile's own Flying is not called.
// Range, flight time and effect therefore come from the shooter's fields.
TEST_F(ProjectileTest, TheShootersOwnFlightEndsAttackRangeAheadWithItsEffect) {
    shooter->attackRange = 5.0f;
    shooter->lifeTime = 0.5f;
    shooter->hitEffect = engine::TemplateRef("Puff");
    auto& shot =
        world.Instantiate(world.Templates().Get("Missile"), {0.0f, 1.5f, 0.5f}, engine::kQuatIdentity);
    // The sequence destroys the missile, so a plain reference would dangle. The Ref turns false
    // instead and can be tested afterwards.
    const engine::Ref<engine::SceneObject> flying(&shot);
    world.Tick(kStep);
    shooter->StartSequence(shooter->lerpyLoop(shot));
    Step(0.25);
    ASSERT_TRUE(flying);
    EXPECT_GT(flying->GetTransform().Position().y, 1.0f) << "on its arc";
    Step(0.3);
    EXPECT_FALSE(flying) << "destroyed at the end";
    const auto puffs = Named("Puff");
    ASSERT_EQ(puffs.size(), 1u);
    EXPECT_NEAR(glm::distance(puffs[0]->GetTransform().Position(), engine::Vec3(0.0f, 0.0f, 5.0f)), 0.0f,
                1e-4f);
}

}  // namespace
}  // namespace game::test
