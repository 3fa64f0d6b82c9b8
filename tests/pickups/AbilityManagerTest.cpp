/*
 * Plays a run with the ability manager in it: a test sets an ability, hops into new phases and
 * reads back the active ability, the activations left, the effect objects and the panel. The
 * fixture clears the spawned objects and wires up an icon and a count label for the manager to
 * write to. Order matters in the checks: a hop spends an activation, but the end of an ability and
 * the new count text are looked for one frame later.
 */
#include <gtest/gtest.h>

#include "core/Directions.h"
#include "host/uikit/Image.h"
#include "host/uikit/Label.h"
#include "tests/support/RunFixture.h"

using pickups::AbilityTypes;
using runtest::RunFixture;

namespace {

class Abilities : public RunFixture {
  protected:
    void SetUp() override {
        RunFixture::SetUp();
        StartRun();
        spawner().DestroySpawned();
        // The ability panel's icon and count.
        engine::SceneObject& panel = e.CreateObject("AbilityStats");
        icon = &panel.AddComponent<uikit::Image>();
        count = &e.CreateObject("Count", &panel).AddComponent<uikit::Label>();
        // The manager only borrows these components, which belong to the scene objects made above.
        // They are wired before a test sets an ability, so the icon it sets can be read back.
        abilities().abilityImage = icon;
        abilities().TMP = count;
    }
    uikit::Image* icon = nullptr;
    uikit::Label* count = nullptr;
    // True when each spawn point of the current tile holds a Coin; one empty or different point is
    // enough for false. A tile with no spawn points would also count as rain.
    bool RainOnThisTile() {
        for (const auto& p : *spawner().spawnPoints)
            if (At(spawner().spawnedObjects, *p) != "Coin") return false;
        return true;
    }
};

}  // namespace

TEST_F(Abilities, StarRainForOneActivationRainsOnTheNextTileOnly) {
    abilities().SetActiveAbility(AbilityTypes::StarsRain, 1, "starsrain");
    EXPECT_TRUE(Open(widgets().AbilityStats));
    EXPECT_EQ(icon->sprite, "starsrain");
    Hop(core::Directions::up);
    EXPECT_TRUE(RainOnThisTile());
    EXPECT_EQ(abilities().activeAbility, AbilityTypes::StarsRain) << "through the whole phase";
    Frames(1);
    EXPECT_EQ(abilities().activeAbility, AbilityTypes::None) << "ended in the frame after";
    EXPECT_FALSE(Open(widgets().AbilityStats));
    Hop(core::Directions::up);
    EXPECT_FALSE(RainOnThisTile());
}

TEST_F(Abilities, EachNewPhaseSpendsOneActivationOfMostAbilities) {
    abilities().SetActiveAbility(AbilityTypes::DoubleCoins, 3, "doublecoins");
    // Starting from 3, the two hops here leave 2 and then 1, and the third hop below uses up the
    // last one and ends the ability.
    for (int left : {2, 1}) {
        Hop(core::Directions::up);
        Frames(1);
        EXPECT_EQ(abilities().activationsLeft, left);
        EXPECT_EQ(abilities().activeAbility, AbilityTypes::DoubleCoins);
        EXPECT_EQ(count->text, std::to_string(left));
    }
    Hop(core::Directions::up);
    Frames(1);
    EXPECT_EQ(abilities().activeAbility, AbilityTypes::None);
}

TEST_F(Abilities, TheShieldLastsWhileItIsNotHit) {
    abilities().SetActiveAbility(AbilityTypes::Shield, 1, "shield");
    // Four phases pass with a single activation and it is still there, because a new phase does
    // not charge a shield that was not hit. UseAbility below spends it directly, and the next
    // frame clears the ability.
    for (int i = 0; i < 4; ++i) Hop(core::Directions::up);
    EXPECT_EQ(abilities().activeAbility, AbilityTypes::Shield);
    EXPECT_EQ(abilities().activationsLeft, 1);
    abilities().UseAbility();
    Frames(1);
    EXPECT_EQ(abilities().activeAbility, AbilityTypes::None);
}

