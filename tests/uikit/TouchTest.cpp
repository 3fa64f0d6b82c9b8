/*
 * Drives buttons, toggles and sliders with simulated touches, and checks the draw items collected
 * from the same tree. Each test builds its own UiScene, whose 1080 x 1920 screen makes one canvas
 * unit one pixel, so box coordinates and pointer positions compare directly. A pointer event is
 * sent to e.input(), a frame is then run to let the interface act on it, and the widget's state or
 * a counter filled by its callback is read back. GameSwipes stands on the game's side of that path
 * and counts the touches left unclaimed.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "UiFixture.h"
#include "host/anim/Appearance.h"
#include "host/uikit/Button.h"
#include "host/uikit/Image.h"
#include "host/uikit/Label.h"
#include "host/uikit/Slider.h"
#include "host/uikit/Toggle.h"
#include "host/uikit/UiDrawItem.h"
#include "host/uikit/UiInput.h"

using engine::Vec2;
using uikit::Button;
using uikit::Image;
using uikit::UiInput;

namespace {

// A layout with overlaps, two canvases, an invisible and an inactive button and a clipped
// child, at one pixel per canvas unit.
struct HitScene : uitest::UiScene {
    engine::SceneObject& overlayCanvas;

    // The base class is built first, so e and root already exist when the overlay canvas is
    // created.
    HitScene() : overlayCanvas(e.CreateObject("overlay canvas")) {
        // Made first but drawn over the other canvas.
        overlayCanvas.AddComponent<uikit::Canvas>().sortOrder = 5;
        Box("overlay", overlayCanvas, 350, 150, 100, 100).AddComponent<Image>();

        // The two buttons span x 100 to 400 and 300 to 600 at the same height, so they share x 300
        // to 400. The point (350, 120) lies in that strip but below the overlay image, which
        // starts at y = 150, so it tests sibling order alone.
        Box("left", root, 100, 100, 300, 200).AddComponent<Button>();
        Box("right", root, 300, 100, 300, 200).AddComponent<Button>();
        engine::SceneObject& ghost = Box("ghost", root, 700, 100, 200, 200);
        ghost.AddComponent<Button>();
        anim::Appearance::Ensure(ghost).alpha = 0.f;
        Box("off", root, 700, 400, 200, 200).AddComponent<Button>();
        root.FindChild("off")->SetActive(false);
        engine::SceneObject& viewport = Box("viewport", root, 100, 800, 400, 200);
        viewport.GetComponent<uikit::RectTransform>()->clipChildren = true;
        // Placed 300 into a viewport that starts at x = 100 and ends at 500, this covers x 400 to
        // 700 on screen, of which 400 to 500 survives the clip. That is why 450 hits and 550
        // misses, though both lie in the box.
        Box("inner", viewport, 300, 0, 300, 200).AddComponent<Image>();
        Box("words", root, 100, 1200, 400, 100).AddComponent<uikit::Label>("not a target");
        engine::SceneObject& shrunk = Box("shrunk", root, 700, 1400, 200, 200);
        shrunk.AddComponent<Button>();
        // With its pivot at the bottom-left corner, a box of zero scale collapses onto (700,
        // 1400). One of the cases touches exactly that point, where a zero-sized box could still
        // pass an inclusive bounds check.
        anim::Appearance::Ensure(shrunk).scale = {0.f, 0.f};
    }
};

struct HitCase {
    Vec2 point;
    const char* expected;  // "" for nothing
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of HitCase.
// Without it a failing case would be shown as raw bytes.
void PrintTo(const HitCase& c, std::ostream* os) {
    *os << "(" << c.point.x << ", " << c.point.y << ") -> "
        << (*c.expected ? c.expected : "nothing");
}

class HitTesting : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitTesting, TheTopmostElementThatTakesTouchesWins) {
    HitScene ui;
    engine::SceneObject* hit = UiInput::HitTest(ui.e, GetParam().point);
    // A miss is turned into an empty string, so that hits and misses share one comparison and a
    // null hit is not dereferenced.
    EXPECT_EQ(hit ? hit->name : std::string(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Points, HitTesting,
    ::testing::Values(HitCase{{150, 200}, "left"},     // only the first button
                      HitCase{{350, 120}, "right"},    // the overlap: the later sibling
                      HitCase{{400, 200}, "overlay"},  // the higher canvas, made earlier
                      HitCase{{800, 200}, ""},         // invisible
                      HitCase{{800, 500}, ""},         // inactive
                      HitCase{{450, 900}, "inner"},    // inside the clip
                      HitCase{{550, 900}, ""},         // outside the clip
                      HitCase{{300, 1250}, ""},        // a label lets touches through
                      HitCase{{800, 1500}, ""},        // scaled away to nothing
                      HitCase{{700, 1400}, ""},        // not even at its pivot
                      HitCase{{50, 50}, ""}));

// The button covers x 100 to 500 and y 100 to 300, so (300, 200) is its centre and x = 900 is well
// off it. The members initialise in declared order: obj has to come before the components added to
// it.
struct ButtonScene : uitest::UiScene {
    engine::SceneObject& obj = Box("play", root, 100, 100, 400, 200);
    Image& image = obj.AddComponent<Image>("button");
    Button& button = obj.AddComponent<Button>();
    int clicks = 0;
    ButtonScene() {
        button.OnClick([this] { ++clicks; });
    }
};

TEST(Buttons, AClickIsALiftOverTheButtonThatBeganOnIt) {
    ButtonScene ui;
    ui.Tap({300, 200});
    EXPECT_EQ(ui.clicks, 1);

    // The moves go to x = 450, 600, 750 and 900, so the finger has left the button by the second
    // one and lifts outside it.
    ui.Drag({300, 200}, {900, 200}, 4);  // slides off before lifting
    EXPECT_EQ(ui.clicks, 1);

    // The pointer is driven by hand here because Drag ends with a lift, and pressed() has to be
    // read while the finger is still down. Sliding off releases the look of the press but not the
    // touch, so coming back on can still end in a click.
    ui.e.input().PointerDown({300, 200});
    ui.e.Frame(uitest::kFrame);
    ui.e.input().PointerMove({900, 200});
    ui.e.Frame(uitest::kFrame);
    EXPECT_FALSE(ui.button.pressed());
    ui.e.input().PointerMove({320, 210});  // and back on
    ui.e.Frame(uitest::kFrame);
    EXPECT_TRUE(ui.button.pressed());
    ui.e.input().PointerUp({320, 210});
    ui.e.Frame(uitest::kFrame);
    EXPECT_EQ(ui.clicks, 2);

    ui.Drag({900, 200}, {300, 200}, 4);  // began elsewhere
    EXPECT_EQ(ui.clicks, 2);
}

TEST(Buttons, APressShrinksAndTintsTheButtonInRealTime) {
    ButtonScene ui;
    // At time scale 0 the game's clock stands still, so the press animation can finish only if it
    // runs on unscaled time.
    ui.e.time().SetScale(0.f);
    ui.e.input().PointerDown({300, 200});
    // Ten frames are a sixth of a second, which must be enough for the scale to arrive exactly at
    // its target and not just near it.
    ui.Frames(10);
    EXPECT_FLOAT_EQ(ui.button.visualScale(), ui.button.pressedScale);
    std::vector<uikit::UiDrawItem> items;
    uikit::CollectDrawItems(ui.e, items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_NEAR(items[0].size.x, 400.f * ui.button.pressedScale, 1e-3f);
    EXPECT_EQ(items[0].color, ui.button.pressedTint);
    ui.e.input().PointerUp({300, 200});
    ui.Frames(10);
    EXPECT_FLOAT_EQ(ui.button.visualScale(), 1.f);
    EXPECT_EQ(ui.clicks, 1);
}

TEST(Buttons, OneThatIsNotInteractableTakesTheTouchButDoesNothing) {
    ButtonScene ui;
    // Created after obj, this is the later sibling and would win the hit test, so obj has to be
    // moved to the end of the child list.
    Button& below = ui.Box("below", ui.root, 100, 100, 400, 200).AddComponent<Button>();
    int belowClicks = 0;
    below.OnClick([&] { ++belowClicks; });
    // The disabled one is drawn over the other.
    ui.obj.SetParent(nullptr);
    // Leaving root and joining it again makes obj the last child, and so the topmost of the two.
    ui.obj.SetParent(&ui.root, false);
    ui.button.interactable = false;

    ui.e.input().PointerDown({300, 200});
    ui.e.Frame(uitest::kFrame);
    // The claim shows that the disabled button still absorbs the touch. If it were skipped
    // instead, the button below would click and belowClicks would be 1.
    EXPECT_TRUE(ui.e.input().PointerClaimed());
    EXPECT_FALSE(ui.button.pressed());
    ui.e.input().PointerUp({300, 200});
    ui.e.Frame(uitest::kFrame);
    EXPECT_EQ(ui.clicks, 0);
    EXPECT_EQ(belowClicks, 0);

    // A click made from code has to respect interactable as well, not just one made by touch.
    ui.button.Click();
    EXPECT_EQ(ui.clicks, 0);
    std::vector<uikit::UiDrawItem> items;
    uikit::CollectDrawItems(ui.e, items);
    ASSERT_EQ(items.size(), 1u);  // the button below has no image
    EXPECT_EQ(items[0].color, ui.button.disabledTint);
}

// Counts swipes from the touches the interface left alone, as the game's swipe reader does.
class GameSwipes : public engine::ComponentOf<GameSwipes> {
  public:
    int swipes = 0;
    int taps = 0;

  protected:
    // The counts change only when a touch ends, so a claim has to last until the lift, even if the
    // finger has left the button by then. The gesture from (300, 200) to (300, 700) depends on
    // this: it travels 500 but must count as nothing.
    void Frame() override {
        for (const engine::Touch& t : engine().input().touches()) {
            if (t.claimed) continue;
            if (t.phase == engine::TouchPhase::Began) start = t.position;
            if (t.phase == engine::TouchPhase::Ended) {
                if ((t.position - start).Length() > 50.f)
                    ++swipes;
                else
                    ++taps;
            }
        }
    }

  private:
    // Kept between frames because a touch begins in one frame and ends in a later one.
    Vec2 start;
};

struct GestureCase {
    Vec2 from, to;
    int swipes, taps, clicks;
};

void PrintTo(const GestureCase& c, std::ostream* os) {
    *os << "(" << c.from.x << ", " << c.from.y << ") to (" << c.to.x << ", " << c.to.y << ")";
}

class GesturesAndButtons : public ::testing::TestWithParam<GestureCase> {};

TEST_P(GesturesAndButtons, ATouchThatBeganOnTheInterfaceIsNotAGameGesture) {
    ButtonScene ui;
    GameSwipes& game = ui.e.CreateObject("game").AddComponent<GameSwipes>();
    const GestureCase& c = GetParam();
    // Cases with equal ends have length 0 and become taps. The others travel 400 or 500, far
    // beyond the 50 that GameSwipes needs for a swipe.
    if ((c.from - c.to).Length() < 1.f)
        ui.Tap(c.from);
    else
        ui.Drag(c.from, c.to, 5);
    EXPECT_EQ(game.swipes, c.swipes);
    EXPECT_EQ(game.taps, c.taps);
    EXPECT_EQ(ui.clicks, c.clicks);
}

// The three numbers are the expected swipes, taps and clicks. In the last case the finger starts
// at x = 700, right of the button, and lifts on it: where the touch began decides, so it is a
// swipe and no click.
INSTANTIATE_TEST_SUITE_P(Gestures, GesturesAndButtons,
                         ::testing::Values(GestureCase{{300, 200}, {300, 200}, 0, 0, 1},
                                           GestureCase{{300, 200}, {300, 700}, 0, 0, 0},
                                           GestureCase{{700, 900}, {700, 1400}, 1, 0, 0},
                                           GestureCase{{700, 900}, {700, 900}, 0, 1, 0},
                                           GestureCase{{700, 200}, {300, 200}, 1, 0, 0}));

TEST(Buttons, AnOperationBoundToAComponentFollowsACopyOfTheObject) {
    uitest::UiScene ui;
    struct Counter : engine::ComponentOf<Counter> {
        int hits = 0;
        void Hit() { ++hits; }
    };
    // The counter sits on the panel and the button on its child, so copying the panel takes both
    // ends of the binding along. The copied button must then call the copied counter, leaving the
    // original at 0.
    engine::SceneObject& panel = ui.Box("panel", ui.root, 0, 0, 500, 500);
    Counter& counter = panel.AddComponent<Counter>();
    Button& close = ui.Box("close", panel, 0, 0, 100, 100).AddComponent<Button>();
    close.OnClick(counter, &Counter::Hit);

    engine::SceneObject& copy = ui.e.Copy(panel, &ui.root);
    copy.FindChild("close")->GetComponent<Button>()->Click();
    EXPECT_EQ(copy.GetComponent<Counter>()->hits, 1);
    EXPECT_EQ(counter.hits, 0);
}

TEST(Toggles, AClickFlipsTheStateShowsTheMarkAndTells) {
    uitest::UiScene ui;
    engine::SceneObject& obj = ui.Box("sound", ui.root, 0, 0, 200, 100);
    uikit::Toggle& toggle = obj.AddComponent<uikit::Toggle>();
    engine::SceneObject& mark = ui.Box("mark", obj, 0, 0, 50, 50);
    toggle.graphic = &mark;
    std::vector<bool> told;
    toggle.onValueChanged = [&](bool on) { told.push_back(on); };
    // This sets the state silently: the mark has to follow, but told must stay empty, since it is
    // later expected to hold just the values from the two taps.
    toggle.SetIsOn(false, false);
    EXPECT_FALSE(mark.activeSelf());
    ui.Tap({100, 50});
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(mark.activeSelf());
    ui.Tap({100, 50});
    EXPECT_FALSE(toggle.isOn());
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

TEST(Sliders, KeepTheValueInRangeAndStretchTheFill) {
    uitest::UiScene ui;
    engine::SceneObject& bar = ui.Box("bar", ui.root, 100, 100, 800, 40);
    uikit::Slider& slider = bar.AddComponent<uikit::Slider>();
    auto& fill = ui.e.CreateObject("fill", &bar).AddComponent<uikit::RectTransform>();
    slider.fillRect = &fill;

    // Value and maximum are both 0 here, so a plain division would give 0 / 0. The slider has to
    // report 0 and an empty fill instead of a NaN.
    slider.SetMaxValue(0.f);  // a first run: best score 0
    slider.SetValue(0.f);
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.f);
    EXPECT_FLOAT_EQ(fill.screenRect().size.x, 0.f);

    slider.SetMaxValue(10.f);
    slider.SetValue(4.f);
    // 4 of 10 is 0.4 of the 800-wide bar, which is 320.
    EXPECT_FLOAT_EQ(fill.screenRect().size.x, 320.f);
    slider.SetValue(25.f);
    EXPECT_FLOAT_EQ(slider.value(), 10.f);
    // Lowering the maximum has to pull the stored value down with it, from 10 to 5.
    slider.SetMaxValue(5.f);
    EXPECT_FLOAT_EQ(slider.value(), 5.f);

    // Display bars ignore fingers; an interactable one follows them.
    ui.Tap({300, 120});
    EXPECT_FLOAT_EQ(slider.value(), 5.f);
    slider.interactable = true;
    ui.Tap({300, 120});
    // The tap at x = 300 is 200 into a bar that starts at 100 and is 800 long, hence 0.25.
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.25f);
}

// A bar drawn with a picture (round ends) is cut at the value: the picture keeps the bar's
// whole length and shows only the filled part, so a nearly empty bar is no squeezed block.
TEST(Sliders, CutAPictureFillInsteadOfSqueezingIt) {
    uitest::UiScene ui;
    engine::SceneObject& bar = ui.Box("bar", ui.root, 100, 100, 800, 40);
    uikit::Slider& slider = bar.AddComponent<uikit::Slider>();
    engine::SceneObject& fillObject = ui.e.CreateObject("fill", &bar);
    auto& fill = fillObject.AddComponent<uikit::RectTransform>();
    auto& picture = fillObject.AddComponent<Image>("bar_fill");
    slider.fillRect = &fill;
    slider.SetMaxValue(40.f);
    slider.SetValue(1.f);
    // Stretched, the fill would be 800 / 40 = 20 wide. It keeps the full 800 and the image's
    // fillAmount carries the value.
    EXPECT_FLOAT_EQ(fill.screenRect().size.x, 800.f);
    EXPECT_EQ(picture.fillMethod, Image::Fill::Horizontal);
    EXPECT_FLOAT_EQ(picture.fillAmount, 1.f / 40.f);
    slider.SetValue(40.f);
    EXPECT_FLOAT_EQ(picture.fillAmount, 1.f);
    // Filling from the other end cannot be cut from the left: it is stretched as before.
    slider.direction = uikit::Slider::Direction::RightToLeft;
    // The value is set after the direction so that the fill is laid out for the new one: 10 / 40
    // of 800 is 200.
    slider.SetValue(10.f);
    EXPECT_FLOAT_EQ(fill.screenRect().size.x, 200.f);
}

TEST(DrawItems, FollowTheTreeAndCarryInheritedAlphaClipAndText) {
    uitest::UiScene ui;
    // Half the 1080 x 1920 size makes the canvas scale 0.5, so positions, sizes and fonts in the
    // draw items are expected at half their canvas values.
    ui.e.SetScreenSize(540, 960);
    engine::SceneObject& panel = ui.Box("panel", ui.root, 100, 100, 600, 800);
    panel.AddComponent<Image>("panel_bg").color = engine::Color{1.f, 1.f, 1.f, 0.8f};
    // Alpha multiplies down the tree: the panel's image ends at 0.8 x 0.5 = 0.4, while the title,
    // with no alpha of its own set, gets 0.5.
    anim::Appearance::Ensure(panel).alpha = 0.5f;
    engine::SceneObject& title = ui.Box("title", panel, 0, 700, 600, 100);
    auto& label = title.AddComponent<uikit::Label>("Settings");
    label.fontSize = 60.f;
    // Clipping applies to the children and not to the panel itself, so the first item is unclipped
    // and the title carries the panel's rectangle, 600 x 0.5 = 300 wide.
    panel.GetComponent<uikit::RectTransform>()->clipChildren = true;
    ui.Box("faded", panel, 0, 0, 10, 10).AddComponent<Image>().color.a = 0.f;
    ui.Box("empty", panel, 0, 0, 10, 10).AddComponent<uikit::Label>();

    engine::SceneObject& top = ui.e.CreateObject("top canvas");
    top.AddComponent<uikit::Canvas>().sortOrder = 1;
    ui.Box("toast", top, 0, 0, 100, 100).AddComponent<Image>("toast");

    std::vector<uikit::UiDrawItem> items;
    uikit::CollectDrawItems(ui.e, items);
    ASSERT_EQ(items.size(), 3u);  // the faded image and the empty label draw nothing
    EXPECT_EQ(items[0].sprite, "panel_bg");
    EXPECT_FLOAT_EQ(items[0].color.a, 0.4f);
    EXPECT_FLOAT_EQ(items[0].canvasScale, 0.5f);
    // The panel spans x 100 to 700, so its centre is at 400 canvas units, or 200 pixels.
    EXPECT_NEAR(items[0].centre.x, 200.f, 1e-3f);
    EXPECT_NEAR(items[0].size.y, 400.f, 1e-3f);
    EXPECT_FALSE(items[0].clipped);

    EXPECT_EQ(items[1].kind, uikit::UiDrawItem::Kind::Label);
    EXPECT_EQ(items[1].text, "Settings");
    EXPECT_FLOAT_EQ(items[1].fontSize, 30.f);
    EXPECT_FLOAT_EQ(items[1].color.a, 0.5f);
    EXPECT_TRUE(items[1].clipped);
    EXPECT_NEAR(items[1].clip.size.x, 300.f, 1e-3f);

    EXPECT_EQ(items[2].sprite, "toast");
    EXPECT_EQ(items[2].canvasOrder, 1);
}

}  // namespace
