#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "content/GameScenes.h"
#include "content/Testbed.h"
#include "content/screens/Dialog.h"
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
#include "host/text/LocalizationBinding.h"
#include "host/uikit/Button.h"
#include "host/uikit/Label.h"
#include "host/uikit/RectTransform.h"
#include "player/Player.h"
#include "progress/DaysInRow.h"
#include "progress/MainManager.h"
#include "run/GameFlowManager.h"
#include "shop/MapsManager.h"
#include "shop/SkinShopManager.h"
#include "spawn/SpawnManager.h"
#include "tests/desktop/GameOnScreen.h"
#include "tests/storage/TempFolder.h"
#include "tests/support/Lessons.h"
#include "ui/DialogManager.h"
#include "ui/DialogPack.h"
#include "ui/Intro.h"
#include "ui/WidgetManager.h"

namespace {

class GameWindowTest : public desktoptest::GameOnScreen {
  protected:
    // Distinct colours in a coarse sample of the last frame: a drawn screen has many.
    std::size_t Colours() {
        render::Image image;
        EXPECT_TRUE(window->Renderer().Capture(image));
        std::set<std::uint32_t> colours;
        for (int y = 0; y < image.height; y += 9)
            for (int x = 0; x < image.width; x += 9) colours.insert(image.At(x, y));
        return colours.size();
    }
    const std::string& Scene() const { return engine->scenes().activeName(); }
    ui::WidgetManager& Widgets() { return *engine->Find<ui::WidgetManager>(); }
    bool InputOpen() {
        auto* hero = engine->Find<player::Player>();
        return hero != nullptr && hero->CanHandleInput();
    }
    void Tap(engine::SceneObject& target) {
        const engine::Vec2 at = target.GetComponent<uikit::RectTransform>()->screenRect().centre();
        engine->input().PointerDown(at);
        Frames(1);
        engine->input().PointerUp(at);
        Frames(1);
    }
    void Press(engine::Key key) {
        engine->input().KeyPressed(key);
        Frames(1);
        engine->input().KeyReleased(key);
        Frames(1);
    }
    // A finger dragged from the middle of the window.
    void Swipe(engine::Vec2 way) {
        const engine::Vec2 from{engine->screenWidth() * 0.5f, engine->screenHeight() * 0.45f};
        engine->input().PointerDown(from);
        Frames(1);
        engine->input().PointerMove(from + way * 60.f);
        Frames(1);
        engine->input().PointerUp(from + way * 60.f);
        Frames(1);
    }
    engine::SceneObject* Lesson() { return testsupport::LessonOnScreen(*engine); }
    // Each lesson answered with its key, then the hop it teaches, as on a keyboard.
    void PlayTheTutorial() {
        auto& flow = *engine->Find<run::GameFlowManager>();
        for (const engine::Key key : {engine::Key::W, engine::Key::A, engine::Key::D}) {
            ASSERT_TRUE(RunUntil([&] { return Lesson() != nullptr; }, 400));
            Press(key);
            const int before = flow.score;
            Press(key);
            ASSERT_TRUE(RunUntil([&] { return flow.score == before + 1 && InputOpen(); }, 240));
        }
        ASSERT_TRUE(engine->Find<progress::MainManager>()->tutorialCompleted);
    }
    engine::SceneObject& CardChild(const ui::WidgetManager::Panel& panel, const char* name) {
        return *panel->FindChild("Card")->FindChild(name);
    }
    // The colour of the cards' cream at the middle of the window: a panel is up.
    bool CardInTheMiddle() {
        render::Image image;
        EXPECT_TRUE(window->Renderer().Capture(image));
        // Some of a few points around the middle show the card's cream: one point alone may
        // fall on a text or a button the card holds.
        int cream = 0;
        for (int dx : {-60, 0, 60})
            for (int dy : {-20, 40, 100}) {
                const std::uint32_t p = image.At(image.width / 2 + dx, image.height / 2 + dy);
                const int r = static_cast<int>(p >> 24), g = static_cast<int>((p >> 16) & 0xff),
                          b = static_cast<int>((p >> 8) & 0xff);
                if (r > 230 && g > 220 && b > 190) ++cream;
            }
        return cream >= 3;
    }
};

// With nothing saved, the loading scene leads straight to Game and not to the main menu. The two
// screenshots after the change show the run still covered and then, 90 frames or 1.5 seconds
// later, in the open.
TEST_F(GameWindowTest, AFreshInstallOpensThroughTheLeavesIntoARun) {
    ASSERT_TRUE(engine->scenes().LoadNow(first));
    Frames(2);
    Screenshot("01_loading");
    EXPECT_GT(Colours(), 20u);
    ASSERT_TRUE(RunUntil([&] { return Scene() == "Game"; }));
    Frames(6);
    Screenshot("02_game_covered");
    Frames(90);
    Screenshot("03_game");
    EXPECT_GT(Colours(), 20u);
}

}  // namespace

