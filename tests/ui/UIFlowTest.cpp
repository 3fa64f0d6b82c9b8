/*
 * Checks how panels are shown and hidden through the widget manager when leaving takes an
 * animation. A hide does not switch a panel off at once: it starts the way out, waits until the
 * animator reaches fadeout, and then switches off the panel together with the child the hide
 * named. Two popups live inside one animated frame, so most cases are about shows and hides that
 * overlap on that frame. Each test asks for a change, runs frames to let the animation play, and
 * then reads the active flags.
 */
#include <gtest/gtest.h>

#include <memory>

#include "host/anim/Animator.h"
#include "host/anim/AnimatorDefinition.h"
#include "host/audio/AudioSystem.h"
#include "host/audio/HeadlessAudio.h"
#include "host/engine/Engine.h"
#include "ui/UIFlow.h"
#include "ui/WidgetManager.h"

namespace {

constexpr double kFlowFrame = 1.0 / 60.0;

// Screens with the shared popup frame and two popups inside it, and one panel animated on its
// own, each with the stock panel animation.
class UIFlowTest : public ::testing::Test {
  protected:
    // The audio system is installed for the whole process, so it goes in before any panel is used
    // and TearDown removes it again. RateUs and BuyDiamonds have no animator of their own: they
    // come and go with the wrapper's.
    void SetUp() override {
        audio::InstallSystem(
            std::make_unique<audio::AudioSystem>(std::make_shared<audio::HeadlessAudio>()));
        widgets = &e.CreateObject("Screens").AddComponent<ui::WidgetManager>();
        wrapper = &Animated("PopupWrapper");
        rateUs = &e.CreateObject("RateUs", wrapper);
        rateUs->SetActive(false);
        shop = &e.CreateObject("BuyDiamonds", wrapper);
        shop->SetActive(false);
        energy = &Animated("BuyEnergy");
        widgets->PopupWrapper = wrapper;
        widgets->RateUs = rateUs;
        widgets->BuyDiamonds = shop;
        widgets->BuyEnergy = energy;
    }
    void TearDown() override { audio::InstallSystem(nullptr); }

    // Builds a panel that starts switched off, with its flow already linked to its animator, so
    // the first show finds both ready.
    engine::SceneObject& Animated(const char* name) {
        engine::SceneObject& o = e.CreateObject(name);
        auto& animator = o.AddComponent<anim::Animator>(anim::PanelAnimation());
        o.AddComponent<ui::UIFlow>().animator = &animator;
        o.SetActive(false);
        return o;
    }
    anim::Animator& AnimatorOf(engine::SceneObject& o) { return *o.GetComponent<anim::Animator>(); }
    // Frames are 1/60 s long, so 60 of them give an animation one second to finish.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) e.Frame(kFlowFrame);
    }

    engine::Engine e;
    ui::WidgetManager* widgets = nullptr;
    engine::SceneObject* wrapper = nullptr;
    engine::SceneObject* rateUs = nullptr;
    engine::SceneObject* shop = nullptr;
    engine::SceneObject* energy = nullptr;
};

TEST_F(UIFlowTest, AnAnimatedPanelComesInAndIsSwitchedOffWhenItsFadeoutBegins) {
    widgets->SetBuyEnergy(true);
    EXPECT_TRUE(energy->activeSelf());
    Frames(30);
    EXPECT_TRUE(AnimatorOf(*energy).IsInState("appear"));
    widgets->SetBuyEnergy(false);
    EXPECT_TRUE(energy->activeSelf()) << "it leaves through its animation";
    bool sawFadeoutWhileOn = false;
    // The state is read before each frame while the panel is still on, so a panel that stayed on
    // for even one frame of fadeout would set the flag. The limit of 60 makes a panel that never
    // leaves fail the test instead of hanging it.
    for (int i = 0; i < 60 && energy->activeSelf(); ++i) {
        sawFadeoutWhileOn |= AnimatorOf(*energy).IsInState("fadeout");
        Frames(1);
    }
    EXPECT_FALSE(energy->activeSelf());
    EXPECT_FALSE(sawFadeoutWhileOn) << "switched off the frame fadeout began";
    EXPECT_EQ(AnimatorOf(*energy).currentStateName(), "hidden") << "ready to start over";

    widgets->SetBuyEnergy(true);
    Frames(1);
    EXPECT_TRUE(AnimatorOf(*energy).IsInState("appear"));
    // One frame is about 0.017 s, so a time under 0.1 s means the state was entered anew.
    EXPECT_LT(AnimatorOf(*energy).stateTime(), 0.1f) << "the next show starts from the beginning";
}

TEST_F(UIFlowTest, APanelHiddenWhileThePlayIsPausedStillLeaves) {
    widgets->SetBuyEnergy(true);
    Frames(30);
    // With the scale at 0 the way out can only finish if the panel's animation runs on unscaled
    // time.
    e.time().SetScale(0.f);
    widgets->SetBuyEnergy(false);
    Frames(60);
    EXPECT_FALSE(energy->activeSelf());
}

