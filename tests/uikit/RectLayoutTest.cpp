/*
 * Checks with worked numbers how anchors, pivots, offsets and scales become screen rectangles, how
 * a layout group stacks its children, and how text is measured. Expected rectangles are in pixels,
 * given by their lower-left corner and size, with y growing upwards. Each layout test builds a
 * small canvas scene, changes fields on its elements and reads the result back; the layout group
 * test also asks for a rebuild after each change.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "UiFixture.h"
#include "host/anim/Appearance.h"
#include "host/uikit/Label.h"
#include "host/uikit/Layout.h"
#include "host/uikit/LayoutGroup.h"
#include "host/uikit/TextMeasure.h"

using engine::Vec2;
using uikit::Rect;
using uikit::RectTransform;

namespace {

// The tolerance is a hundredth of a pixel, which also covers the thirds that the window table
// rounds to four decimals.
void ExpectRect(const Rect& r, float x, float y, float w, float h, const char* what) {
    constexpr float kTol = 0.01f;
    EXPECT_NEAR(r.min.x, x, kTol) << what;
    EXPECT_NEAR(r.min.y, y, kTol) << what;
    EXPECT_NEAR(r.size.x, w, kTol) << what;
    EXPECT_NEAR(r.size.y, h, kTol) << what;
}

// The scale is the expected canvas factor; the three rectangles belong to the corner, fill and bar
// elements of the test.
struct WindowCase {
    int width, height;
    float scale;
    Rect topLeft, stretched, bottom;
};

void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height;
}

class Anchors : public ::testing::TestWithParam<WindowCase> {};

TEST_P(Anchors, ResolveToTheScreenAtEveryWindowSize) {
    const WindowCase& c = GetParam();
    uitest::UiScene ui;
    ui.e.SetScreenSize(c.width, c.height);

    auto& corner = ui.e.CreateObject("corner", &ui.root).AddComponent<RectTransform>();
    // Equal anchors make sizeDelta the size itself. With the pivot at the top left, a 1920 high
    // canvas puts the top edge at 1920 - 40 = 1880 and the lower edge at 1780.
    corner.anchorMin = corner.anchorMax = {0.f, 1.f};
    corner.pivot = {0.f, 1.f};
    corner.anchoredPosition = {40.f, -40.f};
    corner.sizeDelta = {200.f, 100.f};

    auto& fill = ui.e.CreateObject("fill", &ui.root).AddComponent<RectTransform>();
    // Ten canvas units are left on each side. At 540 by 960 the factor 0.5 makes that 5 pixels,
    // leaving 530 by 950.
    fill.Stretch(10.f, 10.f, 10.f, 10.f);

    auto& bar = ui.e.CreateObject("bar", &ui.root).AddComponent<RectTransform>();
    bar.anchorMin = bar.anchorMax = {0.5f, 0.f};
    bar.pivot = {0.5f, 0.f};
    bar.anchoredPosition = {0.f, 60.f};
    bar.sizeDelta = {600.f, 150.f};

    EXPECT_NEAR(ui.canvas.scaleFactor(), c.scale, 1e-4f);
    ExpectRect(corner.screenRect(), c.topLeft.min.x, c.topLeft.min.y, c.topLeft.size.x,
               c.topLeft.size.y, "corner");
    ExpectRect(fill.screenRect(), c.stretched.min.x, c.stretched.min.y, c.stretched.size.x,
               c.stretched.size.y, "fill");
    ExpectRect(bar.screenRect(), c.bottom.min.x, c.bottom.min.y, c.bottom.size.x, c.bottom.size.y,
               "bar");
}

// In each row the scale is the smaller of width / 1080 and height / 1920. For the square window
// that is 1080 / 1920 = 0.5625, and the bar, 600 units wide and centred, starts at 540 - 300 *
// 0.5625 = 371.25.
const WindowCase kWindows[] = {
    // The reference itself.
    WindowCase{1080,
               1920,
               1.f,
               {{40, 1780}, {200, 100}},
               {{10, 10}, {1060, 1900}},
               {{240, 60}, {600, 150}}},
    // The desktop window's default.
    WindowCase{
        540, 960, 0.5f, {{20, 890}, {100, 50}}, {{5, 5}, {530, 950}}, {{120, 30}, {300, 75}}},
    // Square: height decides, the canvas is wider than the reference.
    WindowCase{1080,
               1080,
               0.5625f,
               {{22.5f, 1001.25f}, {112.5f, 56.25f}},
               {{5.625f, 5.625f}, {1068.75f, 1068.75f}},
               {{371.25f, 33.75f}, {337.5f, 84.375f}}},
    // A tall phone: width decides, the canvas is taller than the reference.
    WindowCase{720,
               1600,
               2.f / 3.f,
               {{26.6667f, 1506.6667f}, {133.3333f, 66.6667f}},
               {{6.6667f, 6.6667f}, {706.6667f, 1586.6667f}},
               {{160, 40}, {400, 100}}}};

INSTANTIATE_TEST_SUITE_P(Windows, Anchors, ::testing::ValuesIn(kWindows));

TEST(RectTransforms, ScaleRotationAndAppearanceTurnAboutThePivotAndCarryToChildren) {
    uitest::UiScene ui;
    engine::SceneObject& panel = ui.Box("panel", ui.root, 100, 100, 400, 200);
    panel.GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    panel.GetComponent<RectTransform>()->anchoredPosition = {300, 200};   // centre (300, 200)
    engine::SceneObject& child = ui.Box("child", panel, 0, 0, 100, 100);  // its bottom-left

    // Halving about the centre (300, 200) gives 200 by 100 from (200, 150). The child keeps to the
    // panel's lower-left corner and shrinks with it.
    panel.localScale = {0.5f, 0.5f, 1.f};
    ExpectRect(panel.GetComponent<RectTransform>()->screenRect(), 200, 150, 200, 100, "scaled");
    ExpectRect(child.GetComponent<RectTransform>()->screenRect(), 200, 150, 50, 50, "child");

    auto& look = anim::Appearance::Ensure(panel);
    // The appearance adds to the object's own transform: 0.5 * 2 restores the full 400 by 200, and
    // the offset lifts the centre to (300, 300).
    look.offset = {0, 100};
    look.scale = {2.f, 2.f};
    ExpectRect(panel.GetComponent<RectTransform>()->screenRect(), 100, 200, 400, 200, "moved");

    look.ResetMotion();
    panel.localScale = {1.f, 1.f, 1.f};
    // A quarter turn swaps width and height around the unmoved centre, so the box starts at (300 -
    // 100, 200 - 200).
    panel.localEulerAngles.z = 90.f;
    ExpectRect(panel.GetComponent<RectTransform>()->screenRect(), 200, 0, 200, 400, "turned");
}

TEST(RectTransforms, SetSizeAccountsForStretchedAnchors) {
    uitest::UiScene ui;
    engine::SceneObject& holder = ui.Box("holder", ui.root, 0, 0, 500, 300);
    auto& rt = ui.e.CreateObject("inner", &holder).AddComponent<RectTransform>();
    // Across, the anchors span the whole holder, so width is 500 + sizeDelta.x and 320 needs -180.
    // Vertically they coincide, so sizeDelta.y is simply the height.
    rt.anchorMin = {0.f, 0.5f};
    rt.anchorMax = {1.f, 0.5f};
    rt.SetSize({320.f, 40.f});
    EXPECT_FLOAT_EQ(rt.size().x, 320.f);
    EXPECT_FLOAT_EQ(rt.size().y, 40.f);
    EXPECT_FLOAT_EQ(rt.sizeDelta.x, -180.f);
}

// A component that hears when its element changes size.
class SizeWatcher : public engine::ComponentOf<SizeWatcher>, public uikit::RectSizeListener {
  public:
    int heard = 0;
    void RectSizeChanged() override { ++heard; }
};

TEST(LayoutGroups, StackChildrenFitTheirContentAndRebuildOnRequest) {
    uitest::UiScene ui;
    engine::SceneObject& list = ui.Box("list", ui.root, 100, 1000, 600, 10);
    // With the pivot on the top edge, that edge stays at 1500 while the height changes, so a
    // height of 180 puts the bottom at 1320.
    list.GetComponent<RectTransform>()->pivot = {0.f, 1.f};  // grows downwards from its top
    list.GetComponent<RectTransform>()->anchoredPosition = {100, 1500};
    auto& group = list.AddComponent<uikit::LayoutGroup>();
    group.spacing = 10.f;
    group.paddingTop = 20.f;
    group.paddingLeft = 30.f;
    group.align = uikit::LayoutGroup::Align::Start;
    group.fitContent = true;
    auto& watcher = list.AddComponent<SizeWatcher>();
    ui.Box("a", list, 0, 0, 200, 100);
    engine::SceneObject& b = ui.Box("b", list, 0, 0, 300, 50);
    // Its height of 999 would stand out in the sum if an inactive child were counted.
    ui.Box("hidden", list, 0, 0, 300, 999).SetActive(false);

    uikit::Layout::Rebuild(*list.GetComponent<RectTransform>());
    EXPECT_FLOAT_EQ(list.GetComponent<RectTransform>()->size().y, 20 + 100 + 10 + 50);
    ExpectRect(list.GetComponent<RectTransform>()->screenRect(), 100, 1320, 600, 180, "list");
    // From the top: 1500 - 20 padding - 100 for the first child - 10 spacing - 50 gives 1320. The
    // left padding moves x from 100 to 130.
    ExpectRect(b.GetComponent<RectTransform>()->screenRect(), 130, 1320, 300, 50, "b");

    ui.Box("c", list, 0, 0, 100, 80);
    uikit::Layout::Rebuild(*list.GetComponent<RectTransform>());
    // The new child adds one spacing and its height: 180 + 10 + 80.
    EXPECT_FLOAT_EQ(list.GetComponent<RectTransform>()->size().y, 270.f);
    // One call counted over both rebuilds together, not one for each.
    EXPECT_EQ(watcher.heard, 1);

    group.stretchAcross = true;
    uikit::Layout::Rebuild(*list.GetComponent<RectTransform>());
    // The child was 300 wide; stretched, it takes the list's width less the left padding.
    EXPECT_FLOAT_EQ(b.GetComponent<RectTransform>()->size().x, 600.f - 30.f);
}

class Measured : public ::testing::Test {
  protected:
    // The measurer is global, and the one installed in the test refers to a local counter, so it
    // must not outlive the test.
    void TearDown() override { uikit::SetTextMeasurer(std::move(previous)); }
    uikit::TextMeasurer previous;
};

TEST_F(Measured, ALabelsPreferredSizeFollowsItsTextWrapAndTheInstalledMeasure) {
    uitest::UiScene ui;
    engine::SceneObject& box = ui.Box("box", ui.root, 0, 0, 300, 100);
    auto& label = box.AddComponent<uikit::Label>("one two three four five six seven");
    label.fontSize = 40.f;
    const float line = label.PreferredHeight();
    // A line is 1.2 times the font size: 40 * 1.2 = 48.
    EXPECT_FLOAT_EQ(line, 48.f);  // one line unwrapped
    label.wrap = true;
    EXPECT_GE(label.PreferredHeight(), 3 * 48.f);
    EXPECT_GT(label.PreferredWidth(), 300.f);  // unwrapped width
    // Only the box changes here, not the text, and the wrapped height must still follow: at 2000
    // wide everything fits on one line again.
    box.GetComponent<RectTransform>()->sizeDelta.x = 2000.f;
    EXPECT_FLOAT_EQ(label.PreferredHeight(), 48.f);

    int asked = 0;
    // Gives 10 units per byte and ignores wrapping, so widths can be checked exactly. The label
    // was measured before, so its remembered width must give way to the new measure.
    previous = uikit::SetTextMeasurer([&](const uikit::TextQuery& q) {
        ++asked;
        return Vec2{static_cast<float>(q.text.size()) * 10.f, q.fontSize};
    });
    EXPECT_FLOAT_EQ(label.PreferredWidth(), 33 * 10.f);
    EXPECT_FLOAT_EQ(label.PreferredWidth(), 33 * 10.f);
    EXPECT_EQ(asked, 1);      // an unchanged label is not measured again
    label.SetText("Привет");  // six letters, twelve bytes: the measure sees the text as given
    EXPECT_FLOAT_EQ(label.PreferredWidth(), 120.f);
}

TEST(TextEstimate, CountsLettersNotBytesAndBreaksAtTheWidth) {
    const float latin = uikit::EstimateText({"abcdef", "", 40.f, 0.f}).x;
    const float cyrillic = uikit::EstimateText({"абвгде", "", 40.f, 0.f}).x;
    // Both words have six letters. Counting bytes would see twelve in the Cyrillic one, far
    // outside the 20 percent allowed.
    EXPECT_NEAR(latin, cyrillic, latin * 0.2f);
    EXPECT_FLOAT_EQ(uikit::EstimateText({"a\nb\nc", "", 10.f, 0.f}).y, 36.f);
    // Empty text still takes the height of one line, 10 * 1.2.
    EXPECT_FLOAT_EQ(uikit::EstimateText({"", "", 10.f, 0.f}).y, 12.f);
    // A word longer than the width stays on its own line rather than vanishing.
    const Vec2 s = uikit::EstimateText({"a verylongwordindeed b", "", 10.f, 30.f});
    // Three lines of 12: the long word stands alone between "a" and "b", and makes the result
    // wider than the 30 asked for.
    EXPECT_FLOAT_EQ(s.y, 36.f);
    EXPECT_GT(s.x, 30.f);
}

}  // namespace