namespace {

TEST_F(GameWindowTest, AReturningPlayerOpensIntoTheMenuAndThePlayButtonStartsARun) {
    // A failed ASSERT inside a helper returns only from that helper. The macro carries the stop
    // over to the test, which would otherwise go on as a fresh install and wait for a menu that
    // does not come.
    ASSERT_NO_FATAL_FAILURE(FinishedTheTutorialEarlier(42));
    ASSERT_TRUE(engine->scenes().LoadNow(first));
    ASSERT_TRUE(RunUntil([&] { return Scene() == "MainMenu"; }));
    Frames(90);
    Screenshot("04_main_menu");
    EXPECT_GT(Colours(), 20u);

    // The play button sits in the middle of the lower half (canvas y 960 - 260).
    const float scale = static_cast<float>(engine->screenWidth()) / 1080.f;
    // The canvas is 1080 units wide, so a 540-pixel window has a scale of 0.5 and the point
    // becomes (270, 350), with y counted from the bottom. The press goes to a fixed place on the
    // screen instead of to a found object, so moving the button in the layout means changing these
    // numbers.
    const engine::Vec2 play{540.f * scale, 700.f * scale};
    engine->input().PointerDown(play);
    Frames(2);
    engine->input().PointerUp(play);
    Frames(20);
    Screenshot("05_leaves_closing");
    // The change of scene waits for the leaves to close. The 20 frames above have used part of
    // that time, and 120 more, two seconds, must be enough for the rest.
    ASSERT_TRUE(RunUntil([&] { return Scene() == "Game"; }, 120));
}

}  // namespace

