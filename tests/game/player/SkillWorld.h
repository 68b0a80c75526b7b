#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationController.h"
#include "engine/anim/Animator.h"
#include "engine/core/AssetPath.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/content/GameSetup.h"
#include "game/content/HeroTemplate.h"
#include "game/content/Layers.h"
#include "game/frontend/UiLooksFile.h"
#include "game/player/LightningTargets.h"
#include "game/player/PlayerComponents.h"
#include "game/player/PlayerController.h"
#include "tests/game/player/RecordingHost.h"
#include "tests/game/support/TempSave.h"

namespace game::testing {

// Whole frames of `step` in `seconds`, rounded to the nearest.
inline long Frames(double seconds, double step) {
    return std::lround(seconds / step);
}

// Marks an object the lightning may strike; counts its hits.
class StrikeCounter : public engine::BehaviourOf<StrikeCounter> {
public:
    int hits = 0;
};

// A hero at the origin facing +z on a floor, with a hammer in its hand, a throw state carrying
// the release hook, a catch state, a looping "Skill" and a looping "StandAttack" state, the
// lightning's roots and effect templates, a battle host that records cues and a fresh save.
// Enemies are spheres on layer 11; the test strike hits objects carrying a StrikeCounter and
// answers a head 2 m above them, logging each strike in `struck`.
class SkillWorld {
public:
    static constexpr double kStep = 1.0 / 60.0;
    // Must name the same layer that Enemy assigns: bit 11 here, layer 11 there.
    static constexpr std::uint32_t kEnemyMask = 1u << 11;

    SkillWorld() {
        RegisterPlayerComponents();
        engine::SceneObject& floor = world.CreateObject("Floor");
        // A box 1 high centred at -0.5 has its top face at y = 0, the height at which the hero is
        // created.
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<engine::BoxCollider>().size = {200, 1, 200};
        AddTemplates();

        // ThrowLoop, Cast and Swing have no transition leading to them, so a test has to put the
        // animator into them directly. HitGround, LightningAir and Lightning are declared as
        // parameters but appear in no condition, so setting them changes no state.
        const auto controllerJson = nlohmann::json::parse(R"({
            "parameters": [{"name": "Throw", "type": "trigger"}, {"name": "Catch", "type": "trigger"},
                           {"name": "HitGround", "type": "trigger"}, {"name": "LightningAir", "type": "trigger"},
                           {"name": "Lightning", "type": "bool"}, {"name": "Damage", "type": "trigger"}],
            "states": [{"name": "Idle", "loop": true},
                       {"name": "Throw", "tag": "Skill", "speed": 2.0,
                        "hooks": [{"type": "ThrowingActionSMB", "timePoint": 0.9}]},
                       {"name": "ThrowLoop", "loop": true, "hooks": ["ThrowingActionSMB"]},
                       {"name": "Catch"},
                       {"name": "Cast", "tag": "Skill", "loop": true},
                       {"name": "Swing", "tag": "StandAttack", "loop": true},
                       {"name": "Hurt", "tag": "Damage"}],
            "transitions": [{"from": "*", "to": "Throw", "conditions": [{"parameter": "Throw"}]},
                            {"from": "Throw", "to": "Idle", "exitTime": 1.0},
                            {"from": "*", "to": "Catch", "conditions": [{"parameter": "Catch"}]},
                            {"from": "Catch", "to": "Idle", "exitTime": 1.0},
                            {"from": "*", "to": "Hurt", "conditions": [{"parameter": "Damage"}]},
                            {"from": "Hurt", "to": "Idle", "exitTime": 1.0}]})");
        auto definition = engine::AnimationController::FromJson(controllerJson, "skills-test.json");

