/*
 * Walks agents over a baked floor split by a wall, and checks the way they take, where they stop
 * and how they react to being disabled, moved by hand or given a new target. A test sets a
 * destination, steps the world, then reads the transform and the desired velocity. A desired
 * velocity of exactly zero is the sign that an agent stands. Routes at |z| of 10 or 12 pass beyond
 * the wall's ends at 8, so those tests get a straight way unless the wall is meant to matter.
 */
#include <cmath>

#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "tests/engine/nav/NavFixture.h"

namespace engine::test {
namespace {

class NavAgentTest : public NavFixture {
protected:
    // A wall across the way, x from -0.5 to 0.5 and z from -8 to 8.
    void SetUp() override {
        // The centre is half the height, so the wall stands on the floor. The bake must follow it,
        // or the mesh would run through the wall.
        AddBox("Wall", {0, 1.5f, 0}, {1, 3, 16}, kObstacleLayer);
        ASSERT_TRUE(surface->Bake());
    }

    // Steps until the agent stands (desired velocity zero) or the time runs out; the frames taken.
    int WalkUntilStopped(NavAgent& agent, int maxFrames) {
        for (int frame = 1; frame <= maxFrames; ++frame) {
            Step();
            const Vec3 p = agent.GetTransform().Position();
            // Tests the agent's centre against the wall's footprint. The failure does not end the
            // loop, so one crossing can report several frames.
            if (std::fabs(p.x) < 0.5f && std::fabs(p.z) < 8.0f)
                ADD_FAILURE() << "walked through the wall at z " << p.z;
            maxZ = std::max(maxZ, std::fabs(p.z));
            if (glm::length(agent.DesiredVelocity()) == 0.0f) return frame;
        }
        // Callers assert a result above 0, so a timeout fails there. A return of 1 means the agent
        // stood after the first step, which is why callers check the position as well.
        return -1;
    }

    // Largest distance from z = 0 seen by WalkUntilStopped. It grows across calls within one test
    // and starts at 0 in the next, as gtest builds a new fixture for each.
    float maxZ = 0.0f;
};

TEST_F(NavAgentTest, WalksAroundAnObstacleAndStopsWithinItsStoppingDistance) {
    NavAgent& agent = AddAgent("Walker", {-5, 0, 0});
    agent.stoppingDistance = 1.5f;
    const Vec3 goal{5, 0, 0};
    ASSERT_TRUE(agent.SetDestination(goal));
    Step();
    EXPECT_GT(glm::length(agent.DesiredVelocity()), 1.0f);
    const int frames = WalkUntilStopped(agent, 20 * 60);
    ASSERT_GT(frames, 0) << "never arrived";
    // The wall ends at |z| = 8, so a route round it has to take the agent's centre past that
    // value.
    EXPECT_GT(maxZ, 8.0f) << "went round the end of the wall";
    const float left = glm::distance(agent.GetTransform().Position(), goal);
    EXPECT_LE(left, 1.5f + 0.05f);
    EXPECT_GE(left, 1.0f) << "stopped at the stopping distance, not on the goal";
    // Standing stays standing.
    const Vec3 stood = agent.GetTransform().Position();
    Step(30);
    EXPECT_LT(glm::distance(agent.GetTransform().Position(), stood), 0.05f);
    EXPECT_EQ(agent.DesiredVelocity(), kVecZero);
}

TEST_F(NavAgentTest, ADisabledAgentStandsWithNoDesiredVelocityAndChasesAgainOnceEnabled) {
    // At z = 10 the straight line to the goal clears the wall, so the test is about enabling and
    // not about finding a way.
    NavAgent& agent = AddAgent("Chaser", {-5, 0, 10});
    ASSERT_TRUE(agent.SetDestination({5, 0, 10}));
    Step(20);
    ASSERT_GT(glm::length(agent.DesiredVelocity()), 1.0f);
    agent.SetEnabled(false);
    EXPECT_EQ(agent.DesiredVelocity(), kVecZero);
    EXPECT_FALSE(agent.IsOnNavMesh());
    // Being refused here matters later: the agent must not pick this destination up when it is
    // enabled again.
    EXPECT_FALSE(agent.SetDestination({5, 0, 10}));
    const Vec3 stood = agent.GetTransform().Position();
    Step(30);
    EXPECT_EQ(agent.GetTransform().Position(), stood);
    EXPECT_EQ(agent.DesiredVelocity(), kVecZero);
    // Enabled again it has no destination until it is given one, then walks on.
    agent.SetEnabled(true);
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_EQ(agent.DesiredVelocity(), kVecZero);
    ASSERT_TRUE(agent.SetDestination({5, 0, 10}));
    Step();
    EXPECT_GT(agent.DesiredVelocity().x, 0.5f);
    ASSERT_GT(WalkUntilStopped(agent, 10 * 60), 0);
    EXPECT_LT(glm::distance(agent.GetTransform().Position(), Vec3{5, 0, 10}), 0.2f);
}

TEST_F(NavAgentTest, KeepsUpWithATargetThatMovesEveryFrame) {
    NavAgent& agent = AddAgent("Hound", {-6, 0, -12});
    agent.speed = 6.0f;
    agent.stoppingDistance = 1.0f;
    // The quarry walks at 3 m/s along z on the far side of the wall.
    Vec3 quarry{6, 0, -12};
    for (int frame = 0; frame < 8 * 60; ++frame) {
        // Covering 24 m at 3 m/s takes 8 s, the length of the loop, so the quarry is moving almost
        // to the last frame. The agent is twice as fast and has to make up the detour round the
        // wall.
        quarry.z = std::min(12.0f, quarry.z + 3.0f / 60.0f);
        agent.SetDestination(quarry);
        Step();
    }
    // The quarry ends at x = 6, across the wall, so being near it also shows that the agent got
    // round. The extra 0.3 m allows for lag behind a moving target.
    EXPECT_LT(glm::distance(agent.GetTransform().Position(), quarry), 1.0f + 0.3f);
}

TEST_F(NavAgentTest, AnArrivedAgentAskedEveryFrameStandsUntilItsTargetMovesOutOfReach) {
    NavAgent& agent = AddAgent("Chaser", {-12, 0, 12});
    agent.stoppingDistance = 2.0f;
    Vec3 target{-4, 0, 12};
    // Captures the target by reference, so changing it between calls redirects the next chase. The
    // destination is set again before every step, which must not restart an agent that has
    // arrived.
    auto chase = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            agent.SetDestination(target);
            Step();
        }
    };
    chase(5 * 60);
    const Vec3 arrived = agent.GetTransform().Position();
    EXPECT_NEAR(glm::distance(arrived, target), 2.0f, 0.1f);
    chase(15 * 60);
    EXPECT_LT(glm::distance(agent.GetTransform().Position(), arrived), 0.01f) << "crept towards the target";
    EXPECT_EQ(agent.DesiredVelocity(), kVecZero);
    // A target that moves closer leaves it standing; one that moves away is followed.
    target.x = -7.0f;
    chase(60);
    EXPECT_LT(glm::distance(agent.GetTransform().Position(), arrived), 0.01f);
    // From about (-6, 12) this is roughly 4.5 m away, beyond the stopping distance of 2, so the
    // agent has to walk again.
    target = {-4, 0, 16};
    chase(5 * 60);
    EXPECT_NEAR(glm::distance(agent.GetTransform().Position(), target), 2.0f, 0.1f);
}