namespace {

// One continuous session: each panel is reached from the one before, so a step that fails stops or
// upsets those after it. The order is hops, death, the offer to go on, the end of the run, a
// restart, then pause and resume.
TEST_F(GameWindowTest, TheRunsPanelsAsAPlayerSeesThem) {
    ASSERT_TRUE(engine->scenes().LoadNow(first));
    ASSERT_TRUE(RunUntil([&] { return Scene() == "Game"; }));
    // The run's draws from here on, whatever set-up drew before (the day's quests).
    engine->random().Seed(3);
    ASSERT_TRUE(RunUntil([&] { return InputOpen(); }));
    // This is a fresh install, so the lessons have to be out of the way first; otherwise they
    // would stop the clock in the middle of the hops below.
    PlayTheTutorial();
    // Six hops with the way cleared, by key as on a keyboard.
    auto& flow = *engine->Find<run::GameFlowManager>();
    for (int i = 0; i < 6; ++i) {
        // Cleared before each hop and not just once, because more can be spawned as the run goes
        // on. An obstacle in the way could keep the score from rising by one.
        engine->Find<spawn::SpawnManager>()->DestroySpawned();
        const int before = flow.score;
        engine->input().KeyPressed(engine::Key::W);
        Frames(1);
        engine->input().KeyReleased(engine::Key::W);
        ASSERT_TRUE(RunUntil([&] { return flow.score == before + 1 && InputOpen(); }, 240));
        if (i == 0) {
            Frames(40);
            Screenshot("06_after_a_hop");
        }
    }
    // Called directly, so the death does not depend on where obstacles happen to be.
    engine->Find<player::Player>()->onDie();
    Frames(20);
    Screenshot("07_death");
    // Death does not bring up the offer at once. The wait allows up to 300 frames, five seconds,
    // and the 20 frames after it let the card settle before its middle is sampled.
    ASSERT_TRUE(RunUntil([&] { return Widgets().RessurectPlayer->activeInHierarchy(); }, 300));
    Frames(20);
    Screenshot("08_resurrection_offer");
    EXPECT_TRUE(CardInTheMiddle());
    // Turning the offer down is what leads to the end-of-run panel, here within 60 frames, or one
    // second.
    Tap(CardChild(Widgets().RessurectPlayer, "NoThanks"));
    ASSERT_TRUE(RunUntil([&] { return Widgets().EndGame->activeInHierarchy(); }, 60));
    Frames(20);
    Screenshot("09_end_of_run");
    EXPECT_TRUE(CardInTheMiddle());

    Tap(CardChild(Widgets().EndGame, "Restart"));
    // Restart goes through the start of a run again, and the pause button is tapped only once the
    // character takes input.
    ASSERT_TRUE(RunUntil([&] { return InputOpen(); }, 300));
    Tap(*Widgets().HUD->FindChild("TopBar")->FindChild("Pause"));
    Frames(5);
    Screenshot("10_paused");
    EXPECT_TRUE(CardInTheMiddle());
    Tap(CardChild(Widgets().PauseMenu, "Resume"));
    Frames(70);
    Screenshot("11_countdown");
    // Resume does not start the clock at once: 70 frames later, about 1.2 seconds, the countdown
    // still holds the time scale at 0.
    EXPECT_EQ(engine->time().scale(), 0.f);
}

}  // namespace

namespace {

// A fresh install's first run: three pauses, each with its overlay over the character, each
// ended by the swipe it asks for, made with a finger over the overlay.
TEST_F(GameWindowTest, TheFirstRunTeachesTheThreeSwipes) {
    ASSERT_TRUE(engine->scenes().LoadNow(first));
    ASSERT_TRUE(RunUntil([&] { return Scene() == "Game"; }));
    auto& flow = *engine->Find<run::GameFlowManager>();
    auto& hero = *engine->Find<player::Player>();
    // What one lesson must look like and what ends it: the name of the overlay object, the
    // direction of the swipe as a unit vector, and the name for the screenshot.
    struct Step {
        const char* overlay;
        engine::Vec2 way;
        const char* shot;
    };
    for (const Step& step : {Step{"SwipeUp", {0.f, 1.f}, "tutorial_1_swipe_up"},
                             Step{"SwipeLeft", {-1.f, 0.f}, "tutorial_2_swipe_left"},
                             Step{"SwipeRight", {1.f, 0.f}, "tutorial_3_swipe_right"}}) {
        ASSERT_TRUE(RunUntil([&] { return Lesson() != nullptr; }, 400)) << step.overlay;
        EXPECT_EQ(Lesson()->name, step.overlay);
        // The world stands still during a lesson, yet frames still run, so the overlay's hand goes
        // on moving and input is still read.
        EXPECT_EQ(engine->time().scale(), 0.f);
        Frames(40);  // the hand half-way through its swipe
        Screenshot(step.shot);
        EXPECT_GT(Colours(), 20u);

        // Taken while the lesson is still up, to show below that the swipe which ends it moves
        // nobody, even ten frames after the clock has started again.
        const engine::Vec3 before = hero.object().position();
        Swipe(step.way);
        EXPECT_EQ(Lesson(), nullptr) << "the swipe over the overlay reached the game";
        EXPECT_EQ(engine->time().scale(), 1.f);
        Frames(10);
        EXPECT_EQ(hero.object().position().xy(), before.xy()) << "the lesson's swipe only ends it";
        const int score = flow.score;
        // The same swipe a second time, now with no overlay up, makes the real hop and earns the
        // point. The next lesson is looked for only after this hop has ended.
        Swipe(step.way);
        ASSERT_TRUE(RunUntil([&] { return flow.score == score + 1 && InputOpen(); }, 240));
    }
    EXPECT_TRUE(engine->Find<progress::MainManager>()->tutorialCompleted);
    Frames(60);
    Screenshot("tutorial_4_done");
}

// Every text of the overlays fits its label in every language, measured with the real font.
TEST_F(GameWindowTest, TheTutorialsTextsFitTheirLabelsInEveryLanguage) {
    ASSERT_TRUE(engine->scenes().LoadNow(first));
    ASSERT_TRUE(RunUntil([&] { return Scene() == "Game"; }));
    auto* texts = engine->Find<text::Localization>();
    ASSERT_NE(texts, nullptr);
    std::vector<text::LocalizationBinding*> bindings;
    // Gathered once and used for every language, so the scene must stay loaded until the loop
    // ends.
    engine->FindAll(bindings, true);
    int checked = 0;
    for (const char* code : {"en", "ru", "de", "es", "fr"}) {
        ASSERT_TRUE(texts->SelectLocale(code));
        for (text::LocalizationBinding* b : bindings) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test: entries that do not begin with "tutorial_" are skipped.
            if (b->entry().rfind("tutorial_", 0) != 0) continue;
            auto* label = b->object().GetComponent<uikit::Label>();
            // The text is fetched again after the language change and put into the label by hand,
            // so the measurement does not wait for a frame to refresh the binding.
            label->text = texts->Get(b->table(), b->entry(), b->arguments());
            const engine::Vec2 box = b->object().GetComponent<uikit::RectTransform>()->sizeDelta;
            EXPECT_LE(label->PreferredWidth(), box.x)
                << code << " " << b->entry() << ": " << label->text;
            EXPECT_LE(label->PreferredHeight(), box.y) << code << " " << b->entry();
            ++checked;
        }
    }
    // Five languages times six texts, 30 in all. Without this count the test would pass even if
    // the search found no bindings. Adding a tutorial text or a language means changing it.
    EXPECT_EQ(checked, 5 * 6);
}

}  // namespace