TEST_F(UIFlowTest, TwoWrappedPopupsShareTheFrameAndClosingTheTopReturnsToTheOther) {
    widgets->SetRateUs(true);
    widgets->SetDiamondsShop(true);
    Frames(30);
    EXPECT_TRUE(wrapper->activeSelf());
    EXPECT_TRUE(rateUs->activeSelf());
    EXPECT_TRUE(shop->activeSelf());
    EXPECT_EQ(&wrapper->child(wrapper->childCount() - 1), shop) << "the newer one on top";

    widgets->SetDiamondsShop(false);
    Frames(60);
    EXPECT_TRUE(wrapper->activeSelf()) << "the frame stays for the popup under it";
    EXPECT_FALSE(shop->activeSelf());
    // This needs both the popup's own flag and the frame to be on, so it also shows that the frame
    // did not leave with the shop.
    EXPECT_TRUE(rateUs->activeInHierarchy()) << "back to the one below";

    widgets->SetRateUs(false);
    Frames(60);
    EXPECT_FALSE(wrapper->activeSelf()) << "the last one out takes the frame along";
    EXPECT_FALSE(rateUs->activeSelf());
}

TEST_F(UIFlowTest, ClosingTheFrameLeavesEveryChildAsItWas) {
    widgets->SetRateUs(true);
    Frames(30);
    wrapper->GetComponent<ui::UIFlow>()->Close();
    Frames(60);
    EXPECT_FALSE(wrapper->activeSelf());
    // RateUs is out of sight because its parent is off, but its own flag is still on: closing the
    // frame directly names no child to switch off.
    EXPECT_TRUE(rateUs->activeSelf());
    EXPECT_FALSE(shop->activeSelf());
}

// A show does not withdraw a hide asked for earlier. It turns the animator back before fadeout, so
// the hide of RateUs keeps waiting and takes effect at the next fadeout, whoever asks for that
// one.
TEST_F(UIFlowTest, ShowingDuringAPendingHideDoesNotCancelIt) {
    widgets->SetRateUs(true);
    Frames(30);
    widgets->SetRateUs(false);
    Frames(2);  // on its way out, not yet in fadeout
    widgets->SetDiamondsShop(true);
    Frames(60);
    EXPECT_TRUE(wrapper->activeSelf()) << "shown again: the animator never reached fadeout";
    EXPECT_TRUE(rateUs->activeSelf());

    // The next time the frame fades out, the old hide runs too and takes its child along.
    wrapper->GetComponent<ui::UIFlow>()->Close();
    Frames(60);
    EXPECT_FALSE(wrapper->activeSelf());
    EXPECT_FALSE(rateUs->activeSelf());
    EXPECT_TRUE(shop->activeSelf()) << "Close names no child";
}

TEST_F(UIFlowTest, ASecondHideAskedForDuringTheFadeTakesItsChildAlong) {
    // Close one popup, then open and close another before the frame has faded out.
    widgets->SetRateUs(true);
    Frames(30);
    widgets->SetRateUs(false);
    Frames(2);
    // No frame runs between this show and the hide after it, so two hides wait for the same
    // fadeout, one naming RateUs and the other the shop. Both children have to go when it comes.
    widgets->SetDiamondsShop(true);
    widgets->SetDiamondsShop(false);
    Frames(60);
    EXPECT_FALSE(wrapper->activeSelf());
    EXPECT_FALSE(rateUs->activeSelf());
    EXPECT_FALSE(shop->activeSelf()) << "the second hide was lost with the first";

    // Showing the bare frame would reveal any child whose own flag had been left on.
    widgets->SetPopupWrapper(true);
    Frames(30);
    EXPECT_FALSE(rateUs->activeInHierarchy());
    EXPECT_FALSE(shop->activeInHierarchy()) << "a closed popup stays closed";
}

TEST_F(UIFlowTest, AHideCutShortBySwitchingThePanelOffIsNotCarriedIntoTheNextOne) {
    widgets->SetDiamondsShop(true);
    Frames(30);
    widgets->SetDiamondsShop(false);
    // The frame goes off before its animator reaches fadeout, so the waiting hide is dropped and
    // the shop's own flag stays on.
    wrapper->SetActive(false);  // the content switches the frame off directly
    widgets->SetRateUs(true);
    widgets->SetPopupWrapper(true);
    Frames(30);
    EXPECT_TRUE(shop->activeSelf()) << "its hide went with the frame";
    // This hide names only RateUs. Had the dropped one survived, the shop would be switched off at
    // the same fadeout.
    widgets->SetRateUs(false);
    Frames(60);
    EXPECT_FALSE(rateUs->activeSelf());
    EXPECT_TRUE(shop->activeSelf()) << "only what this hide names";
}

TEST_F(UIFlowTest, HidingAPanelThatIsAlreadyOffChangesNothing) {
    // The shop's own flag is on, but its parent is off, so it is not showing and the hide below
    // has nothing to animate.
    shop->SetActive(true);  // left on inside a closed frame
    widgets->SetDiamondsShop(false);
    widgets->SetBuyEnergy(false);
    // Gives a hide that had been queued by mistake the time to act before the flags are read.
    Frames(60);
    EXPECT_FALSE(wrapper->activeSelf());
    EXPECT_TRUE(shop->activeSelf());
    EXPECT_FALSE(energy->activeSelf());
    EXPECT_FALSE(AnimatorOf(*energy).GetBool("appear"));
}

}  // namespace