TEST_F(NavAgentTest, ACrowdChasingOneTargetDoesNotWalkThroughItself) {
    std::vector<NavAgent*> crowd;
    for (int i = 0; i < 36; ++i) {
        // Six by six agents 1.5 m apart, filling x from -16 to -8.5 and z from 6 to 13.5. The
        // front rows start level with the wall's end, so the crowd has to squeeze past it.
        NavAgent& agent = AddAgent("Chaser", {-16.0f + 1.5f * static_cast<float>(i % 6), 0,
                                              6.0f + 1.5f * static_cast<float>(i / 6)});
        agent.stoppingDistance = 1.0f;
        crowd.push_back(&agent);
    }
    // Frames in which some two agents stand closer than one radius, centre to centre.
    int crossed = 0;
    const int frames = 12 * 60;
    for (int frame = 0; frame < frames; ++frame) {
        const float t = static_cast<float>(frame) / 60.0f;
        // The target circles (8, 12) at a radius of 4 m and 0.5 rad/s, which is 2 m/s. It stays on
        // the far side of the wall, with x between 4 and 12.
        const Vec3 target{8.0f + 4.0f * std::sin(0.5f * t), 0, 12.0f + 4.0f * std::cos(0.5f * t)};
        for (NavAgent* agent : crowd) agent->SetDestination(target);
        Step();
        bool any = false;
        // Both loops stop at the first close pair, so a frame counts once however many agents
        // overlap in it.
        for (std::size_t i = 0; i < crowd.size() && !any; ++i) {
            for (std::size_t j = i + 1; j < crowd.size() && !any; ++j) {
                // Half the sum of the two radii equals one radius when they are the same size.
                // Touching agents are two radii apart, so this counts deep overlaps and not mere
                // contact.
                any =
                    glm::distance(crowd[i]->GetTransform().Position(), crowd[j]->GetTransform().Position()) <
                    0.5f * (crowd[i]->radius + crowd[j]->radius);
            }
        }
        if (any) ++crossed;
    }
    // Allows 720 / 20 = 36 frames, exclusive, since brief overlaps in a dense crowd are tolerated.
    EXPECT_LT(crossed, frames / 20) << "agents walked through each other in " << crossed << " frames";
    float nearest = 1e9f;
    // The target's place at t = 12 s, where 0.5 * 12 = 6 rad. The last frame used t = 719 / 60, a
    // difference far below the tolerance.
    const Vec3 end{8.0f + 4.0f * std::sin(6.0f), 0, 12.0f + 4.0f * std::cos(6.0f)};
    for (NavAgent* agent : crowd)
        nearest = std::min(nearest, glm::distance(agent->GetTransform().Position(), end));
    EXPECT_LT(nearest, 1.5f) << "the crowd reached the target";
}

