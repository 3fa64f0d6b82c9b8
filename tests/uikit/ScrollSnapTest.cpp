#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "UiFixture.h"
#include "host/uikit/Button.h"
#include "host/uikit/Image.h"
#include "host/uikit/ScrollSnap.h"
#include "host/uikit/UiInput.h"

using engine::Vec2;
using uikit::ScrollSnap;

namespace {

// A 900-wide viewport from x = 90 to 990 holding four pages, one button on page 0.
struct ListScene : uitest::UiScene {
    engine::SceneObject& viewport = Box("animals", root, 90, 600, 900, 600);
    ScrollSnap& list = viewport.AddComponent<ScrollSnap>();
    engine::SceneObject& content = MakeContent();
    uikit::Button* button = nullptr;
    std::vector<int> changes;
    int clicks = 0;

    ListScene() {
        viewport.AddComponent<uikit::Image>();
        list.onPageChanged = [this](int page) { changes.push_back(page); };
        for (int i = 0; i < 4; ++i) {
            engine::SceneObject& page = Box("page" + std::to_string(i), content, 0, 0, 10, 600);
            page.AddComponent<uikit::Image>();
            if (i == 0) {
                button = &Box("pick", page, 300, 200, 300, 200).AddComponent<uikit::Button>();
                button->OnClick([this] { ++clicks; });
            }
        }
    }
    engine::SceneObject& MakeContent() {
        engine::SceneObject& c = e.CreateObject("content", &viewport);
        c.AddComponent<uikit::RectTransform>();
        return c;
    }
    // Where page i's centre is on screen.
    float PageCentre(int i) {
        auto* rt = content.child(static_cast<size_t>(i)).GetComponent<uikit::RectTransform>();
        return rt->screenRect().centre().x;
    }
};

TEST(ScrollSnapList, OpensOnItsStartingPageCentredInTheViewport) {
    ListScene ui;
    ui.list.startingPage = 2;
    ui.Frames(1);
    EXPECT_EQ(ui.list.currentPage(), 2);
    EXPECT_EQ(ui.list.pageCount(), 4);
    EXPECT_FLOAT_EQ(ui.list.scrollPosition(), 1800.f);
    EXPECT_NEAR(ui.PageCentre(2), 540.f, 1e-3f);
    EXPECT_TRUE(ui.changes.empty());  // opening there is not a change of page

    // A component that sets the starting page before its own first frame, whichever runs first.
    ui.list.SetStartingPage(1);
    ui.Frames(1);
    EXPECT_EQ(ui.list.currentPage(), 1);
    EXPECT_NEAR(ui.PageCentre(1), 540.f, 1e-3f);

    ui.list.SetStartingPage(9);  // past the end: the last page
    EXPECT_EQ(ui.list.currentPage(), 3);
}

struct DragCase {
    float dx;   // finger travel, pixels (negative: to the left, towards later pages)
    int steps;  // frames the drag takes
    int page;   // where the list settles
};

void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.dx << " px in " << c.steps << " frames";
}

class ScrollSnapDrags : public ::testing::TestWithParam<DragCase> {};

TEST_P(ScrollSnapDrags, SettleOnTheNearestPageOrTheNextOneAfterAFlick) {
    ListScene ui;
    ui.list.startingPage = 1;
    ui.Frames(1);
    ui.Drag({540, 700}, {540 + GetParam().dx, 700}, GetParam().steps);
    ui.Frames(90);
    EXPECT_EQ(ui.list.currentPage(), GetParam().page);
    EXPECT_TRUE(ui.list.settled());
    EXPECT_NEAR(ui.PageCentre(GetParam().page), 540.f, 1e-3f);
    if (GetParam().page != 1)
        EXPECT_EQ(ui.changes, (std::vector<int>{GetParam().page}));
    else
        EXPECT_TRUE(ui.changes.empty());
}

INSTANTIATE_TEST_SUITE_P(Drags, ScrollSnapDrags,
                         ::testing::Values(DragCase{-300, 60, 1},   // slow, under half a page
                                           DragCase{-600, 90, 2},   // slow, past half a page
                                           DragCase{300, 60, 1},    // back, under half
                                           DragCase{-150, 3, 2},    // a flick to the left
                                           DragCase{150, 3, 0},     // a flick to the right
                                           DragCase{-2000, 40, 3},  // far: the last page
                                           DragCase{900, 30, 0}));  // back past the first

TEST(ScrollSnapList, SettlesWhileThePlayIsPausedAndFromCode) {
    ListScene ui;
    ui.Frames(1);
    ui.e.time().SetScale(0.f);
    ui.list.NextPage();
    ui.Frames(90);
    EXPECT_TRUE(ui.list.settled());
    EXPECT_EQ(ui.list.currentPage(), 1);
    ui.list.GoToPage(3, false);
    EXPECT_FLOAT_EQ(ui.list.scrollPosition(), 2700.f);
    ui.list.NextPage();  // no page after the last
    EXPECT_EQ(ui.list.currentPage(), 3);
    EXPECT_EQ(ui.changes, (std::vector<int>{1, 3}));
}

TEST(ScrollSnapList, ATapOnAPageButtonClicksButADragFromItScrolls) {
    ListScene ui;
    ui.Frames(1);
    ui.Tap({540, 900});
    EXPECT_EQ(ui.clicks, 1);
    EXPECT_TRUE(ui.e.input().PointerClaimed());

    ui.Drag({540, 900}, {40, 900}, 20);
    ui.Frames(60);
    EXPECT_EQ(ui.clicks, 1);
    EXPECT_EQ(ui.list.currentPage(), 1);
}

TEST(ScrollSnapList, PagesOutsideTheViewportAreNotTouched) {
    ListScene ui;
    ui.Frames(1);
    // Page 1 sits just right of the viewport, clipped away.
    engine::SceneObject* hit = uikit::UiInput::HitTest(ui.e, {1000, 800});
    EXPECT_EQ(hit, nullptr);
}

}  // namespace
