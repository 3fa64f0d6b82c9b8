/*
 * Follows stars from touch to counter: what one is worth under each ability, how it flies to the
 * anchor under the camera and returns to the pool, and how a magnet phase makes stars follow the
 * character. The fixture starts a run on a cleared tile and places stars from the pool. Counters
 * are compared with values read beforehand, and the magnet tests depend on hops, because the pull
 * is switched on and off by new phases.
 */
#include <gtest/gtest.h>

#include "content/Hazards.h"
#include "core/Directions.h"
#include "core/PoolManager.h"
#include "pickups/Star.h"
#include "tests/support/RunFixture.h"

using engine::SceneObject;
using engine::Vec2;
using pickups::AbilityTypes;
using runtest::RunFixture;

namespace {

class Stars : public RunFixture {
  protected:
    void SetUp() override {
        RunFixture::SetUp();
        StartRun();
        spawner().DestroySpawned();
        spawner().DestroyOldInstant();
    }
    core::PoolManager& pool() { return *e.Find<core::PoolManager>(); }
    SceneObject& Place(std::string_view name, Vec2 at) {
        SceneObject* o = pool().Spawn(*e.FindTemplate(name), at);
        if (!o) throw std::runtime_error("nothing handed out");
        return *o;
    }
    // The counter anchor is taken as the first child of the main camera's object, so putting
    // another child ahead of it would break the tests that use it.
    SceneObject& anchor() { return e.mainCamera()->object().child(0); }
};

struct WorthCase {
    const char* name;
    AbilityTypes ability;
    int worth;
};

class StarWorth : public Stars, public ::testing::WithParamInterface<WorthCase> {};

}  // namespace

// Double coins is worth its name (the design leaves it open): every other ability leaves a star
// at one.
TEST_P(StarWorth, OneTouchCountsOnceAtTheStarsWorth) {
    // None stands for leaving the run as it is; SetActiveAbility is not called with it.
    if (GetParam().ability != AbilityTypes::None)
        abilities().SetActiveAbility(GetParam().ability, 5, "icon");
    const int stars = flow().stars, forGoal = flow().starsForGoal;
    SceneObject& star = Place(content::names::kStar, playerPos() + Vec2{0.3f, 0.f});
    // The touch may last over several frames, yet the star adds its worth once: with double coins,
    // 10 stars would become 12, not 14 or 16. The goal counter moves by the same amount.
    Frames(3);
    EXPECT_TRUE(star.GetComponent<pickups::Star>()->isCollected);
    EXPECT_EQ(flow().stars, stars + GetParam().worth);
    EXPECT_EQ(flow().starsForGoal, forGoal + GetParam().worth);
}

INSTANTIATE_TEST_SUITE_P(Abilities, StarWorth,
                         ::testing::Values(WorthCase{"None", AbilityTypes::None, 1},
                                           WorthCase{"DoubleCoins", AbilityTypes::DoubleCoins, 2},
                                           WorthCase{"StarsRain", AbilityTypes::StarsRain, 1},
                                           WorthCase{"Magnet", AbilityTypes::Magnet, 1},
                                           WorthCase{"Shield", AbilityTypes::Shield, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Stars, ACollectedStarFliesToTheCounterAndIsGivenBackTheStepItArrives) {
    SceneObject& star = Place(content::names::kStaticStar, playerPos() + Vec2{0.3f, 0.f});
    auto* s = star.GetComponent<pickups::Star>();
    Frames(1);
    ASSERT_TRUE(s->isCollected);
    Vec2 last = star.position().xy();
    int steps = 0;
    // The limit of 400 steps ends the loop for a star that never arrives, and the ASSERT below
    // then reports it.
    while (star.activeSelf() && steps < 400) {
        e.Frame(0.02);  // one physics step a frame
        ++steps;
        if (star.activeSelf()) {
            // With one physics step a frame, the distance moved may not exceed the speed times
            // 0.02 seconds; at a speed of 10 that is 0.2 units. The small extra allows for float
            // rounding.
            EXPECT_LE(engine::Distance(star.position().xy(), last), s->coinSpped * 0.02f + 1e-4f);
            last = star.position().xy();
        }
    }
    ASSERT_FALSE(star.activeSelf()) << "still flying after " << steps << " steps";
    EXPECT_EQ(star.position().xy(), anchor().position().xy()) << "no further than the counter";
    EXPECT_FALSE(s->isCollected);
}

TEST_F(Stars, AStarInFlightTouchedAgainCountsAgain) {
    SceneObject& star = Place(content::names::kStar, playerPos() + Vec2{0.3f, 0.f});
    Frames(1);
    // Read after the first touch has counted, so the extra one expected at the end belongs to the
    // second touch alone.
    const int stars = flow().stars;
    // The character steps away, then into the star's way again: the second touch is a second
    // star.
    auto& mover = *player().baseMovement;
    // A speed of zero keeps the mover from carrying the character away from the spots it is put on
    // by hand.
    mover.speed = 0.f;
    player().object().SetPosition({star.position().x + 5.f, star.position().y, 0.f});
    Frames(1);
    // A point 0.6 units further along the star's line to the counter, so the star runs into the
    // character on its way.
    const Vec2 ahead = engine::MoveTowards(star.position().xy(), anchor().position().xy(), 0.6f);
    player().object().SetPosition(ahead);
    Frames(1);
    EXPECT_TRUE(star.activeSelf());
    EXPECT_EQ(flow().stars, stars + 1);
}

TEST_F(Stars, TheMagnetPullsStarsFromTheNewPhaseOnAndNotBefore) {
    const Vec2 far = playerPos() + Vec2{-3.f, 3.f};
    SceneObject& early = Place(content::names::kStaticStar, far);
    abilities().SetActiveAbility(AbilityTypes::Magnet, 2, "magnet");
    Frames(10);
    EXPECT_EQ(early.position().xy(), far) << "placed before a phase found the magnet";
    Hop(core::Directions::up);
    EXPECT_TRUE(early.GetComponent<pickups::Star>()->isMagneted);
    // Either state proves the pull worked. A star that has already reached the counter is switched
    // off with isCollected cleared again, so checking that flag alone could miss it.
    ASSERT_TRUE(RunUntil(
        [&] { return !early.activeSelf() || early.GetComponent<pickups::Star>()->isCollected; },
        60));
}

TEST_F(Stars, StarsPulledAtTheMagnetsLastPhaseKeepFollowingUntilTheNextPhase) {
    abilities().SetActiveAbility(AbilityTypes::Magnet, 1, "magnet");
    Hop(core::Directions::up);  // the magnet's last phase
    Frames(1);
    EXPECT_EQ(abilities().activeAbility, AbilityTypes::None);
    // A star that received that phase's flag, handed out now, still follows.
    SceneObject& late = Place(content::names::kStar, playerPos() + Vec2{-6.f, 0.f});
    // The flag was set while this star still lay in the pool, so the new phase reaches stars in
    // stock as well, and handing one out does not clear it.
    EXPECT_TRUE(late.GetComponent<pickups::Star>()->isMagneted);
    Frames(3);
    // It started 6 units to the left. The two bounds show that it has moved towards the character
    // and has not yet arrived.
    EXPECT_LT(late.position().x, playerPos().x - 0.1f);
    EXPECT_GT(late.position().x, playerPos().x - 6.f);
    // No magnet is active at this new phase, so the flag is lowered, also for the stock that the
    // next star comes from.
    Hop(core::Directions::up);
    SceneObject& after = Place(content::names::kStar, playerPos() + Vec2{-6.f, 0.f});
    EXPECT_FALSE(after.GetComponent<pickups::Star>()->isMagneted);
}