TEST_F(Abilities, TheCountFallsBelowZeroWhileNothingIsActiveAndAPickUpReplacesIt) {
    // The starting count is read rather than assumed. Phases go on subtracting with no ability
    // active and no floor at zero, so a start of 0 would show -3 after three hops.
    const int start = abilities().activationsLeft;
    for (int i = 0; i < 3; ++i) Hop(core::Directions::up);
    Frames(1);
    EXPECT_EQ(abilities().activationsLeft, start - 3);
    EXPECT_EQ(count->text, std::to_string(start - 3));
    // The pick-up assigns the count instead of adding to it: the result is 4, whatever negative
    // number stood there. The label follows a frame later.
    abilities().SetActiveAbility(AbilityTypes::Magnet, 4, "magnet");
    EXPECT_EQ(abilities().activationsLeft, 4);
    Frames(1);
    EXPECT_EQ(count->text, "4");
}

TEST_F(Abilities, EffectsShowForShieldAndMagnetAndASwitchDoesNotHideTheOldOne) {
    engine::SceneObject& shield = *abilities().shield;
    engine::SceneObject& magnet = *abilities().magnet;
    abilities().SetActiveAbility(AbilityTypes::Shield, 2, "shield");
    EXPECT_TRUE(shield.activeSelf());
    EXPECT_TRUE(abilities().EffectAppears(shield));
    abilities().SetActiveAbility(AbilityTypes::Magnet, 2, "magnet");
    EXPECT_EQ(abilities().activeAbility, AbilityTypes::Magnet);
    EXPECT_TRUE(abilities().EffectAppears(magnet));
    EXPECT_TRUE(abilities().EffectAppears(shield)) << "not hidden by the switch";
    // Disabling acts on the effect of the current ability, here the magnet. Its object stays
    // switched on, so EffectAppears and activeSelf have to be checked separately.
    abilities().DisableAbility();
    EXPECT_FALSE(abilities().EffectAppears(magnet));
    EXPECT_TRUE(magnet.activeSelf()) << "hiding only lowers appear";
    abilities().SetActiveAbility(AbilityTypes::Turbo, 2, "turbo");
    EXPECT_FALSE(abilities().abilityEffect) << "turbo has no effect object";
}

// Pick up a magnet, die, come back: the ability is over, its effect leaves and its panel goes,
// and the next pick-up works as on a fresh run.
TEST_F(Abilities, AResurrectionEndsTheAbilityWithItsEffectAndItsPanel) {
    abilities().SetActiveAbility(AbilityTypes::Magnet, 5, "magnet");
    engine::SceneObject& magnet = *abilities().magnet;
    flow().score = 6;
    player().onDie();
    // The offer must be open before the heart is bought, so the test stops here if it does not
    // open within 600 frames.
    ASSERT_TRUE(RunUntil([&] { return flow().isOfferOpen(); }, 600));
    flow().BuyHeartForAdd();
    ASSERT_TRUE(RunUntil([&] { return player().CanHandleInput(); }, 600));
    EXPECT_EQ(abilities().activeAbility, AbilityTypes::None);
    EXPECT_FALSE(abilities().EffectAppears(magnet));
    EXPECT_FALSE(Open(widgets().AbilityStats));
    // The panel counts as closed before its object is switched off; these frames give the fade
    // time to finish.
    Frames(60);
    EXPECT_FALSE(widgets().AbilityStats->activeSelf()) << "faded out, not counting on screen";

    abilities().SetActiveAbility(AbilityTypes::Magnet, 2, "magnet");
    EXPECT_TRUE(Open(widgets().AbilityStats));
    EXPECT_TRUE(abilities().EffectAppears(magnet));
    // A count of 2 shows that nothing of the 5 activations from before the death is carried over.
    Frames(1);
    EXPECT_EQ(count->text, "2");
}