        // Stays open to the end of the constructor, so the hero, its references and the host are
        // put together within one build.
        engine::World::BuildScope scope(world);
        engine::SceneObject& object = world.CreateObject("Hero");
        object.SetTag("Player");
        object.SetLayer(10);
        object.AddComponent<engine::CharacterMover>();
        animator = &object.AddComponent<engine::Animator>(definition);
        engine::SceneObject& handObject = world.CreateObject("Hand", &object);
        handObject.GetTransform().SetLocalPosition({0.4f, 1.2f, 0.2f});
        engine::SceneObject& hammerObject = world.CreateObject("Hammer", &handObject);
        // The hand is not rotated, so in the hero's space the hammer rests at (0.4, 1.2, 0.2) +
        // (0, 0.3, 0) = (0.4, 1.5, 0.2).
        hammerObject.GetTransform().SetLocalPosition({0.0f, 0.3f, 0.0f});
        hammerObject.GetTransform().SetLocalRotation(engine::Euler(90.0f, 0.0f, 0.0f));
        hammerObject.SetTag("PlayerWeapon");
        auto& head = hammerObject.AddComponent<engine::BoxCollider>();
        head.isTrigger = true;
        head.SetEnabled(false);
        engine::SceneObject& origin = world.CreateObject("Target0", &object);
        origin.GetTransform().SetLocalPosition({0.0f, 1.5f, 0.3f});
        engine::SceneObject& lines = world.CreateObject("Lines", &object);
        engine::SceneObject& own = world.CreateObject("OwnLightning", &object);
        // With play-on-awake off and the object inactive, the effect does not run until something
        // starts it.
        own.AddComponent<engine::ParticleSystem>().playOnAwake = false;
        own.SetActive(false);

        // Added after the child objects, since the references below are bound to them.
        hero = &object.AddComponent<PlayerController>();
        hero->propToSpin = engine::Ref<engine::Transform>(hammerObject.GetTransform());
        hero->hand = engine::Ref<engine::Transform>(handObject.GetTransform());
        hero->weaponCollider = engine::Ref<engine::BoxCollider>(head);
        hero->enemyLayer = kEnemyMask;
        // The flight as the hero's content tunes it.
        hero->throwSpeed = 9.0f;
        hero->backSpeed = 16.0f;
        hero->hitDistance = 0.3f;
        hero->target_0 = engine::Ref<engine::Transform>(origin.GetTransform());
        hero->linesRoot = engine::Ref<engine::Transform>(lines.GetTransform());
        hero->psLightningHit_0 =
            engine::Ref<engine::ParticleSystem>(*own.GetComponent<engine::ParticleSystem>());
        // These names must match the templates that AddTemplates registers.
        hero->linnerLightning = engine::TemplateRef("ChainLine");
        hero->psLightningHit_Target = engine::TemplateRef("ChainHit");
        hero->psLightning = engine::TemplateRef("Bolt");
        hero->psLightningDefault = engine::TemplateRef("RingBolt");
        hero->psLightningRoot = engine::TemplateRef("HeroBolt");
        host = &world.CreateObject("Battle").AddComponent<RecordingHost>();

        // The answer tells the caller whether the object counts as a target: nullopt for one
        // without a StrikeCounter, otherwise a point. A body made by Enemy stands at height 1, so
        // its answer lies at height 3. The lambda captures this, so it must not outlive the
        // object.
        LightningTargets::Install([this](engine::SceneObject& found) -> std::optional<engine::Vec3> {
            auto* counter = found.GetComponent<StrikeCounter>();
            if (counter == nullptr) return std::nullopt;
            ++counter->hits;
            struck.push_back(found.Name());
            return found.GetTransform().Position() + engine::Vec3{0.0f, 2.0f, 0.0f};
        });
    }
    // Replaces the strike function with an empty one before the members go, as it would otherwise
    // keep a dangling pointer to this object.
    ~SkillWorld() { LightningTargets::Install({}); }
    // A copy would leave the installed function writing to the source object.
    SkillWorld(const SkillWorld&) = delete;
    SkillWorld& operator=(const SkillWorld&) = delete;

    // An enemy body `range` metres from the hero's middle, `degrees` off its facing (negative
    // to the left); with strikeable false it is on the enemy layer but no enemy.
    engine::SceneObject& Enemy(const std::string& name, float degrees, float range, bool strikeable = true) {
        engine::SceneObject& enemy = world.CreateObject(name);
        enemy.SetLayer(11);
        const float radians = glm::radians(degrees);
        enemy.GetTransform().SetPosition({range * std::sin(radians), 1.0f, range * std::cos(radians)});
        enemy.AddComponent<engine::SphereCollider>().radius = 0.3f;
        if (strikeable) enemy.AddComponent<StrikeCounter>();
        return enemy;
    }
    void Step(double seconds) {
        for (long i = 0; i < Frames(seconds, kStep); ++i) world.Tick(kStep);
    }
    // Frames until the hammer is back at rest in the hand, at most `seconds`; -1 if never.
    double SecondsUntilCaught(double seconds) {
        for (long i = 1; i <= Frames(seconds, kStep); ++i) {
            world.Tick(kStep);
            if (!hero->hammerSpinning) return i * kStep;
        }
        return -1.0;
    }
    std::size_t LiveCopies(const std::string& name) const {
        std::size_t n = 0;
        for (engine::SceneObject* root : world.Roots())
            if (root->Name() == name && world.IsAlive(root->Id())) ++n;
        return n;
    }
    std::size_t Chains() const { return hero->linesRoot->Children().size(); }

