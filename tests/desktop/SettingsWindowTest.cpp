/*
 * Drives the game's menu in a real desktop window and checks it through the scene objects,
 * captured pixels, saved PNG files and the log. The fixture's SetUp connects screen capture to the
 * window's renderer, and OpenMenu brings a returning player to the main menu; each test then
 * changes state and runs frames before it looks, since results appear only as frames go by. The
 * developer options are shared by the whole process: a test sets the ones it needs before
 * OpenMenu, and TearDown puts them back to their defaults.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "content/GameScenes.h"
#include "host/audio/AudioSystem.h"
#include "host/audio/HeadlessAudio.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/platform/CloudStore.h"
#include "host/platform/DeveloperAids.h"
#include "host/platform/Display.h"
#include "host/platform/Reachability.h"
#include "host/render/SceneDrawer.h"
#include "host/render/SpriteLibrary.h"
#include "host/platform/sdl/DesktopWindow.h"
#include "host/render/sdl/SdlRenderer.h"
#include "host/storage/DataFolder.h"
#include "host/text/Localization.h"
#include "progress/MainManager.h"
#include "tests/desktop/GameOnScreen.h"
#include "tests/storage/TempFolder.h"
#include "ui/FPS.h"
#include "ui/SettingsManager.h"
#include "ui/TakeScreenshot.h"
#include "ui/WidgetManager.h"

namespace {

// The menus of a returning player in the real window on the virtual display.
class MenuWindowTest : public desktoptest::GameOnScreen {
  protected:
    void SetUp() override {
        GameOnScreen::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so a missing window
        // has to be caught here before it is dereferenced.
        if (!window) return;
        // As the game binary does for its window.
        platform::DesktopWindow* shown = window.get();
        // Both callbacks hold a plain pointer that does not own the window, so they must be taken
        // out again before the window goes.
        platform::InstallScreenCapture(
            {[shown](int w, int h) { shown->Renderer().DrawNextFrameAt(w, h); },
             [shown](render::Image& out) { return shown->Renderer().Capture(out); }});
    }
    void TearDown() override {
        platform::Developer() = {};
        // Comes before the base TearDown so that no installed callback can outlive the window it
        // points to.
        platform::InstallScreenCapture({});
        GameOnScreen::TearDown();
    }
    // A player past the tutorial, in the main menu.
    void OpenMenu() {
        // An ASSERT in a helper leaves only that helper. The wrapper makes the failure stop
        // OpenMenu too, and callers wrap OpenMenu for the same reason.
        ASSERT_NO_FATAL_FAILURE(FinishedTheTutorialEarlier(37));
        ASSERT_TRUE(engine->scenes().LoadNow(first));
        ASSERT_TRUE(RunUntil([&] { return engine->scenes().activeName() == "MainMenu"; }));
        Frames(90);
    }
    // Call it only after OpenMenu: the found manager is dereferenced without a check.
    ui::WidgetManager& widgets() { return *engine->Find<ui::WidgetManager>(); }
};

TEST_F(MenuWindowTest, TheSettingsPopupInEveryLanguage) {
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    widgets().SetSettings(true);
    Frames(45);
    auto* texts = engine->Find<text::Localization>();
    // Pins the count the loop relies on, indexes 0 to 4; a sixth language fails here until the
    // loop covers it.
    ASSERT_EQ(texts->availableLocales().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(texts->SelectLocale(i));
        Frames(3);
        Screenshot("settings_" + texts->selectedLocale()->code);
    }
}

// Each switch shows where it stands by its face's colour, its icon and its mark, not by its
// words alone; off, it is grey with the mark's knob moved over.
TEST_F(MenuWindowTest, TheSwitchesShowWhereTheyStandByColourAndMark) {
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    widgets().SetSettings(true);
    Frames(45);
    auto* settings = engine->Find<ui::SettingsManager>();
    ASSERT_NE(settings, nullptr);
    struct Shown {
        std::string face, icon, mark;
        bool operator==(const Shown&) const = default;
    };
    // A lambda that returns a value cannot use ASSERT, so an unwired part is reported by EXPECT
    // and gives an empty Shown, which matches none of the expected looks.
    const auto shown = [](const ui::SwitchLook& look) {
        EXPECT_TRUE(look.face.Get() && look.icon.Get() && look.mark.Get()) << "wired";
        if (!look.face.Get() || !look.icon.Get() || !look.mark.Get()) return Shown{};
        return Shown{look.face->sprite, look.icon->sprite, look.mark->sprite};
    };
    // The window's mode depends on where the test runs, so the expected look is chosen from it
    // once and must still hold after the other two switches are flipped.
    const bool fullscreen = platform::IsFullscreen();
    const Shown fullscreenLook = fullscreen ? Shown{"btn_blue", "icon_fullscreen", "switch_on"}
                                            : Shown{"btn_grey", "icon_windowed", "switch_off"};
    EXPECT_EQ(shown(settings->soundSwitch), (Shown{"btn_green", "icon_sound_on", "switch_on"}));
    EXPECT_EQ(shown(settings->adsSwitch), (Shown{"btn_orange", "icon_ad", "switch_on"}));
    EXPECT_EQ(shown(settings->fullscreenSwitch), fullscreenLook);
    settings->ToggleAudio();
    settings->ToggleAds();
    Frames(3);
    Screenshot("settings_switches_off");
    EXPECT_EQ(shown(settings->soundSwitch), (Shown{"btn_grey", "icon_sound_off", "switch_off"}));
    EXPECT_EQ(shown(settings->adsSwitch), (Shown{"btn_grey", "icon_ad_off", "switch_off"}));
    EXPECT_EQ(shown(settings->fullscreenSwitch), fullscreenLook) << "the others stay";
    settings->ToggleAudio();
    Frames(3);
    EXPECT_EQ(shown(settings->soundSwitch), (Shown{"btn_green", "icon_sound_on", "switch_on"}));
}

// The menu moves: the character breathes, leaves drift, plants sway.
TEST_F(MenuWindowTest, TheMainMenuIsAliveASecondLater) {
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    render::Image before, after;
    ASSERT_TRUE(window->Renderer().Capture(before));
    Screenshot("menu_alive_1");
    Frames(60);
    ASSERT_TRUE(window->Renderer().Capture(after));
    Screenshot("menu_alive_2");
    // The loop walks the first image's width and height and reads both images there, so their
    // sizes must agree first.
    ASSERT_EQ(before.rgba.size(), after.rgba.size());
    int changed = 0;
    for (int y = 0; y < before.height; ++y)
        for (int x = 0; x < before.width; ++x) changed += before.At(x, y) != after.At(x, y);
    // The bar grows with the window: at 720 by 1280 there are 921600 pixels, so more than 4608
    // must differ.
    EXPECT_GT(changed, before.width * before.height / 200) << "at least half a percent moves";
}

// Sends only the key going down. The caller runs a frame and then calls KeyReleased, or the key
// stays held.
void PressMenuKey(engine::Engine& e, engine::Key key) {
    e.input().KeyPressed(key);
}

// Width and height from a PNG's header.
std::pair<int, int> MenuPngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // PNG stores numbers with the high byte first: the bytes 0, 0, 4, 56 give 4 * 256 + 56 = 1080.
    // A file too short to fill the header leaves zeros, which fail the size comparison.
    auto word = [&](int at) {
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    return {word(16), word(20)};
}

TEST_F(MenuWindowTest, TKeepsThePlayAreaAtTheReferenceSizeWhateverTheWindow) {
    const std::filesystem::path shots = folder / "shots";
    std::filesystem::create_directories(shots);
    platform::Developer().screenshotFolder = shots;
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    auto* camera = engine->Find<ui::TakeScreenshot>();
    ASSERT_NE(camera, nullptr);
    // The first two sizes have the 9:16 shape of 1080 by 1920, at a half and two thirds of it; the
    // third is wider than tall, so the picture cannot simply be the window scaled up.
    for (const auto& [w, h] : {std::pair{540, 960}, std::pair{720, 1280}, std::pair{900, 700}}) {
        SDL_SetWindowSize(window->Handle(), w, h);
        Frames(3);
        window->SyncScreenSize(*engine);
        Frames(3);
        const int before = camera->number();
        // A new capture each round, so the file name looked for below must come from this shot's
        // own log lines.
        engine::LogCapture captured;
        PressMenuKey(*engine, engine::Key::T);
        Frames(1);
        engine->input().KeyReleased(engine::Key::T);
        Frames(1);
        // Exactly one more: holding the key over a frame and letting it go takes a single picture.
        // It is an ASSERT because lastFile means this shot only if one was saved.
        ASSERT_EQ(camera->number(), before + 1) << w << "x" << h << ": " << captured.text();
        const std::filesystem::path file = camera->lastFile();
        EXPECT_EQ(file.parent_path(), shots);
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix.
        EXPECT_EQ(file.filename().string().rfind("Screenshot", 0), 0u);
        EXPECT_TRUE(captured.Contains(file.filename().string())) << "the log names the file";
        EXPECT_EQ(MenuPngSize(file), std::make_pair(1080, 1920)) << w << "x" << h;
        if (w == 720)
            std::filesystem::copy_file(
                file,
                std::filesystem::path(LEAFHOP_BINARY_DIR) / "screenshots" / "t_key_720x1280.png",
                std::filesystem::copy_options::overwrite_existing);
    }
}

TEST_F(MenuWindowTest, AScreenshotIntoAMissingFolderIsLostAndPlayGoesOn) {
    platform::Developer().screenshotFolder = folder / "no" / "such" / "folder";
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    auto* camera = engine->Find<ui::TakeScreenshot>();
    engine::LogCapture captured;
    PressMenuKey(*engine, engine::Key::T);
    Frames(1);
    engine->input().KeyReleased(engine::Key::T);
    Frames(30);
    // A failed save does not advance the counter.
    EXPECT_EQ(camera->number(), 0);
    EXPECT_TRUE(captured.Contains("screenshot not saved")) << captured.text();
    // Looks at the topmost missing folder, so creating even part of the path would show.
    EXPECT_FALSE(std::filesystem::exists(folder / "no"));
    widgets().SetSettings(true);  // the game still answers
    Frames(30);
    EXPECT_TRUE(widgets().SettingsMenu->activeInHierarchy());
}

TEST_F(MenuWindowTest, TheFrameRateOverlayShowsWithTheOptionAndF3HidesIt) {
    platform::Developer().showFps = true;
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    auto* fps = engine->Find<ui::FPS>();
    ASSERT_NE(fps, nullptr);
    ASSERT_TRUE(fps->overlay->activeInHierarchy());
    Frames(120);
    // After 120 frames both readings must have moved off "0", so the overlay is being filled in
    // and not merely visible.
    EXPECT_NE(fps->fpsText->text, "0");
    EXPECT_NE(fps->reservedMemoryText->text, "0");
    Screenshot("fps_overlay");
    PressMenuKey(*engine, engine::Key::F3);
    Frames(1);
    engine->input().KeyReleased(engine::Key::F3);
    Frames(1);
    EXPECT_FALSE(fps->overlay->activeInHierarchy());
}

}  // namespace
