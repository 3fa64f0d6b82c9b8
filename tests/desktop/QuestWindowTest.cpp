/*
 * Photographs the quest list, the reward popups, the daily panels, a quest notice during a run and
 * the end-of-run card. The shared set-up brings a returning player to the main menu, takes the
 * days-in-a-row offer's picture and closes it, so each test starts from a clear menu. Tests then
 * edit the live quest set in place or broadcast a quest event, open a panel, let frames pass and
 * take a shot. Each shot also fails if the screen has too few colours to have been drawn.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "content/GameScenes.h"
#include "core/EventManager.h"
#include "host/audio/AudioSystem.h"
#include "host/audio/HeadlessAudio.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/platform/CloudStore.h"
#include "host/platform/Reachability.h"
#include "host/render/SceneDrawer.h"
#include "host/render/SpriteLibrary.h"
#include "host/platform/sdl/DesktopWindow.h"
#include "host/render/sdl/SdlRenderer.h"
#include "host/storage/DataFolder.h"
#include "host/text/Localization.h"
#include "player/Player.h"
#include "progress/DaysInRow.h"
#include "progress/MainManager.h"
#include "progress/QuestManager.h"
#include "run/GameFlowManager.h"
#include "shop/CollectedManager.h"
#include "tests/desktop/GameOnScreen.h"
#include "tests/storage/TempFolder.h"
#include "ui/WidgetManager.h"

namespace {

// The quest and reward screens in the real window, for a player who has been here before.
class QuestWindowTest : public desktoptest::GameOnScreen {
  protected:
    void SetUp() override {
        GameOnScreen::SetUp();
        // A fatal assertion in the base set-up only returns from that function, so it is checked
        // here before the engine is used.
        if (HasFatalFailure()) return;
        // An earlier start finished the tutorial and had the welcome-back coins; two days
        // collected, the last one yesterday: day 3 is offered.
        EarlierStart([](progress::MainManager& state) {
            state.tutorialCompleted = true;
            state.isFreeCoinsGiven = true;
            state.stars = 240;
            state.daysInRow = 3;
            state.lastTimeDaysInRow = progress::DayStamp(state.Now()) - 86400;
        });
        if (HasFatalFailure()) return;
        ASSERT_TRUE(engine->scenes().LoadNow(first));
        ASSERT_TRUE(RunUntil([&] { return Scene() == "MainMenu"; }));
        Frames(60);
        ASSERT_TRUE(Widgets().DaysInRow->activeSelf());
        Shot("58_days_in_row");
        CloseOffers();
    }
    // A screenshot of a drawn screen.
    void Shot(const std::string& name) {
        Screenshot(name);
        // A second capture is sampled at every ninth pixel both ways: a 540x960 image gives 60 x
        // 107 = 6420 samples. A blank screen has one colour and an empty image none, so both fail
        // the limit of more than 20. The check is not fatal, so later shots are still taken.
        render::Image image;
        EXPECT_TRUE(window->Renderer().Capture(image));
        std::set<std::uint32_t> colours;
        for (int y = 0; y < image.height; y += 9)
            for (int x = 0; x < image.width; x += 9) colours.insert(image.At(x, y));
        EXPECT_GT(colours.size(), 20u) << name;
    }
    void CloseOffers() {
        // The popup manager may be absent from a scene and is then skipped; the widget manager
        // must exist.
        if (auto* c = engine->Find<shop::CollectedManager>()) c->HidePopup();
        Widgets().SetDaysInRow(false);
        Frames(40);
    }
    const std::string& Scene() const { return engine->scenes().activeName(); }
    ui::WidgetManager& Widgets() { return *engine->Find<ui::WidgetManager>(); }
    progress::QuestManager& Quests() { return *engine->Find<progress::QuestManager>(); }
    // A reference to the manager's own list, not a copy, so a test's edits reach the screens.
    std::vector<progress::Quest>& Set() { return Quests().Set(); }
};

TEST_F(QuestWindowTest, TheQuestListTheRewardAndTheSetsPanels) {
    ASSERT_EQ(Set().size(), 5u);
    // One open with some progress, one passed, one collected.
    Set()[0].progress = Set()[0].goal / 2;
    // Passed but not collected: the reward is still waiting. The next quest has both flags set,
    // and progress equals the goal in both, as in a quest really completed.
    Set()[1].isPassed = true;
    Set()[1].progress = Set()[1].goal;
    Set()[2].isPassed = Set()[2].isRewardReceived = true;
    Set()[2].progress = Set()[2].goal;
    Shot("50_menu_quest_badge");
    Widgets().SetQuestMenu(true);
    Frames(40);
    Shot("51_quest_list");
    // Each count in its language's form, and every row's text inside its row.
    auto* texts = engine->Find<text::Localization>();
    ASSERT_NE(texts, nullptr);
    for (const char* code : {"de", "es", "fr", "ru"}) {
        // The language changes while the list is open, so the rows already on screen have to take
        // the new texts.
        ASSERT_TRUE(texts->SelectLocale(code));
        Frames(2);
        Shot(std::string("51_quest_list_") + code);
    }
    // Back to English, so the remaining pictures do not come out in Russian, the loop's last
    // language.
    ASSERT_TRUE(texts->SelectLocale("en"));
    Frames(2);
    Widgets().SetQuestMenu(false);
    Frames(40);

    engine->Find<shop::CollectedManager>()->ShowPopup(
        {{"", "star", "", 150}, {"", "icon_diamond", "", 3}});
    Frames(40);
    Shot("52_reward_two_rows");
    CloseOffers();

    Widgets().SetDailyCompleted(true);
    Frames(40);
    Shot("53_daily_completed");
    Widgets().SetDailyCompleted(false);
    // No frame passes between closing one panel and opening the other; the 40 frames below cover
    // both.
    Widgets().SetDailyFailed(true);
    Frames(40);
    Shot("54_daily_failed");
    Widgets().SetDailyFailed(false);
    Frames(10);
}

TEST_F(QuestWindowTest, AQuestNoticeOverARun) {
    ASSERT_TRUE(engine->scenes().LoadNow("Game"));
    ASSERT_TRUE(RunUntil([&] {
        auto* hero = engine->Find<player::Player>();
        return hero && hero->CanHandleInput();
    }));
    core::QuestCompletedEvent done;
    // The event carries a pointer into the live set, so the set must not be resized while the
    // event is in use. The quest itself is not marked passed here: the broadcast alone is to bring
    // up the notice.
    done.quest = &Set()[0];
    core::EventManager::Broadcast(done);
    Frames(20);
    Shot("55_quest_toast");
}

}  // namespace

namespace {

// One end-of-run picture: its file name, whether quests were passed in the run, and the score.
// PrintTo makes a failing case show its picture's name instead of raw bytes.
struct EndCase {
    const char* shot;
    bool questPassed;
    int score;
    friend void PrintTo(const EndCase& c, std::ostream* os) { *os << c.shot; }
};

class QuestWindowEnd : public QuestWindowTest, public testing::WithParamInterface<EndCase> {};

TEST_P(QuestWindowEnd, TheEndOfARun) {
    ASSERT_TRUE(engine->scenes().LoadNow("Game"));
    ASSERT_TRUE(RunUntil([&] {
        auto* hero = engine->Find<player::Player>();
        return hero && hero->CanHandleInput();
    }));
    auto& flow = *engine->Find<run::GameFlowManager>();
    if (GetParam().questPassed) {
        // Two quests end up passed, but only the first is announced by an event; the second is
        // just marked in the set.
        Set()[0].isPassed = true;
        Set()[0].progress = Set()[0].goal;
        core::QuestCompletedEvent done;
        done.quest = &Set()[0];
        core::EventManager::Broadcast(done);
        Set()[1].isPassed = true;
        Set()[1].progress = Set()[1].goal;
    }
    // Set last before the death, so nothing in the steps above can change the numbers on the card.
    flow.score = GetParam().score;
    flow.stars = 9;
    engine->Find<player::Player>()->onDie();
    // A death may lead to a resurrection offer or straight to the end, so either stops the wait.
    // An open offer is declined to reach the end card.
    ASSERT_TRUE(RunUntil([&] { return flow.isOfferOpen() || flow.isEnded(); }));
    if (flow.isOfferOpen()) flow.CancelRessurectiong();
    Frames(60);
    Shot(GetParam().shot);
}

INSTANTIATE_TEST_SUITE_P(Shots, QuestWindowEnd,
                         testing::Values(EndCase{"56_end_of_run_quests", true, 14},
                                         EndCase{"57_end_of_run_no_quests", false, 3}));

}  // namespace
