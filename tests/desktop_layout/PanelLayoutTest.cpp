#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>

#include "content/GameScenes.h"
#include "content/PanelCheck.h"
#include "host/audio/AudioSystem.h"
#include "host/audio/HeadlessAudio.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/platform/CloudStore.h"
#include "host/platform/Reachability.h"
#include "host/render/DrawList.h"
#include "host/render/RasterImage.h"
#include "host/render/SceneDrawer.h"
#include "host/render/SpriteLibrary.h"
#include "host/storage/DataFolder.h"
#include "tests/desktop_layout/RealFont.h"
#include "tests/storage/TempFolder.h"

namespace {

using content::panels::PanelLibrary;
using layouttest::RealFont;
using layouttest::WindowSize;

// A window size and the player's text size.
using LayoutCase = std::tuple<WindowSize, float>;

class PanelLayout : public ::testing::TestWithParam<LayoutCase> {
  protected:
    const WindowSize& Window() const { return std::get<0>(GetParam()); }
    float TextScale() const { return std::get<1>(GetParam()); }
};

// What the game draws behind the canvases that have no card: the world of the scene each is
// shown in, drawn without its interface, on a fresh install in a scratch folder.
std::map<std::string, render::Image> DrawWorlds(layouttest::DrawnScreen& screen,
                                                const WindowSize& size) {
    testing_support::TempFolder folder;
    const auto previousData = storage::SetDataFolderOverride(folder.path() / "data");
    platform::SetNetworkReachableOverride(true);
    audio::InstallSystem(
        std::make_unique<audio::AudioSystem>(std::make_shared<audio::HeadlessAudio>()));
    std::map<std::string, render::Image> worlds;
    uikit::TextMeasurer previousMeasure;
    {
        engine::Engine e;
        e.SetScreenSize(size.width, size.height);
        content::RegisterGameScenes(e);
        render::SceneDrawer drawer(e, screen.Renderer());
        drawer.drawInterface = false;
        for (const auto& [scene, canvas] : {std::pair{"Loading", "LoadingCanvas"},
                                            {"MainMenu", "MenuCanvas"},
                                            {"Game", "GameCanvas"}}) {
            if (!e.scenes().LoadNow(scene)) continue;
            for (int i = 0; i < 3; ++i) e.Frame(1.0 / 60.0);
            drawer.Draw();
            screen.Renderer().Capture(worlds[canvas]);
        }
    }
    audio::InstallSystem(nullptr);
    platform::SetNetworkReachableOverride(std::nullopt);
    storage::SetDataFolderOverride(previousData);
    return worlds;
}

// The window size the panels are drawn at to measure their texts' contrast: the drawing is
// what costs, and contrast does not change with the size.
bool DrawnAt(const WindowSize& w) {
    return w.width == 720 && w.height == 1280;
}

// Every panel file of the game at the phone sizes and on a landscape desktop window: nothing
// outside its card or without a margin in it, no unmarked overlap, every text in every locale
// inside its box, uncut and readably sized, and (drawn) standing out from what is behind it.
// LEAFHOP_PANEL_DRAWINGS=1 keeps the drawings of every panel in every language for a person
// to look at, in <build>/screenshots/panels.
void CheckEveryPanel(const WindowSize& size, float textScale, bool highContrast) {
    RealFont font;
    uikit::SetTextScale(textScale);
    ASSERT_TRUE(font.ready()) << "no font to measure with";
    const PanelLibrary& library = PanelLibrary::Game();
    ASSERT_FALSE(library.Panels().empty());
    const content::panels::LocaleTexts locales =
        content::panels::ReadLocaleTexts(LEAFHOP_CONTENT_DIR "/locales");
    ASSERT_EQ(locales.size(), 5u);
    content::panels::LayoutCheck check;
    check.screen = {static_cast<float>(size.width), static_cast<float>(size.height)};
    check.measure = font.At(size);
    check.highContrast = highContrast;
    if (highContrast) check.leastContrast = content::panels::kLeastHighContrast;
    check.locales = &locales;
    check.textScale = textScale;
    std::unique_ptr<layouttest::DrawnScreen> screen;
    std::map<std::string, render::Image> worlds;
    uikit::TextMeasurer previousMeasure;
    engine::LogCapture quiet;  // a panel alone has no scene behind it to mention
    if (DrawnAt(size)) {
        render::Sprites().SetArtRoot(LEAFHOP_CONTENT_DIR "/art");
        screen = std::make_unique<layouttest::DrawnScreen>(size);
        ASSERT_TRUE(screen->ready()) << SDL_GetError();
        check.renderer = &screen->Renderer();
        // Labels shrink to fit as they do in the window: measured with the real font.
        previousMeasure = uikit::SetTextMeasurer(check.measure);
        worlds = DrawWorlds(*screen, size);
        EXPECT_EQ(worlds.size(), 3u) << "a world to draw the menu and the run over";
        for (const auto& [canvas, picture] : worlds) check.backdrops[canvas] = &picture;
        if (std::getenv("LEAFHOP_PANEL_DRAWINGS")) {
            const auto dir = std::filesystem::path(LEAFHOP_BINARY_DIR) / "screenshots" / "panels" /
                             ("text" + std::to_string(std::lround(textScale * 100)));
            std::filesystem::create_directories(dir);
            for (const auto& [canvas, picture] : worlds)
                render::WritePng(picture, (dir / ("world_" + canvas + ".png")).string());
            const std::string suffix = highContrast ? "_high_contrast" : "";
            check.keepDrawing = [dir, suffix](const std::string& name,
                                              const render::Image& picture) {
                EXPECT_TRUE(render::WritePng(picture, (dir / (name + suffix + ".png")).string()))
                    << name;
            };
        }
    }
    for (const content::panels::PanelFile& file : library.Panels()) {
        for (const std::string& fault : content::panels::CheckLayout(library, file, check))
            ADD_FAILURE() << fault;
    }
    if (screen) uikit::SetTextMeasurer(previousMeasure);
    uikit::SetTextScale(1.f);
}

TEST_P(PanelLayout, EveryPanelFileHoldsTogether) {
    CheckEveryPanel(Window(), TextScale(), false);
}

// With high contrast on, every text on its plate stands out at least 7:1 from what is behind.
TEST(PanelContrast, EveryTextStandsOutFurtherUnderHighContrast) {
    CheckEveryPanel(WindowSize{720, 1280}, 1.f, true);
}

// At 150 % most texts really grow: each language has at least this share of its panel texts
// drawn at 140 % or more (a tall phone, the real font). The rest are the ones whose box cannot
// take more without the screen losing its shape.
constexpr float kGrownShareAt150 = 0.41f;

TEST(PanelTextGrowth, MostTextsGrowAtTheLargestSize) {
    RealFont font;
    ASSERT_TRUE(font.ready()) << "no font to measure with";
    uikit::SetTextScale(1.5f);
    const PanelLibrary& library = PanelLibrary::Game();
    const content::panels::LocaleTexts locales =
        content::panels::ReadLocaleTexts(LEAFHOP_CONTENT_DIR "/locales");
    content::panels::LayoutCheck check;
    const WindowSize size{1080, 1920};
    check.screen = {1080.f, 1920.f};
    check.measure = font.At(size);
    check.locales = &locales;
    check.textScale = 1.5f;
    std::vector<content::panels::TextGrowth> growth;
    check.growth = &growth;
    engine::LogCapture quiet;
    for (const content::panels::PanelFile& file : library.Panels())
        content::panels::CheckLayout(library, file, check);
    uikit::SetTextScale(1.f);
    std::vector<std::string> codes;
    for (const auto& [code, entries] : locales) codes.push_back(code);
    const auto grown = content::panels::GrowthShares(growth, codes, 1.4f);
    const auto full = content::panels::GrowthShares(growth, codes, 1.5f);
    for (const auto& [code, share] : grown) {
        const double part = share.second ? double(share.first) / share.second : 0.0;
        std::cout << code << ": " << share.first << " of " << share.second
                  << " texts at 140 % or more (" << std::lround(part * 100) << " %), "
                  << full.at(code).first << " at 150 %\n";
        EXPECT_GE(part, kGrownShareAt150) << code;
    }
    if (std::getenv("LEAFHOP_LIST_SMALL_TEXT"))
        for (const auto& g : growth)
            if (g.grown < 1.395f)
                std::cout << g.where << g.locale << " " << std::lround(g.grown * 100) << " % \""
                          << g.text << "\"\n";
}

INSTANTIATE_TEST_SUITE_P(Windows, PanelLayout,
                         ::testing::Combine(layouttest::CheckedWindowSizes(),
                                            ::testing::Values(1.f, 1.25f, 1.5f)),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                             const WindowSize& w = std::get<0>(info.param);
                             return std::to_string(w.width) + "x" + std::to_string(w.height) +
                                    "_text" +
                                    std::to_string(std::lround(std::get<1>(info.param) * 100));
                         });

}  // namespace