    // Declared before world, so the save is set up first and outlives the world when the members
    // are destroyed in reverse order.
    TempSave save;
    engine::World world;
    // These pointers own nothing; the world owns the objects they lead to.
    engine::Animator* animator = nullptr;
    PlayerController* hero = nullptr;
    RecordingHost* host = nullptr;
    // Names in the order of the strikes; an object hit twice appears twice.
    std::vector<std::string> struck;

private:
    void AddTemplates() {
        for (const char* name : {"ChainLine", "ChainHit", "Bolt", "RingBolt", "HeroBolt"})
            world.Templates().Add(world.CreateTemplate(name));
    }
};

// The shipped hero (its template, animator controller and clips) on a floor, in a world with every content
// template and the game's layer contact matrix, a battle host that records cues, and a fresh save
// with kCharges of each skill. Nothing stands around it, so each strike is heard as one cue.
// The hero keeps its lives and its recovery from case to case; a test restores them.
class HeroSkillWorld {
public:
    static constexpr double kStep = 1.0 / 60.0;
    static constexpr int kCharges = 200;

    enum class Skill { Chain, Fall };

    HeroSkillWorld() {
        RegisterContentTypes();
        UseUiLooks(engine::AssetPath("ui/looks.json"));
        world.GetService<engine::PhysicsWorld>().SetSettings(
            engine::PhysicsSettings::Load(engine::AssetPath("settings/physics.json")));
        LoadTemplateFiles(world, engine::AssetPath("templates"));
        engine::SceneObject& floor = world.CreateObject("Floor");
        floor.SetLayer(layers::kWalkable);
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<engine::BoxCollider>().size = {40, 1, 40};
        host = &world.CreateObject("Battle").AddComponent<RecordingHost>();
        engine::SceneObject& object =
            world.Instantiate(world.Templates().Get(kHeroTemplate), engine::kVecZero, engine::kQuatIdentity);
        hero = object.GetComponent<PlayerController>();
        animator = object.GetComponent<engine::Animator>();
        Refill();
        Step(kStep);
    }

    // kCharges of each skill, saved.
    void Refill() {
        save.Data().lightning = kCharges;
        save.Data().thunder = kCharges;
        PlayerDatabase::instance()->Save();
    }

    // The key's operation, as its "performed" phase calls it.
    void Press(Skill skill) {
        if (skill == Skill::Chain) {
            hero->LightningAttack();
        } else {
            hero->LightningAirAttack();
        }
    }
    int Spent(Skill skill) {
        const PlayerData saved = save.Saved();
        return kCharges - (skill == Skill::Chain ? saved.lightning : saved.thunder);
    }
    long Strikes(Skill skill) const {
        const std::string cue = skill == Skill::Chain ? "chain 0.500000" : "fall 0.500000";
        return std::count(host->calls.begin(), host->calls.end(), cue);
    }
    // An arrow lands in the hero's chest: the contact comes in the next frame's physics step.
    void Hit() {
        engine::SceneObject& arrow = world.CreateObject("Arrow");
        arrow.SetTag("Arrow");
        arrow.SetLayer(layers::kEnemyWeapon);
        arrow.GetTransform().SetPosition(hero->GetTransform().Position() + engine::Vec3{0.0f, 1.2f, 0.0f});
        auto& tip = arrow.AddComponent<engine::SphereCollider>();
        tip.isTrigger = true;
        tip.radius = 0.16f;
        world.Destroy(arrow, 2.0 * kStep);
    }
    void Step(double seconds) {
        for (long i = 0; i < Frames(seconds, kStep); ++i) world.Tick(kStep);
    }

    TempSave save;
    engine::World world;
    RecordingHost* host = nullptr;
    PlayerController* hero = nullptr;
    engine::Animator* animator = nullptr;
};

}  // namespace game::testing
