/*
 * Checks a pool that hands out copies of templates and takes them back for reuse. GetPooledObject
 * looks in pooledObjects for a free copy of the requested template and makes a new one if there is
 * none. A copy is free while it is inactive in the hierarchy, and returnPooler frees it by
 * switching it off. The fixture registers one active and one inactive template, so tests can tell
 * the template's own flag from activation by the request.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "game/services/Pooler.h"

namespace game {
namespace {

using engine::SceneObject;
using engine::Vec3;

class PoolerTest : public ::testing::Test {
protected:
    void SetUp() override {
        pool = &world.CreateObject("Pool").AddComponent<Pooler>();
        arrow = &Template("Arrow", true);
        spark = &Template("Spark", false);
        const std::string a = std::to_string(arrow->Id());
        const std::string b = std::to_string(spark->Id());
        // A copy's name contains its template's id, so neither id may occur inside the other: with
        // -1 and -12, a text search for "-1" would also find copies of the second template.
        ASSERT_EQ(a.find(b), std::string::npos);
        ASSERT_EQ(b.find(a), std::string::npos);
    }

    SceneObject& Template(const char* name, bool active) {
        std::unique_ptr<SceneObject> root = world.CreateTemplate(name);
        root->SetActive(active);
        // A rotation other than zero lets the tests see whether a copy takes it over from the
        // template.
        root->GetTransform().SetLocalEulerAngles(Vec3(0.0f, 90.0f, 0.0f));
        // Taken before the move: ownership passes to the world's template store, but the object
        // stays at the same address, so the reference remains good.
        SceneObject& kept = *root;
        world.Templates().Add(std::move(root));
        return kept;
    }

    engine::World world;
    Pooler* pool = nullptr;
    SceneObject* arrow = nullptr;
    SceneObject* spark = nullptr;
};

TEST_F(PoolerTest, AFirstRequestMakesOneNamedObjectAtTheOrigin) {
    EXPECT_EQ(Pooler::Instance.Get(), pool);
    SceneObject& made = pool->GetPooledObject(*arrow, true);
    // The name and id are joined without a separator; the hyphen comes from the sign, so an id of
    // -7 gives "Arrow-7".
    EXPECT_EQ(made.Name(), "Arrow" + std::to_string(arrow->Id()));
    EXPECT_NE(made.Name().find('-'), std::string::npos) << "template ids are negative";
    ASSERT_EQ(pool->pooledObjects.size(), 1u);
    EXPECT_EQ(pool->pooledObjects[0].Get(), &made);
    EXPECT_EQ(made.GetTransform().Position(), Vec3(0.0f));
    EXPECT_NEAR(made.GetTransform().EulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(made.GetTransform().Parent(), nullptr);
}

TEST_F(PoolerTest, HandedBackObjectsAreReusedAndBusyOnesAreNot) {
    SceneObject& first = pool->GetPooledObject(*arrow, true);
    first.GetTransform().SetPosition(Vec3(4.0f, 0.0f, 2.0f));
    // The first arrow is still active and therefore busy, so this request has to make a second
    // one.
    SceneObject& second = pool->GetPooledObject(*arrow, true);
    EXPECT_NE(&first, &second);

    pool->returnPooler(first, false);
    SceneObject& again = pool->GetPooledObject(*arrow, true);
    EXPECT_EQ(&again, &first);
    EXPECT_TRUE(again.ActiveSelf());
    EXPECT_EQ(again.GetTransform().Position(), Vec3(4.0f, 0.0f, 2.0f)) << "a reused object keeps its pose";
    EXPECT_EQ(pool->pooledObjects.size(), 2u);
}

TEST_F(PoolerTest, ActivationFollowsTheFlagAndTheTemplate) {
    // Passing false means "leave the flag alone" and not "switch off", so the spark comes out
    // inactive and the arrow below active.
    SceneObject& inactiveSpark = pool->GetPooledObject(*spark, false);
    EXPECT_FALSE(inactiveSpark.ActiveSelf()) << "keeps the template's flag";
    SceneObject& activeArrow = pool->GetPooledObject(*arrow, false);
    EXPECT_TRUE(activeArrow.ActiveSelf()) << "keeps the template's flag";

    // The inactive spark is free: a request without activation hands it out as it is.
    EXPECT_EQ(&pool->GetPooledObject(*spark, false), &inactiveSpark);
    EXPECT_FALSE(inactiveSpark.ActiveSelf());
    // Handing out an inactive object does not reserve it, so a caller who wants two must activate
    // the first before asking again.
    EXPECT_EQ(&pool->GetPooledObject(*spark, true), &inactiveSpark);
    EXPECT_TRUE(inactiveSpark.ActiveSelf());
}

TEST_F(PoolerTest, ThePlacingRequestMovesAndActivates) {
    const engine::Quat turned = engine::Euler(Vec3(0.0f, 45.0f, 0.0f));
    // This overload takes no activation flag: the spark's template is inactive, yet the copy comes
    // out active. The given 45 degrees replace the template's 90.
    SceneObject& made = pool->GetPooledObject(*spark, Vec3(1.0f, 2.0f, 3.0f), turned);
    EXPECT_TRUE(made.ActiveInHierarchy());
    EXPECT_EQ(made.GetTransform().Position(), Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_NEAR(made.GetTransform().EulerAngles().y, 45.0f, 1e-3f);

    pool->returnPooler(made, false);
    // Unlike the plain request, which leaves a reused object where it was, this one applies the
    // new pose to it as well.
    SceneObject& reused =
        pool->GetPooledObject(*spark, Vec3(-5.0f, 0.0f, 9.0f), engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(&reused, &made);
    EXPECT_TRUE(reused.ActiveSelf());
    EXPECT_EQ(reused.GetTransform().Position(), Vec3(-5.0f, 0.0f, 9.0f));
}

TEST_F(PoolerTest, ARequestNeverHandsOutAnotherTemplatesObject) {
    SceneObject& arrowObject = pool->GetPooledObject(*arrow, true);
    pool->returnPooler(arrowObject, false);
    // An arrow is free at this point, but it does not serve a spark request, so the list grows to
    // 2.
    SceneObject& sparkObject = pool->GetPooledObject(*spark, true);
    EXPECT_NE(&sparkObject, &arrowObject);
    EXPECT_EQ(pool->pooledObjects.size(), 2u);
}

TEST_F(PoolerTest, AnObjectUnderAnInactiveParentIsFree) {
    SceneObject& made = pool->GetPooledObject(*arrow, true);
    SceneObject& holder = world.CreateObject("Holder");
    made.GetTransform().SetParent(&holder.GetTransform());
    // The object's own flag stays on; only its parent is off. The pool must therefore test the
    // state in the hierarchy, since the object's own flag would make it look busy.
    holder.SetActive(false);
    EXPECT_EQ(&pool->GetPooledObject(*arrow, true), &made);
}

TEST_F(PoolerTest, HandingBackMovesUnderThePoolOnlyWhenAsked) {
    SceneObject& holder = world.CreateObject("Holder");
    SceneObject& made = pool->GetPooledObject(*arrow, true);
    made.GetTransform().SetParent(&holder.GetTransform());
    // Moving the pool away from the origin makes the last check meaningful: if the local position
    // were kept on reparenting, x would become 13 instead of 3.
    pool->Owner().GetTransform().SetPosition(Vec3(10.0f, 0.0f, 0.0f));
    made.GetTransform().SetPosition(Vec3(3.0f, 1.0f, 0.0f));

    pool->returnPooler(made, false);
    EXPECT_FALSE(made.ActiveSelf());
    EXPECT_EQ(made.GetTransform().Parent(), &holder.GetTransform());

    // The object is already inactive here; handing it back again is accepted and still moves it.
    pool->returnPooler(made, true);
    EXPECT_EQ(made.GetTransform().Parent(), &pool->GetTransform());
    const Vec3 position = made.GetTransform().Position();
    EXPECT_NEAR(position.x, 3.0f, 1e-5f) << "keeps its world position";
    EXPECT_NEAR(position.y, 1.0f, 1e-5f);
}

TEST_F(PoolerTest, RemovingTakesTheObjectOffTheListWithoutDestroyingIt) {
    SceneObject& made = pool->GetPooledObject(*arrow, true);
    SceneObject& stranger = world.CreateObject("Stranger");
    // Removing an object that the pool does not list changes nothing.
    pool->removeObject(stranger);
    EXPECT_EQ(pool->pooledObjects.size(), 1u);

    pool->removeObject(made);
    EXPECT_TRUE(pool->pooledObjects.empty());
    EXPECT_TRUE(made.IsAlive());
    // Switched off, the object would qualify for reuse if it were still listed, so the new object
    // below shows that only the list decides.
    pool->returnPooler(made, false);
    EXPECT_NE(&pool->GetPooledObject(*arrow, true), &made) << "an unlisted object is not handed out";
}

TEST_F(PoolerTest, ClearingDestroysAndEmptiesAndLaterRequestsMakeNewObjects) {
    SceneObject& made = pool->GetPooledObject(*arrow, true);
    pool->returnPooler(made, false);
    // Copied first because made must not be used once the pool has destroyed its objects.
    const engine::InstanceId madeId = made.Id();
    pool->ClearPooledObject();
    EXPECT_FALSE(world.IsAlive(madeId));
    EXPECT_TRUE(pool->pooledObjects.empty());

    SceneObject& fresh = pool->GetPooledObject(*arrow, true);
    // Ids are compared and not addresses, as a new object could be placed in the freed memory.
    EXPECT_NE(fresh.Id(), madeId);
    EXPECT_EQ(pool->pooledObjects.size(), 1u);
}

TEST_F(PoolerTest, AnObjectDestroyedElsewhereIsNeverHandedOut) {
    SceneObject& made = pool->GetPooledObject(*arrow, true);
    pool->returnPooler(made, false);
    const engine::InstanceId madeId = made.Id();
    world.Destroy(made);
    world.Tick(1.0 / 60.0);  // frees it
    // The object was destroyed without telling the pool, so the search must pass over the dead
    // entry instead of returning it.
    SceneObject& fresh = pool->GetPooledObject(*arrow, true);
    EXPECT_NE(fresh.Id(), madeId);
    EXPECT_TRUE(fresh.IsAlive());
}

TEST_F(PoolerTest, TheInstanceIsTheLastPoolCreated) {
    Pooler& second = world.CreateObject("Second pool").AddComponent<Pooler>();
    EXPECT_EQ(Pooler::Instance.Get(), &second);
    world.Destroy(second.Owner());
    // The first pool still exists, but the instance does not fall back to it; it is empty as soon
    // as the last pool is destroyed, before any tick.
    EXPECT_EQ(Pooler::Instance.Get(), nullptr);
}

}  // namespace
}  // namespace game
