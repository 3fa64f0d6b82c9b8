/*
 * Runs each check twice, with reduced motion off and on, and compares particle bursts and easing
 * curves with what that setting allows.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "host/anim/AnimationClip.h"
#include "host/engine/Motion.h"
#include "host/render/ParticleSimulation.h"

namespace {

class CalmerScreen : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override { engine::SetReducedMotion(GetParam()); }
    // The setting outlives the test object, so it goes back to off here; a reduced case would
    // otherwise carry over into later tests of the same process.
    void TearDown() override { engine::SetReducedMotion(false); }
};

TEST_P(CalmerScreen, BurstsThinOutButStillShow) {
    const bool calm = GetParam();
    for (const int count : {1, 3, 12, 30}) {
        render::ParticleSimulation sim;
        render::BurstSettings s;
        s.count = count;
        sim.Burst({0, 0}, s);
        // Integer division, with a floor of one particle: when calm, 1 and 3 both give 1, 12 gives
        // 4 and 30 gives 10.
        const int expected = calm ? std::max(count / 3, 1) : count;
        EXPECT_EQ(sim.Alive(), static_cast<std::size_t>(expected)) << count;
    }
}

// The pop of a popup and the skeletons' snappy keys overshoot their end, then come back: the
// bounce a calmer screen leaves out.
TEST_P(CalmerScreen, NoEaseOvershootsItsEnd) {
    const bool calm = GetParam();
    for (const anim::Ease ease : {anim::Ease::OutBack, anim::Ease::OutBounce, anim::Ease::InBack}) {
        float least = 0.f, most = 0.f;
        float last = 0.f;
        bool backwards = false;
        for (int i = 0; i <= 100; ++i) {
            const float v = anim::ApplyEase(ease, static_cast<float>(i) / 100.f);
            least = std::min(least, v);
            most = std::max(most, v);
            // Catches a curve that turns back while staying between 0 and 1, which the two
            // extremes alone would miss.
            backwards = backwards || v < last - 1e-6f;
            last = v;
        }
        const bool overshoots = most > 1.0001f || least < -0.0001f || backwards;
        EXPECT_EQ(overshoots, !calm) << static_cast<int>(ease);
        EXPECT_FLOAT_EQ(last, 1.f);
    }
}

INSTANTIATE_TEST_SUITE_P(Motion, CalmerScreen, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Reduced" : "Full"; });

}  // namespace