namespace {

TEST_F(GameWindowTest, TheStoryAndADialogAsAPlayerSeesThem) {
    ASSERT_NO_FATAL_FAILURE(FinishedTheTutorialEarlier(10));
    ASSERT_TRUE(engine->scenes().LoadNow(first));
    ASSERT_TRUE(RunUntil([&] { return Scene() == "MainMenu"; }));
    Frames(60);
    Tap(*Widgets().MainMenu->FindChild("Story"));
    auto* intro = engine->Find<ui::Intro>();
    ASSERT_NE(intro, nullptr);
    // Checked before any further frames: the tap alone must have started the story.
    ASSERT_TRUE(intro->telling());
    Frames(90);
    Screenshot("12_story_princess");
    EXPECT_GT(Colours(), 20u);
    const engine::Vec2 middle{static_cast<float>(engine->screenWidth()) / 2.f,
                              static_cast<float>(engine->screenHeight()) / 2.f};
    // Taps the middle of the window and not an object, because the story and the dialog take a tap
    // on the screen as the sign to go on.
    auto tapScreen = [&] {
        engine->input().PointerDown(middle);
        Frames(1);
        engine->input().PointerUp(middle);
        Frames(1);
    };
    tapScreen();
    Frames(90);
    Screenshot("13_story_witch");
    tapScreen();
    Frames(90);
    Screenshot("14_story_princess_again");
    // One tap after each of the four lines left, and one more before the Princess leaves.
    for (int i = 0; i < 5; ++i) {
        tapScreen();
        Frames(60);
    }
    Frames(60);
    Screenshot("15_story_zoom");
    // The end of the story opens a run by itself. The dialog below is shown only once the
    // character takes input, so that the clock is known to be running before the dialog stops it.
    ASSERT_TRUE(RunUntil([&] { return Scene() == "Game" && InputOpen(); }, 600));

    auto* dialogs = engine->Find<ui::DialogManager>();
    ASSERT_NE(dialogs, nullptr);
    dialogs->ShowDialog("intro");
    Frames(30);
    Screenshot("16_dialog");
    EXPECT_EQ(engine->time().scale(), 0.f);
    // Two taps are enough to get through this dialog. The clock stands at 0 while it is up, so the
    // return to 1 and the hidden panel together show that it has closed.
    tapScreen();
    tapScreen();
    Frames(30);
    EXPECT_EQ(engine->time().scale(), 1.f);
    EXPECT_FALSE(Widgets().Dialog->activeSelf());
}

}  // namespace