TEST_F(NavAgentTest, TheTransformFollowsUnlessToldNot) {
    NavAgent& turner = AddAgent("Turner", {-5, 0, 12});
    NavAgent& still = AddAgent("Still", {-5, 0, -12});
    still.updatePosition = false;
    still.updateRotation = false;
    // Faces away from the walking direction of yaw 90, so a rotation written by the agent would
    // show.
    still.GetTransform().SetRotation(Euler(0, 180, 0));
    for (NavAgent* agent : {&turner, &still}) {
        const Vec3 at = agent->GetTransform().Position();
        ASSERT_TRUE(agent->SetDestination(at + Vec3{8, 0, 0}));
    }
    Step(60);
    EXPECT_GT(turner.GetTransform().Position().x, -3.0f);
    // Compared through DeltaAngle so that a yaw reported on the other side of the wrap still
    // counts as close.
    EXPECT_NEAR(DeltaAngle(YawOf(Forward(turner.GetTransform().Rotation())), 90.0f), 0.0f, 5.0f)
        << "faces +x, where it walks";
    EXPECT_NEAR(still.GetTransform().Position().x, -5.0f, 1e-4f);
    // The agent's own motion goes on apart from the transform, so its velocity is non-zero while
    // the object stays at x = -5.
    EXPECT_GT(still.Velocity().x, 1.0f) << "the agent itself still walks";
    EXPECT_NEAR(DeltaAngle(YawOf(Forward(still.GetTransform().Rotation())), 180.0f), 0.0f, 1e-3f);
}

TEST_F(NavAgentTest, AnAgentMovedByHandWalksOnFromWhereItWasPut) {
    NavAgent& agent = AddAgent("Walker", {-5, 0, 12});
    ASSERT_TRUE(agent.SetDestination({5, 0, 12}));
    Step(10);
    agent.GetTransform().SetPosition({-5, 0, -12});
    Step();
    // One step after the move the agent must still be near z = -12; a agent that wrote back its
    // former position would be at z = 12.
    EXPECT_LT(agent.GetTransform().Position().z, -11.0f);
    // The straight line from (-5, -12) to (5, 12) crosses the wall at its middle, so the agent
    // needs a new route from its new place, not the rest of the old one.
    ASSERT_GT(WalkUntilStopped(agent, 20 * 60), 0);
    EXPECT_LT(glm::distance(agent.GetTransform().Position(), Vec3{5, 0, 12}), 0.2f);
}

TEST_F(NavAgentTest, AnAgentThatCameBeforeTheMeshWalksOnceItIsBaked) {
    surface->SetEnabled(false);  // drops the mesh
    NavAgent& agent = AddAgent("Early", {-5, 0, 12});
    EXPECT_FALSE(agent.SetDestination({5, 0, 12}));
    Step(5);
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_EQ(agent.DesiredVelocity(), kVecZero);
    surface->SetEnabled(true);
    ASSERT_TRUE(surface->Bake());
    // Read straight after the bake with no step between, so the agent has to join the new mesh as
    // part of the bake or of this call.
    EXPECT_TRUE(agent.IsOnNavMesh());
    // No destination is set again: the one refused before the bake must have been kept. This
    // differs from disabling an agent, which makes it forget.
    ASSERT_GT(WalkUntilStopped(agent, 10 * 60), 0);
    EXPECT_LT(glm::distance(agent.GetTransform().Position(), Vec3{5, 0, 12}), 0.2f);
}

TEST_F(NavAgentTest, AnUnreachableDestinationLeadsAsCloseAsTheMeshAllows) {
    // The island covers z from 27 to 33 while the floor ends at 20, leaving a gap of 7 m.
    AddBox("Island", {0, 0.5f, 30}, {6, 1, 6});
    ASSERT_TRUE(surface->Bake());
    NavAgent& agent = AddAgent("Walker", {0, 0, 12});
    // Accepted although no path gets there, because the point itself lies on the mesh; the agent
    // then heads for the nearest reachable place. A point with no mesh near it is refused, as the
    // last check shows.
    ASSERT_TRUE(agent.SetDestination({0, 1, 30}));
    ASSERT_GT(WalkUntilStopped(agent, 10 * 60), 0);
    // The floor's edge at 20 less the 0.5 m agent radius by which the mesh is held back.
    EXPECT_NEAR(agent.GetTransform().Position().z, 20.0f - 0.5f, 0.3f);
    EXPECT_FALSE(agent.SetDestination({0, 0, 100})) << "off the mesh";
}

}  // namespace
}  // namespace engine::test
