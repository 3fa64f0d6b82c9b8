/*
 * Walks through the testbed scene's picture gallery page by page and checks its geometry at
 * several window sizes. Each page's visible cells are gathered, compared as screen rectangles, and
 * their names measured with the real font; then the Next button is clicked and a frame run to
 * bring up the following page. Rectangles are in pixels while text is measured in canvas units, so
 * the canvas scale links the two.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Testbed.h"
#include "host/render/SpriteLibrary.h"
#include "host/uikit/Button.h"
#include "host/uikit/Canvas.h"
#include "host/uikit/Label.h"
#include "host/uikit/RectTransform.h"
#include "tests/desktop_layout/RealFont.h"

namespace {

using layouttest::RealFont;
using layouttest::WindowSize;

class TestbedLayout : public ::testing::TestWithParam<WindowSize> {};

// The object must have a RectTransform.
uikit::Rect RectOf(const engine::SceneObject& o) {
    return o.GetComponent<uikit::RectTransform>()->screenRect();
}

// A pixel of slack on each side absorbs rounding in the layout.
bool Inside(const uikit::Rect& in, const uikit::Rect& outer) {
    constexpr float kSlack = 1.f;
    return in.min.x >= outer.min.x - kSlack && in.min.y >= outer.min.y - kSlack &&
           in.max().x <= outer.max().x + kSlack && in.max().y <= outer.max().y + kSlack;
}

// Both sides of the shared area must exceed a pixel, so neighbours that touch along an edge pass:
// a cut of 50 x 0.5 is no overlap.
bool Overlap(const uikit::Rect& a, const uikit::Rect& b) {
    const uikit::Rect cut = a.Intersect(b);
    return cut.size.x > 1.f && cut.size.y > 1.f;
}

// The gallery's cells are laid out by the code, so the panel files' check does not see them:
// on every page at every window size, the cells stay in the grid and apart, and each name
// fits its cell with the real font (shrunk as the label shrinks it).
TEST_P(TestbedLayout, EveryPageOfTheGalleryHoldsTogether) {
    RealFont font;
    ASSERT_TRUE(font.ready());
    // The measurer keeps a pointer to the font, so the font has to outlive it.
    const uikit::TextMeasurer measure = font.At(GetParam());
    render::Sprites().SetArtRoot(LEAFHOP_CONTENT_DIR "/art");
    engine::Engine e;
    e.SetScreenSize(GetParam().width, GetParam().height);
    content::RegisterTestbedScene(e);
    ASSERT_TRUE(e.scenes().LoadNow("Testbed"));
    e.Frame(1.0 / 60.0);
    engine::SceneObject* grid = e.FindObject("Grid");
    ASSERT_NE(grid, nullptr);
    const auto* canvas = e.FindObject("Interface")->GetComponent<uikit::Canvas>();
    // At a scale of 0.5 a pixel is two units, and a name 100 pixels wide has room for 200 units.
    const float unitsPerPixel = 1.f / canvas->scaleFactor();
    // Rounds up to pages of twenty: 40 names give 59 / 20 = 2 pages, 41 give 60 / 20 = 3.
    const size_t pages = (content::ArtSpriteNames(LEAFHOP_CONTENT_DIR "/art").size() + 19) / 20;
    auto* next = e.FindObject("Next")->GetComponent<uikit::Button>();
    for (size_t page = 0; page < pages; ++page) {
        // Gathered anew for each page, since a click can change which children are active.
        std::vector<const engine::SceneObject*> cells;
        for (size_t i = 0; i < grid->childCount(); ++i)
            if (grid->child(i).activeSelf() && !grid->child(i).IsTemplate())
                cells.push_back(&grid->child(i));
        // Without cells the loops below would pass without checking anything.
        ASSERT_FALSE(cells.empty());
        for (size_t i = 0; i < cells.size(); ++i) {
            const engine::SceneObject& cell = *cells[i];
            const engine::SceneObject& name = *cell.FindChild("TMPname");
            const engine::SceneObject& picture = *cell.FindChild("Picture");
            const auto& label = *name.GetComponent<uikit::Label>();
            EXPECT_TRUE(Inside(RectOf(cell), RectOf(*grid))) << label.text << " out of the grid";
            EXPECT_TRUE(Inside(RectOf(name), RectOf(cell))) << label.text;
            EXPECT_TRUE(Inside(RectOf(picture), RectOf(cell))) << label.text;
            EXPECT_FALSE(Overlap(RectOf(name), RectOf(picture))) << label.text;
            for (size_t j = i + 1; j < cells.size(); ++j)
                EXPECT_FALSE(Overlap(RectOf(cell), RectOf(*cells[j])))
                    << label.text << " and "
                    << cells[j]->FindChild("TMPname")->GetComponent<uikit::Label>()->text;
            const float room = RectOf(name).size.x * unitsPerPixel;
            uikit::TextQuery q;
            q.text = label.text;
            q.fontSize =
                uikit::Label::ShrinkToFit(label.fontSize, label.minFontSize, room, [&](float size) {
                    // The trial size goes into a copy, so q stays as it was while the sizes are
                    // tried.
                    uikit::TextQuery at = q;
                    at.fontSize = size;
                    return measure(at).x;
                });
            // Measured once more at the chosen size, because shrinking ends at the label's minimum
            // and the text may still be too wide there.
            EXPECT_LE(measure(q).x, room + 1.f) << "\"" << label.text << "\" does not fit";
        }
        // The last round clicks once more too, but nothing is checked after it.
        next->Click();
        e.Frame(1.0 / 60.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, TestbedLayout, layouttest::CheckedWindowSizes(),
                         layouttest::WindowSizeName);

}  // namespace
