/*
 * Drives the real game scenes to check that one popup card is seen at a time and that Escape, taps
 * and keys go to the card on top. PopupOrder installs the house ads, then brings the game to the
 * menu or into a run; ExpectOnTop compares what the popup stack, the screen, Escape and a tap each
 * say is on top. The table cases carry functions that receive the fixture and open or close popups
 * through its public wrappers. Frames are run after each change before it is judged, since cards
 * need time to come and go. RunEndCards reuses the same start to measure the cards after a death.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/Ads.h"
#include "host/anim/Appearance.h"
#include "host/platform/AdService.h"
#include "host/platform/HouseAds.h"
#include "host/uikit/RectTransform.h"
#include "host/uikit/UiInput.h"
#include "progress/QuestManager.h"
#include "run/GameFlowManager.h"
#include "services/HouseAdScreen.h"
#include "services/InterstitialAdsManager.h"
#include "shop/CollectedManager.h"
#include "spawn/SpawnManager.h"
#include "tests/scenes/SceneFixture.h"
#include "ui/DialogManager.h"
#include "ui/PadFocus.h"
#include "ui/PopupBack.h"
#include "ui/PopupStack.h"

namespace {

using Panel = ui::WidgetManager::Panel;

// The real game with the house ads, so the ad card and the rewards can be seen through.
class PopupOrder : public scenetest::SceneFixture {
  public:
    // For the tables of cases.
    ui::WidgetManager& W() { return widgets(); }
    engine::Engine& E() { return e(); }
    void TapOn(engine::SceneObject& o) { Tap(o); }

  protected:
    // The house ads go in before the base SetUp, so whatever it starts already finds them. The
    // service they displace is kept for TearDown to put back.
    void SetUp() override {
        previousAds_ = platform::InstallAdService(content::MakeAdService(content::AdsMode::House));
        SceneFixture::SetUp();
    }
    // The reverse order of SetUp: the scenes come down while the house ads are still installed,
    // and only then does the earlier service return.
    void TearDown() override {
        SceneFixture::TearDown();
        platform::InstallAdService(std::move(previousAds_));
    }
    // The default of no diamonds matters to the refillWithTooFewDiamonds case: with any to spend,
    // Refill might not lead to the diamonds popup.
    void InMenu(int diamonds = 0) {
        ASSERT_NO_FATAL_FAILURE(
            ReturningPlayer([diamonds](progress::MainManager& s) { s.diamonds = diamonds; }));
    }
    player::Player* hero() { return e().Find<player::Player>(); }
    // Polled while scenes load, when there may be no player yet, hence the null check before the
    // question.
    bool InputOpen() { return hero() != nullptr && hero()->CanHandleInput(); }
    // Starts a run as a player does, with Enter on the menu, once the play button is up. A failed
    // ASSERT here returns only from this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    void InARun() {
        ASSERT_NO_FATAL_FAILURE(InMenu());
        ASSERT_TRUE(RunUntil([&] { return widgets().PlayButton->activeInHierarchy(); }, 120));
        Press(engine::Key::Enter);
        ASSERT_TRUE(RunUntilScene("Game"));
        ASSERT_TRUE(RunUntil([&] { return InputOpen(); }, 400));
        // What has spawned so far is removed, so it cannot touch the hero while a test waits.
        e().Find<spawn::SpawnManager>()->DestroySpawned();
    }
    // The panel must have a direct part named "Card"; the result is dereferenced without a check.
    engine::SceneObject& CardOf(const Panel& panel) { return *panel->FindChild("Card"); }
    // Being active is not enough: a card under another can stay active and be faded out, by itself
    // or through a parent, and then it does not count as seen.
    bool Seen(const engine::SceneObject& o) {
        return o.activeInHierarchy() && anim::InheritedAlpha(o) > 0.01f;
    }
    // The popup cards a player sees now.
    std::vector<const engine::SceneObject*> SeenCards() {
        std::vector<const engine::SceneObject*> seen;
        for (const engine::SceneObject* card : e().Find<ui::PopupStack>()->Cards())
            if (Seen(*card)) seen.push_back(card);
        return seen;
    }
    // Where Escape and a tap in the middle of the screen go.
    const engine::SceneObject* EscapeGoesTo() {
        // Null when no close button would answer Escape. Inside() takes that null as "not in the
        // panel", so the expectation fails instead of crashing.
        const uikit::Button* close = e().Find<ui::PopupBack>()->TopClose();
        return close ? &close->object() : nullptr;
    }
    const engine::SceneObject* TapGoesTo() { return uikit::UiInput::HitTest(e(), {540.f, 960.f}); }
    // Searches the object itself and then its children depth first, so with duplicate names the
    // first in child order wins. Null when no object has the name.
    static engine::SceneObject* Named(engine::SceneObject& o, std::string_view name) {
        if (o.name == name) return &o;
        for (size_t i = 0; i < o.childCount(); ++i)
            if (engine::SceneObject* f = Named(o.child(i), name)) return f;
        return nullptr;
    }
    // Walks up the parents; the panel counts as inside itself, and a null start gives false.
    static bool Inside(const engine::SceneObject* o, const engine::SceneObject& panel) {
        for (; o != nullptr; o = o->parent())
            if (o == &panel) return true;
        return false;
    }
    // Asks four independent sources for the top popup: the stack's order, the cards visible,
    // Escape's target and the tap's target. A card could be first in the stack and still be
    // covered, or be visible and not get the input, so no single check would do.
    void ExpectOnTop(const Panel& panel, const char* what) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(panel->activeInHierarchy());
        EXPECT_EQ(e().Find<ui::PopupStack>()->Top(), &CardOf(panel));
        const auto seen = SeenCards();
        // Fatal on purpose: seen[0] below needs an element to be there.
        ASSERT_EQ(seen.size(), 1u) << "one card at a time";
        EXPECT_EQ(seen[0], &CardOf(panel));
        EXPECT_TRUE(Inside(EscapeGoesTo(), *panel)) << "Escape closes the one on top";
        const engine::SceneObject* tap = TapGoesTo();
        // The middle of the screen may fall on a veil instead of the card. One outside the panel
        // is accepted by its name, but only while visible, and a tap that hits nothing fails.
        EXPECT_TRUE(Inside(tap, *panel) || (tap && tap->name == "Veil" && Seen(*tap)))
            << "a tap lands on the one on top";
    }

    std::unique_ptr<platform::AdService> previousAds_;
};

// One pair of popups. The panels are pointers to members, because the table is built before a test
// has a WidgetManager; `widgets().*c.below` picks the real panel once the game runs.
struct StackCase {
    const char* label;
    Panel ui::WidgetManager::*below;
    std::function<void(PopupOrder&)> openBelow;
    Panel ui::WidgetManager::*above;
    std::function<void(PopupOrder&)> openAbove;
};

class PopupsOverPopups : public PopupOrder, public ::testing::WithParamInterface<StackCase> {};

// A popup opened from a popup comes on top, alone on screen, and takes the input; closing it
// (with Escape, as its close button does) returns to the one below, whole again.
TEST_P(PopupsOverPopups, TheNewerComesOnTopAndClosingItReturnsToTheOneBelow) {
    const StackCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(InMenu());
    c.openBelow(*this);
    Frames(40);
    ASSERT_NO_FATAL_FAILURE(ExpectOnTop(widgets().*c.below, "the first popup"));
    c.openAbove(*this);
    Frames(40);
    ASSERT_NO_FATAL_FAILURE(ExpectOnTop(widgets().*c.above, "the popup opened from it"));
    // From here the lower popup has to pass the same four checks as when it was first opened, so a
    // card left faded or without input is caught too.
    Press(engine::Key::Escape);
    Frames(40);
    EXPECT_FALSE((widgets().*c.above)->activeInHierarchy());
    ExpectOnTop(widgets().*c.below, "back to the first");
}

// The label becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PopupsOverPopups,
    ::testing::Values(StackCase{"refillWithTooFewDiamonds", &ui::WidgetManager::BuyEnergy,
                                [](PopupOrder& t) {
                                    // No energy here and no diamonds from InMenu: the refill is
                                    // wanted and cannot be paid for.
                                    t.E().Find<progress::MainManager>()->energy = 0;
                                    t.W().SetBuyEnergy(true);
                                },
                                &ui::WidgetManager::BuyDiamonds,
                                [](PopupOrder& t) {
                                    // Goes through the Refill button itself instead of opening the
                                    // shop directly, so the button's own choice of popup is
                                    // tested.
                                    t.TapOn(
                                        *t.W().BuyEnergy->FindChild("Card")->FindChild("Refill"));
                                }},
                      StackCase{"aRewardOverTheStarShop", &ui::WidgetManager::BuyDiamonds,
                                [](PopupOrder& t) { t.W().SetDiamondsShop(true); },
                                &ui::WidgetManager::CollectedItem,
                                [](PopupOrder& t) {
                                    t.E().Find<shop::CollectedManager>()->ShowPopup(
                                        {shop::CollectedItem("", "coin_gold", "", 50)});
                                }},
                      StackCase{"aRewardOverTheDaysInARow", &ui::WidgetManager::DaysInRow,
                                [](PopupOrder& t) { t.W().SetDaysInRow(true); },
                                &ui::WidgetManager::CollectedItem,
                                [](PopupOrder& t) {
                                    t.E().Find<shop::CollectedManager>()->ShowPopup(
                                        {shop::CollectedItem("", "star", "", 50)});
                                }},
                      StackCase{"theStarShopOverTheSettings", &ui::WidgetManager::SettingsMenu,
                                [](PopupOrder& t) { t.W().SetSettings(true); },
                                &ui::WidgetManager::BuyDiamonds,
                                [](PopupOrder& t) { t.W().SetDiamondsShop(true); }}),
    [](const auto& info) { return std::string(info.param.label); });

// Escape on the main menu asks whether to leave; Escape again (or Cancel) stays, Quit leaves.
// With a popup open, Escape closes that one and asks nothing.
TEST_F(PopupOrder, EscapeOnTheMainMenuAsksWhetherToQuit) {
    // Five Escapes in turn: the first closes the settings, the second brings the quit card, the
    // third dismisses it, the fourth brings it back for Stay and the fifth for Quit. Each one
    // depends on the state the last left, so a step cannot be dropped alone.
    ASSERT_NO_FATAL_FAILURE(InMenu());
    widgets().SetSettings(true);
    Frames(40);
    Press(engine::Key::Escape);
    Frames(40);
    EXPECT_FALSE(widgets().SettingsMenu->activeInHierarchy());
    EXPECT_FALSE(widgets().QuitGame->activeInHierarchy()) << "the popup took that Escape";
    Press(engine::Key::Escape);
    Frames(30);
    ASSERT_NO_FATAL_FAILURE(ExpectOnTop(widgets().QuitGame, "the quit card"));
    Press(engine::Key::Escape);
    Frames(40);
    EXPECT_FALSE(widgets().QuitGame->activeInHierarchy()) << "Escape again stays";
    Press(engine::Key::Escape);
    Frames(30);
    Tap(*CardOf(widgets().QuitGame).FindChild("Stay"));
    Frames(40);
    EXPECT_FALSE(widgets().QuitGame->activeInHierarchy());
    // Checked after both ways of staying, so neither Escape nor Stay may have asked to quit.
    EXPECT_FALSE(e().quitAsked());
    Press(engine::Key::Escape);
    Frames(30);
    Tap(*CardOf(widgets().QuitGame).FindChild("Quit"));
    EXPECT_TRUE(e().quitAsked());
}

// A key a popup took is the popup's: the run under it does not hop on it.
struct TakenKeyCase {
    const char* label;
    std::function<void(PopupOrder&)> open;
    // Asked before each press, so it decides how many presses the popup gets.
    std::function<bool(PopupOrder&)> up;
    std::function<void(PopupOrder&)> close;  // after the presses, if they did not close it
};

class TakenKeys : public PopupOrder, public ::testing::WithParamInterface<TakenKeyCase> {};

// Presses W while the popup is up, then closes it and waits to see whether the run acts on those
// presses late.
TEST_P(TakenKeys, TheRunDoesNotHopOnTheKeysThatAnsweredAPopup) {
    const TakenKeyCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(InARun());
    auto& flow = *e().Find<run::GameFlowManager>();
    // A copy taken before the popup opens, to compare with the hero's place at the end.
    const engine::Vec3 at = hero()->object().position();
    c.open(*this);
    Frames(30);
    ASSERT_TRUE(c.up(*this));
    // Stops as soon as the popup is gone, because a W after that would be a real hop. If the
    // second press ends a dialog, only two are sent; a shop that stays open takes all six and is
    // closed below.
    for (int i = 0; i < 6 && c.up(*this); ++i) {
        Press(engine::Key::W);
        Frames(20);
        // The run may be going on under the popup, so new spawns are cleared each round before
        // they can reach the hero.
        e().Find<spawn::SpawnManager>()->DestroySpawned();
    }
    // An empty std::function tests as false, so a case given {} must have closed itself by now.
    if (c.close) c.close(*this);
    Frames(40);
    ASSERT_FALSE(c.up(*this));
    // Time for a hop that was stored up to show itself; without the wait a late one would go
    // unnoticed.
    Frames(120);
    EXPECT_EQ(flow.score, 0);
    EXPECT_EQ(hero()->object().position().y, at.y) << "no hop came through";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TakenKeys,
    ::testing::Values(
        TakenKeyCase{"aFreedAnimalsGreeting",
                     [](PopupOrder& t) { t.E().Find<ui::DialogManager>()->ShowDialog("intro"); },
                     [](PopupOrder& t) { return t.E().Find<ui::DialogManager>()->showing(); },
                     {}},
        // A popup that does not stop the run: the keys that steer it are still its own.
        TakenKeyCase{"theStarShopOverARun", [](PopupOrder& t) { t.W().SetDiamondsShop(true); },
                     [](PopupOrder& t) { return t.W().BuyDiamonds->activeInHierarchy(); },
                     [](PopupOrder& t) { t.W().SetDiamondsShop(false); }}),
    [](const auto& info) { return std::string(info.param.label); });

// Enter presses the ad card's Close once it shows, and never before (that would skip an ad).
TEST_F(PopupOrder, EnterClosesTheAdCardOnceItMayBeClosed) {
    ASSERT_NO_FATAL_FAILURE(InMenu());
    auto* interstitial = e().Find<services::InterstitialAdsManager>();
    ASSERT_NE(interstitial, nullptr);
    interstitial->LoadAd();
    interstitial->ShowAd();
    auto* card = e().Find<services::HouseAdScreen>();
    ASSERT_TRUE(RunUntil([&] { return card->isShowing(); }, 5));
    Press(engine::Key::Enter);
    EXPECT_TRUE(card->isShowing()) << "not before its Close shows";
    // CanClose is asked of the house ads themselves. The cast works because SetUp installed that
    // service, and gives null for another kind.
    auto* house = dynamic_cast<platform::HouseAds*>(&platform::Ads());
    ASSERT_NE(house, nullptr);
    // The limit is 60 * 30 = 1800, against 5 for the card to appear: the ad has to run its time
    // before it can be closed.
    ASSERT_TRUE(RunUntil([&] { return house->CanClose(); }, 60 * 30));
    // The ad may be closable slightly before the card has its button ready, so the card gets two
    // frames to catch up.
    Frames(2);
    Press(engine::Key::Enter);
    EXPECT_FALSE(card->isShowing());
}

// A popup opened with the mouse shows the ring at the first key, on its main button.
TEST_F(PopupOrder, APopupOpenedWithTheMouseShowsTheRingAtTheFirstKey) {
    ASSERT_NO_FATAL_FAILURE(InMenu());
    engine::SceneObject* settings = Named(*widgets().MainMenu, "Settings");
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(RunUntil([&] { return widgets().PlayButton->activeInHierarchy(); }, 120));
    Frames(60);  // the leaves gone
    Tap(*settings);
    Frames(40);
    ASSERT_TRUE(widgets().SettingsMenu->activeInHierarchy());
    auto* focus = e().Find<ui::PadFocus>();
    EXPECT_FALSE(focus->ring->activeSelf()) << "no ring for the mouse";
    Press(engine::Key::S);
    ASSERT_TRUE(focus->ring->activeSelf()) << "the first key shows it";
    ASSERT_NE(focus->Focused(), nullptr);
    // Copied as text, since the focus moves on the next press and the two names are compared
    // afterwards.
    const std::string first = focus->Focused()->object().name;
    EXPECT_EQ(first, "Sound") << "where the ring starts: that key only shows it";
    Press(engine::Key::S);
    EXPECT_NE(focus->Focused()->object().name, first) << "the next one moves it";
}

}  // namespace

namespace {

// The run's end cards, laid out for the state they open in.
class RunEndCards : public PopupOrder {
  protected:
    run::GameFlowManager& flow() { return *e().Find<run::GameFlowManager>(); }
    // Screen rectangles have y growing upwards: min.y is the lower edge and max().y the upper. The
    // gap between two parts is therefore the upper one's min.y less the lower one's max().y.
    uikit::Rect RectOf(const engine::SceneObject& o) {
        return o.GetComponent<uikit::RectTransform>()->screenRect();
    }
    // A death leads either to the resurrection offer or straight to the end card, and this returns
    // on whichever comes first. The caller has to handle the one it does not want.
    void Die() {
        hero()->onDie();
        ASSERT_TRUE(
            RunUntil([&] { return flow().isOfferOpen() || widgets().EndGame->activeSelf(); }, 300));
        Frames(30);
    }
};

// The second offer has no advertisement: the stars button stands in the middle of the card,
// not where the first offer had it over the advertisement's button.
TEST_F(RunEndCards, TheSecondResurrectionOfferHasNoHoleWhereTheAdWas) {
    ASSERT_NO_FATAL_FAILURE(InARun());
    // Set before the death, so the offer that follows is already the second.
    flow().ressurectsCount = 1;
    flow().score = 6;  // a run worth going on with
    ASSERT_NO_FATAL_FAILURE(Die());
    ASSERT_TRUE(flow().isOfferOpen());
    engine::SceneObject& card = CardOf(widgets().RessurectPlayer);
    ASSERT_FALSE(card.FindChild("BuyForAdButton")->activeSelf());
    const uikit::Rect heart = RectOf(*card.FindChild("Heart"));
    const uikit::Rect stars = RectOf(*card.FindChild("BuyForStars"));
    const uikit::Rect noThanks = RectOf(*card.FindChild("NoThanks"));
    // With the heart's lower edge at 900 and the button from 700 to 800, the gap above is 100. If
    // the gap below is 60, the difference of 40 passes; gaps of 180 and 60 would differ by 120 and
    // fail.
    const float above = heart.min.y - stars.max().y;
    const float below = stars.min.y - noThanks.max().y;
    EXPECT_GT(above, 40.f);
    EXPECT_GT(below, 40.f);
    EXPECT_NEAR(above, below, 60.f) << "the button between the heart and No, thanks";
}

// With the day's quests all done, the quests block is hidden and the card closes up over it:
// no empty half between the stars and the buttons.
TEST_F(RunEndCards, TheEndOfRunCardClosesUpOnceTheQuestsAreAllDone) {
    ASSERT_NO_FATAL_FAILURE(InARun());
    // Has to be set before the death, because the card is laid out for the state it opens in.
    e().Find<progress::QuestManager>()->isFinished = true;
    ASSERT_NO_FATAL_FAILURE(Die());
    // Whether an offer comes is not what this test is about, so one that does is declined to reach
    // the end card.
    if (flow().isOfferOpen()) flow().CancelRessurectiong();
    ASSERT_TRUE(RunUntil([&] { return widgets().EndGame->activeInHierarchy(); }, 120));
    Frames(30);
    engine::SceneObject& card = CardOf(widgets().EndGame);
    ASSERT_FALSE(card.FindChild("Quests")->activeSelf());
    const uikit::Rect coins = RectOf(*card.FindChild("Coins"));
    const uikit::Rect restart = RectOf(*card.FindChild("Restart"));
    const uikit::Rect whole = RectOf(card);
    // The two limits work together: under 300 the hidden block leaves no hole, over 40 the stars
    // and the button do not run into each other.
    EXPECT_LT(coins.min.y - restart.max().y, 300.f) << "no blank half";
    EXPECT_GT(coins.min.y - restart.max().y, 40.f);
    EXPECT_GE(restart.min.y, whole.min.y) << "the buttons still on the card";
    EXPECT_LE(coins.max().y, whole.max().y);
}

}  // namespace
