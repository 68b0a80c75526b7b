/*
 * Checks that BotSight, which keeps what it found between looks, still answers like a fresh lookup
 * in the world after things change. The fixture builds one enemy and a shop screen; the test then
 * applies a list of changes to that same world, ticks one frame after each and compares tag
 * lookups, path lookups and whether each enemy stands. The changes build on one another, so moving
 * or removing one can leave a later one without the object it names.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/bot/BotSight.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using engine::SceneObject;
using engine::World;

// What the bot read every frame before it kept what it found: a solid collider switched on
// somewhere in the enemy's active body.
bool StandingByWalk(SceneObject& enemy) {
    for (engine::Collider* collider : enemy.GetComponentsInChildren<engine::Collider>()) {
        if (!collider->isTrigger && collider->IsActiveAndEnabled()) return true;
    }
    return false;
}

// An enemy with a solid body and a trigger reach, a shop panel, and the bot's sight of them.
class BotSightTest : public ::testing::Test {
public:
    BotSightTest() {
        AddEnemy("Grunt");
        SceneObject& ui = world.CreateObject("BattleUI");
        ui.CreateChild("Shop").CreateChild("Play");
    }

    SceneObject& AddEnemy(const std::string& name) {
        World::BuildScope scope(world);
        SceneObject& enemy = world.CreateObject(name);
        enemy.SetTag("Enemy");
        enemy.CreateChild("Body").AddComponent<engine::BoxCollider>();
        // Stays on when Body is switched off, so an answer that counted triggers would wrongly
        // keep the enemy standing.
        enemy.CreateChild("Reach").AddComponent<engine::BoxCollider>().isTrigger = true;
        return enemy;
    }

    // The sight answers as the world's own lookups do, now.
    void ExpectSameAsTheWorld() {
        EXPECT_EQ(sight.AllWithTag("Enemy"), world.FindAllWithTag("Enemy"));
        EXPECT_EQ(sight.WithTag("Enemy"), world.FindWithTag("Enemy"));
        EXPECT_EQ(sight.Find("BattleUI/Shop/Play"), world.Find("BattleUI/Shop/Play"));
        EXPECT_EQ(sight.Find("BattleUI"), world.Find("BattleUI"));
        EXPECT_EQ(sight.Find("Missing"), nullptr);
        // Walks the world's list, not the sight's, so an enemy the sight has missed is still
        // compared.
        for (SceneObject* enemy : world.FindAllWithTag("Enemy"))
            EXPECT_EQ(sight.Standing(*enemy), StandingByWalk(*enemy)) << enemy->Name();
    }

    // The path must exist at the time of the call, since the result is dereferenced unchecked.
    // Body() therefore serves only until the Grunt is destroyed.
    SceneObject& Part(const char* path) { return *world.Find(path); }
    engine::BoxCollider& Body() { return *Part("Grunt/Body").GetComponent<engine::BoxCollider>(); }

    // Declared before physics and sight because both are initialised from it; sight, declared
    // last, is destroyed first.
    World world;
    engine::PhysicsWorld& physics = world.GetService<engine::PhysicsWorld>();
    app::BotSight sight{world};
};

struct Change {
    const char* what;
    std::function<void(BotSightTest&)> make;
};

// Each change comes after the sight has looked (so that it has something to keep) and a frame
// passes after it (so that whatever was destroyed is freed).
TEST_F(BotSightTest, WhatTheBotKeepsAnswersAsTheWorldDoesAfterEveryChange) {
    // The body is switched back on and made solid again so that the next change starts from a
    // standing enemy. Once it is deactivated, the shield alone makes the Grunt stand.
    const std::vector<Change> changes = {
        {"the body switched off", [](BotSightTest& t) { t.Body().SetEnabled(false); }},
        {"the body switched on", [](BotSightTest& t) { t.Body().SetEnabled(true); }},
        {"the body made a trigger", [](BotSightTest& t) { t.Body().isTrigger = true; }},
        {"the body made solid again", [](BotSightTest& t) { t.Body().isTrigger = false; }},
        {"the body deactivated", [](BotSightTest& t) { t.Part("Grunt/Body").SetActive(false); }},
        {"a shield grown on the fallen body",
         [](BotSightTest& t) { t.Part("Grunt").CreateChild("Shield").AddComponent<engine::BoxCollider>(); }},
        {"the shield handed to the shop",
         [](BotSightTest& t) {
             // The collider stays alive and enabled and merely changes parent, yet the Grunt must
             // stop standing.
             t.Part("Grunt/Shield").GetTransform().SetParent(&t.Part("BattleUI/Shop").GetTransform());
         }},
        {"a second enemy", [](BotSightTest& t) { t.AddEnemy("Archer"); }},
        {"the first enemy destroyed", [](BotSightTest& t) { t.world.Destroy(t.Part("Grunt")); }},
        {"the archer's body destroyed",
         [](BotSightTest& t) {
             // Destroys the collider alone; the Body object stays in the hierarchy.
             t.world.Destroy(*t.Part("Archer/Body").GetComponent<engine::BoxCollider>());
         }},
        {"the play button renamed", [](BotSightTest& t) { t.Part("BattleUI/Shop/Play").SetName("Next"); }},
        {"a new play button", [](BotSightTest& t) { t.Part("BattleUI/Shop").CreateChild("Play"); }},
        {"the shop deactivated", [](BotSightTest& t) { t.Part("BattleUI/Shop").SetActive(false); }},
        {"a second screen of the same name, with a shop",
         [](BotSightTest& t) { t.world.CreateObject("BattleUI").CreateChild("Shop").CreateChild("Play"); }},
        {"the first screen deactivated", [](BotSightTest& t) { t.Part("BattleUI").SetActive(false); }},
        {"the archer untagged", [](BotSightTest& t) { t.Part("Archer").SetTag("Untagged"); }},
    };
    // The first look, before any change, gives the sight something to keep.
    ExpectSameAsTheWorld();
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.make(*this);
        world.Tick(1.0 / 60.0);
        // Also serves as the look that precedes the next change. Expected values come from the
        // world, so the test sets no rule of its own for inactive or equally named objects.
        ExpectSameAsTheWorld();
    }
}

}  // namespace