namespace {

// With the real font: every line of every pack fits the label it is shown in, in every
// language, and so do the speakers' names.
TEST_F(GameWindowTest, EveryLineOfTheStoryAndTheDialogsFitsItsLabelInEveryLanguage) {
    ASSERT_NO_FATAL_FAILURE(FinishedTheTutorialEarlier(10));
    ASSERT_TRUE(engine->scenes().LoadNow(first));
    ASSERT_TRUE(RunUntil([&] { return Scene() == "MainMenu"; }));
    Frames(2);
    auto& texts = *engine->Find<text::Localization>();
    auto* intro = engine->Find<ui::Intro>();
    auto* dialogs = engine->Find<ui::DialogManager>();
    ASSERT_TRUE(intro && dialogs);
    const auto packs = ui::LoadDialogPacks(content::screens::DialogPacksDir());
    // Puts a translated text into the label and compares the size it wants with the label's own
    // box. Height is checked for every text; width only where oneLine is set, for names and
    // captions.
    auto fits = [&](uikit::Label& label, const std::string& entry, bool oneLine,
                    const std::string& locale) {
        label.SetText(texts.Get("Translates", entry));
        const engine::Vec2 room = label.object().GetComponent<uikit::RectTransform>()->sizeDelta;
        EXPECT_LE(label.PreferredHeight(), room.y) << locale << " " << entry << ": " << label.text;
        if (oneLine) {
            EXPECT_LE(label.PreferredWidth(), room.x) << locale << " " << entry;
        }
    };
    // The languages come from the localization itself, so a newly added one is measured here with
    // no change to the test.
    for (const text::LocaleInfo& locale : texts.availableLocales()) {
        ASSERT_TRUE(texts.SelectLocale(locale.code));
        for (const auto& pack : packs) {
            for (const ui::DialogItem& line : pack->dialogs) {
                // Each line is tried in the dialog's label and in both labels of the story,
                // whoever speaks it, so a pack can be used in either place. Speaker names are
                // looked up under "speaker_" followed by the characterName of the line.
                fits(*dialogs->TMP.Get(), line.text, false, locale.code);
                fits(*dialogs->TMPname.Get(), "speaker_" + line.characterName, true, locale.code);
                fits(*intro->princessText.Get(), line.text, false, locale.code);
                fits(*intro->witchText.Get(), line.text, false, locale.code);
            }
        }
        fits(*intro->backgroundAnimator->object()
                  .FindChild("Hint")
                  ->FindChild("Text")
                  ->GetComponent<uikit::Label>(),
             "tap_to_continue", true, locale.code);
        fits(*Widgets()
                  .MainMenu->FindChild("Story")
                  ->FindChild("Caption")
                  ->GetComponent<uikit::Label>(),
             "intro_title", true, locale.code);
    }
}

}  // namespace

