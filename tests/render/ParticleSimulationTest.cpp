/*
 * Steps particle bursts by fixed times and checks the live count and the particles handed to a
 * DrawList.
 */
#include <gtest/gtest.h>

#include "host/render/ParticleSimulation.h"

namespace {

// No jitter, drag or starting speed, so every particle behaves alike and results can be worked out
// by hand.
render::BurstSettings Dust() {
    render::BurstSettings s;
    s.count = 10;
    s.lifetime = 0.5f;
    s.lifetimeJitter = 0;
    s.gravity = {0, -10};
    s.drag = 0;
    s.speedMin = s.speedMax = 0;
    return s;
}

TEST(ParticleSimulation, BurstLivesForItsLifetimeAndFalls) {
    render::ParticleSimulation sim(64);
    sim.Burst({1, 2}, Dust());
    EXPECT_EQ(sim.Alive(), 10u);

    // Half of the 0.5 lifetime.
    sim.Step(0.25f);
    render::DrawList list;
    sim.AppendTo(list, {render::Space::World, 0, 3});
    ASSERT_EQ(list.Batches().size(), 1u);
    EXPECT_EQ(list.Batches()[0].count, 10u);
    EXPECT_EQ(list.Batches()[0].layering.order, 3);
    for (const auto& p : list.Particles()) {
        EXPECT_FLOAT_EQ(p.position.x, 1);
        EXPECT_LT(p.position.y, 2);          // gravity pulls down
        EXPECT_NEAR(p.size, 0.09f, 1e-4);    // halfway from 0.18 to 0
        EXPECT_NEAR(p.color.a, 0.5f, 1e-4);  // halfway faded
    }

    // Total age 0.55, past the lifetime. With nothing alive, AppendTo must not even add an empty
    // batch.
    sim.Step(0.3f);
    EXPECT_EQ(sim.Alive(), 0u);
    list.Clear();
    sim.AppendTo(list, {});
    EXPECT_TRUE(list.Empty());
}

TEST(ParticleSimulation, BurstsPastCapacityReplaceOldParticles) {
    render::ParticleSimulation sim(16);
    auto s = Dust();
    s.count = 12;
    sim.Burst({}, s);
    // 24 particles are asked of 16 slots, so the second burst takes over 8 from the first.
    sim.Burst({}, s);
    EXPECT_EQ(sim.Alive(), 16u);
    EXPECT_EQ(sim.Capacity(), 16u);
}

TEST(ParticleSimulation, SpreadStaysInsideTheCone) {
    render::ParticleSimulation sim(64);
    auto s = Dust();
    s.count = 40;
    s.gravity = {0, 0};
    s.speedMin = s.speedMax = 1;
    s.direction = 90;
    // The full angle, 30 degrees to each side. At speed 1 for 0.1 seconds each particle travels
    // 0.1, so y is at least 0.1 cos 30 and x at most 0.1 sin 30.
    s.spread = 60;
    sim.Burst({}, s);
    sim.Step(0.1f);
    render::DrawList list;
    sim.AppendTo(list, {});
    for (const auto& p : list.Particles()) {
        // within 30 degrees of straight up
        EXPECT_GT(p.position.y, 0.1f * 0.866f - 1e-4f);
        EXPECT_LE(std::abs(p.position.x), 0.1f * 0.5f + 1e-4f);
    }
}

}  // namespace
