#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "content/Testbed.h"
#include "host/anim/Animator.h"
#include "host/engine/Log.h"
#include "host/render/HeadlessRenderer.h"
#include "host/render/SceneDrawer.h"
#include "host/render/SpriteLibrary.h"
#include "host/uikit/Button.h"
#include "host/uikit/Image.h"
#include "host/uikit/Label.h"

namespace {

class Testbed : public ::testing::Test {
  protected:
    void SetUp() override {
        render::Sprites().SetArtRoot(LEAFHOP_CONTENT_DIR "/art");
        e.SetScreenSize(1080, 1920);
        content::RegisterTestbedScene(e);
        ASSERT_TRUE(e.scenes().LoadNow("Testbed"));
        Frames(3);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) e.Frame(1.0 / 60.0);
    }
    // The names on the cells shown now, with the picture each cell asks for.
    std::vector<std::pair<std::string, std::string>> ShownCells() {
        std::vector<std::pair<std::string, std::string>> shown;
        engine::SceneObject* grid = e.FindObject("Grid");
        for (size_t i = 0; grid && i < grid->childCount(); ++i) {
            engine::SceneObject& cell = grid->child(i);
            if (!cell.activeSelf() || cell.IsTemplate()) continue;
            shown.emplace_back(cell.FindChild("TMPname")->GetComponent<uikit::Label>()->text,
                               cell.FindChild("Picture")->GetComponent<uikit::Image>()->sprite);
        }
        return shown;
    }

    engine::Engine e;
    render::HeadlessRenderer renderer;
    render::SceneDrawer drawer{e, renderer};
};

// The testbed shows every kind of thing the backend draws, and its button sends the panel in.
TEST_F(Testbed, DrawsTheBlockAndTheInterfaceAndTheButtonWorks) {
    EXPECT_GE(drawer.SceneList().Ordered().size(), 9u) << "the tile block";
    EXPECT_NE(drawer.InterfaceList().FindLabel("Testbed"), nullptr);
    EXPECT_NE(drawer.InterfaceList().FindLabel("Volume 50%"), nullptr);

    engine::SceneObject* panel = e.FindObject("Panel");
    ASSERT_NE(panel, nullptr);
    auto* animator = panel->GetComponent<anim::Animator>();
    EXPECT_FALSE(animator->GetBool("appear"));
    e.FindObject("PanelButton")->GetComponent<uikit::Button>()->Click();
    e.time().SetScale(0.f);  // the panel runs on real time
    Frames(30);
    EXPECT_EQ(animator->currentStateName(), "appear");
}

// Page by page, the gallery shows each SVG file of the art folder once, under its own name,
// and each one is a picture the library can draw (none falls back to the placeholder).
TEST_F(Testbed, TheGalleryShowsEveryPictureOfTheArtFolderByItsName) {
    std::set<std::string> files;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(LEAFHOP_CONTENT_DIR "/art")) {
        if (entry.path().extension() != ".svg") continue;
        auto name = entry.path().lexically_relative(LEAFHOP_CONTENT_DIR "/art");
        files.insert(name.replace_extension().generic_string());
    }
    ASSERT_GT(files.size(), 100u);

    std::multiset<std::string> seen;
    const auto pages = (files.size() + 19) / 20;
    auto* next = e.FindObject("Next")->GetComponent<uikit::Button>();
    for (size_t page = 0; page < pages; ++page) {
        const auto cells = ShownCells();
        EXPECT_EQ(cells.size(), page + 1 < pages ? 20u : files.size() - page * 20) << page;
        for (const auto& [name, sprite] : cells) {
            EXPECT_EQ(name, sprite);
            seen.insert(name);
            EXPECT_TRUE(render::Sprites().Info(render::Sprites().Intern(sprite)).usable) << sprite;
        }
        EXPECT_NE(drawer.InterfaceList().FindLabel(std::to_string(page + 1) + " / " +
                                                   std::to_string(pages)),
                  nullptr);
        next->Click();
        Frames(1);
    }
    EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()), files);
    EXPECT_EQ(seen.size(), files.size()) << "each once";
    // Past the last page comes the first again; the arrow key turns back.
    EXPECT_EQ(ShownCells().front().first, *files.begin());
    e.input().KeyPressed(engine::Key::A);
    Frames(1);
    EXPECT_EQ(ShownCells().size(), files.size() - (pages - 1) * 20) << "the last page";
}

TEST(TestbedArt, AFolderThatCannotBeReadGivesNoNamesAndALine) {
    engine::LogCapture log;
    EXPECT_TRUE(content::ArtSpriteNames("/nonexistent/art").empty());
    EXPECT_TRUE(log.Contains("could not be read"));
}

}  // namespace