namespace {

// Every popup of the menu over the menu, and the testbed, for a person to compare.
TEST_F(GameWindowTest, EveryPopupAsAPlayerSeesIt) {
    ASSERT_NO_FATAL_FAILURE(FinishedTheTutorialEarlier(10));
    ASSERT_TRUE(engine->scenes().LoadNow(first));
    ASSERT_TRUE(RunUntil([&] { return Scene() == "MainMenu"; }));
    Frames(90);
    // Pairs a screenshot name with the WidgetManager setter that shows and hides that popup, so
    // covering another popup takes one more row in the table.
    struct Popup {
        const char* name;
        void (ui::WidgetManager::*set)(bool);
    };
    const Popup popups[] = {{"popup_01_rate_us", &ui::WidgetManager::SetRateUs},
                            {"popup_02_diamonds_shop", &ui::WidgetManager::SetDiamondsShop},
                            {"popup_03_quests", &ui::WidgetManager::SetQuestMenu},
                            {"popup_04_settings", &ui::WidgetManager::SetSettings},
                            {"popup_05_days_in_row", &ui::WidgetManager::SetDaysInRow},
                            {"popup_06_energy", &ui::WidgetManager::SetBuyEnergy},
                            {"popup_07_reward", &ui::WidgetManager::SetCollectedItem},
                            {"popup_08_new_goal", &ui::WidgetManager::SetNewGoal},
                            {"popup_09_skins", &ui::WidgetManager::SetSkinsShop},
                            {"popup_10_no_internet", &ui::WidgetManager::SetLostInternet},
                            {"popup_11_daily_done", &ui::WidgetManager::SetDailyCompleted}};
    for (const Popup& p : popups) {
        (Widgets().*p.set)(true);
        Frames(40);
        Screenshot(p.name);
        EXPECT_GT(Colours(), 20u) << p.name;
        (Widgets().*p.set)(false);
        // Gives the popup 40 frames to go away, so that it does not appear in the next one's
        // screenshot.
        Frames(40);
    }
}

// Back after days away: day 1 again, and the popup says the streak only starts today.
TEST_F(GameWindowTest, TheDailyRewardAfterABreakSaysTheStreakStartsTomorrow) {
    ASSERT_NO_FATAL_FAILURE(EarlierStart([](progress::MainManager& state) {
        state.tutorialCompleted = true;
        state.isFreeCoinsGiven = true;
        state.daysInRow = 4;
        state.lastTimeDaysInRow = progress::DayStamp(state.Now()) - 3 * 86400;
    }));
    ASSERT_TRUE(engine->scenes().LoadNow(first));
    ASSERT_TRUE(RunUntil([&] { return Scene() == "MainMenu"; }));
    Frames(60);
    ASSERT_TRUE(Widgets().DaysInRow->activeInHierarchy());
    Screenshot("58_days_in_row_after_a_break");
    const auto* line = Widgets().DaysInRow->FindChild("Card")->FindChild("Body");
    EXPECT_EQ(line->GetComponent<text::LocalizationBinding>()->entry(), "days_body_start");
    EXPECT_EQ(engine->Find<progress::MainManager>()->daysInRow, 1);
}

// F5 in the window reads the open scene's panel files again; with the files as they are,
// nothing on screen changes and the scene stays.
TEST_F(GameWindowTest, F5ReadsThePanelFilesAgain) {
    ASSERT_TRUE(engine->scenes().LoadNow(first));
    // Keys wait for the menu: input stays closed while a scene loads.
    ASSERT_TRUE(
        RunUntil([&] { return Scene() != first && !engine->scenes().loading() && InputOpen(); }));
    Frames(5);
    const std::string scene = Scene();
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_F5;
    SDL_PushEvent(&key);
    Frames(1);
    key.type = SDL_KEYUP;
    SDL_PushEvent(&key);
    Frames(2);
    EXPECT_TRUE(log.Contains("panels: read again and applied")) << log.text();
    EXPECT_FALSE(engine->scenes().loading());
    EXPECT_EQ(Scene(), scene);
}

TEST_F(GameWindowTest, TheTestbedShowsEachKindOfElement) {
    // The testbed scene has to be registered before it can be loaded by name.
    content::RegisterTestbedScene(*engine);
    ASSERT_TRUE(engine->scenes().LoadNow("Testbed"));
    Frames(30);
    Screenshot("testbed");
    EXPECT_GT(Colours(), 20u);
    // The gallery's next page, and on a landscape window.
    engine->FindObject("Next")->GetComponent<uikit::Button>()->Click();
    Frames(3);
    Screenshot("testbed_page_2");
    SDL_SetWindowSize(window->Handle(), 1280, 720);
    Frames(2);
    // The engine has to be told the new size after the window has changed. The frames before this
    // line let the resize go through, and those after it let the layout settle before the
    // screenshot.
    window->SyncScreenSize(*engine);
    Frames(3);
    Screenshot("testbed_page_2_1280x720");
}

// The economy's screens with energy below the ceiling: the bar and its countdown on the menu,
// then each shop.
TEST_F(GameWindowTest, TheEconomyScreensAsAPlayerSeesThem) {
    ASSERT_NO_FATAL_FAILURE(FinishedTheTutorialEarlier(10));
    ASSERT_TRUE(engine->scenes().LoadNow(first));
    ASSERT_TRUE(RunUntil([&] { return Scene() == "MainMenu"; }));
    auto& state = *engine->Find<progress::MainManager>();
    // A new player's energy is endless: the bars say so, and a full bar is not for sale.
    ASSERT_TRUE(state.hasEndlessEnergy);
    Frames(90);
    Screenshot("29_energy_endless");
    Widgets().SetBuyEnergy(true);
    Frames(40);
    Screenshot("29_energy_shop_full");
    EXPECT_FALSE(engine->FindObject("Refill")->GetComponent<uikit::Button>()->interactable);
    Widgets().SetBuyEnergy(false);
    Frames(40);
    state.hasEndlessEnergy = false;
    state.energy = 7;
    state.diamonds = 12;
    state.stars = 1500;
    Frames(90);
    Screenshot("30_energy_bar");
    EXPECT_GT(Colours(), 20u);
    Widgets().SetBuyEnergy(true);
    Frames(40);
    Screenshot("31_energy_shop");
    Widgets().SetBuyEnergy(false);
    Frames(40);
    Widgets().SetDiamondsShop(true);
    Frames(40);
    Screenshot("32_diamonds_shop_free_reward");
    // As if the reward was taken five minutes ago, in a later start of the game.
    state.lastTimeFreeDiamonds = state.Now() - 300;
    ASSERT_TRUE(engine->scenes().LoadNow("MainMenu"));
    Frames(10);
    Widgets().SetDiamondsShop(true);
    Frames(40);
    Screenshot("33_diamonds_shop_cool_down");
    Widgets().SetDiamondsShop(false);
    Frames(40);

    // The skin shop: a skin for stars, one for diamonds, one owned, the one worn.
    engine->Find<progress::MainManager>()->availableSkins->push_back("skin4");
    Widgets().SetSkinsShop(true);
    Frames(40);
    Screenshot("34_skins_worn");
    auto& skins = *Widgets().SkinsShop->GetComponent<shop::SkinShopManager>();
    skins.ChangeRight();
    Frames(20);
    Screenshot("35_skins_buy_for_stars");
    skins.ChangeLeft();
    skins.ChangeLeft();
    Frames(20);
    Screenshot("36_skins_buy_for_diamonds");
    for (int i = 0; i < 4; ++i) skins.ChangeRight();
    Frames(20);
    Screenshot("37_skins_wear");
    skins.ChoseSkin();
    Frames(30);
    Screenshot("38_skins_happy");
    Widgets().SetSkinsShop(false);
    Frames(10);

    // The map picker on the owned map and on the locked one.
    auto& maps = *engine->Find<shop::MapsManager>();
    Screenshot("39_maps_owned");
    maps.Right();
    Frames(10);
    Screenshot("40_maps_locked");

    // A run on each map in a skin of the shop.
    struct Look {
        const char* map;
        const char* skin;
        const char* shot;
    };
    for (const Look& look : {Look{"map1", "skin6", "41_run_meadow_ladybug"},
                             Look{"map2", "skin8", "42_run_autumn_starry_night"}}) {
        state.availableMaps->maps = {"map1", "map2"};
        state.currentMap = look.map;
        state.currentSkin = look.skin;
        ASSERT_TRUE(engine->scenes().LoadNow("Game"));
        ASSERT_TRUE(RunUntil([&] { return InputOpen(); }, 600));
        Frames(30);
        Screenshot(look.shot);
    }
}

}  // namespace
