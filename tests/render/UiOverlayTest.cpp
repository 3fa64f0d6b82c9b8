/*
 * Checks what the interface hands to the renderer: which items, in what order, and with which
 * boxes, colours and clips. The tests build objects in an engine, run frames through a SceneDrawer
 * into a headless renderer, and read back the second of its draw lists. ShownIn flattens that list
 * into text and boxes so that a test can compare it entry by entry. Expected places are in canvas
 * units with y up, on a canvas of 1080 x 1920. Changes made to the objects reach the list only
 * with the next Frame call.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "content/DemoScene.h"
#include "host/anim/Appearance.h"
#include "host/engine/Engine.h"
#include "host/render/HeadlessRenderer.h"
#include "host/render/SceneDrawer.h"
#include "host/render/SpriteLibrary.h"
#include "host/render/UiOverlay.h"
#include "host/uikit/Button.h"
#include "host/uikit/Canvas.h"
#include "host/uikit/Image.h"
#include "host/uikit/Label.h"
#include "host/uikit/RectTransform.h"

using engine::SceneObject;
using engine::Vec2;

namespace {

constexpr double kOverlayFrame = 1.0 / 60.0;

// One screen item as a test reads it: what it is and its box in canvas units.
struct Shown {
    std::string what;  // "sprite:<name>", "rect" or "label:<text>"
    Vec2 centre;
    Vec2 size;
};

// Follows the list's drawing order, where an entry holds a kind and an index into that kind's own
// array. A sprite's box is its size times the absolute scale, so a mirrored sprite of width 400
// and scale -1 still reads as 400 wide.
std::vector<Shown> ShownIn(const render::DrawList& list) {
    std::vector<Shown> out;
    for (const auto& entry : list.Ordered()) {
        switch (entry.kind) {
            case render::ItemKind::Sprite: {
                const auto& s = list.Sprites()[entry.index];
                out.push_back({"sprite:" + render::Sprites().Info(s.sprite).name,
                               s.position,
                               {s.size.x * std::abs(s.scale.x), s.size.y * std::abs(s.scale.y)}});
                break;
            }
            case render::ItemKind::Shape: {
                const auto& s = list.Shapes()[entry.index];
                out.push_back({"rect", s.position, s.size});
                break;
            }
            case render::ItemKind::Label: {
                const auto& l = list.Labels()[entry.index];
                out.push_back({"label:" + l.text, l.position, l.box});
                break;
            }
            case render::ItemKind::Particles:
                // Particles are reported without a box, so a test can notice them but not place
                // them.
                out.push_back({"particles", {}, {}});
                break;
        }
    }
    return out;
}

// A title screen: a picture at the top, a title and a button with a caption.
struct TitleScreen {
    // The order of these members matters. The drawer is built from the engine and the renderer, so
    // both come before it and outlive it. The two references below are bound with the help of the
    // engine and point to objects it created.
    engine::Engine e;
    render::HeadlessRenderer renderer;
    render::SceneDrawer drawer{e, renderer};
    SceneObject& canvasObject;
    uikit::Canvas& canvas;

    TitleScreen(int w, int h)
        : canvasObject(MakeCanvas(e, w, h)), canvas(canvasObject.AddComponent<uikit::Canvas>()) {
        render::Sprites().SetArtRoot(LEAFHOP_CONTENT_DIR "/art");
        e.CreateObject("Main Camera").AddComponent<engine::Camera>();

        // Anchor and pivot both sit at the top centre. The top edge is therefore 100 below 1920,
        // and with a height of 200 the centre lands at (540, 1720).
        auto& logo = Element("logo", canvasObject, {0.5f, 1}, {0, -100}, {400, 200});
        logo.GetComponent<uikit::RectTransform>()->pivot = {0.5f, 1};
        logo.AddComponent<uikit::Image>("star");

        // Anchored to the canvas centre (540, 960), so 300 up puts the title at (540, 1260).
        auto& title = Element("title", canvasObject, {0.5f, 0.5f}, {0, 300}, {600, 120});
        auto& label = title.AddComponent<uikit::Label>("Leafhop");
        label.fontSize = 96;
        label.hAlign = uikit::HAlign::Left;
        label.vAlign = uikit::VAlign::Top;
        label.color = engine::Color::Hex(0xffee88);

        auto& play = Element("play", canvasObject, {0.5f, 0.5f}, {0, -200}, {500, 160});
        // No picture is named, so this image is drawn as a plain coloured rect.
        play.AddComponent<uikit::Image>().color = engine::Color::Hex(0xcc3333);
        play.AddComponent<uikit::Button>();
        auto& caption = e.CreateObject("caption", &play);
        // Stretching over the parent gives the caption the button's own box, 500 x 160 around
        // (540, 760).
        caption.AddComponent<uikit::RectTransform>().Stretch();
        caption.AddComponent<uikit::Label>("Play").wrap = true;
    }

    static SceneObject& MakeCanvas(engine::Engine& engine, int w, int h) {
        // Runs from the constructor's initializer list, so the screen has its size before the
        // canvas object exists. It is static because the TitleScreen is still under construction
        // at that point.
        engine.SetScreenSize(w, h);
        return engine.CreateObject("canvas");
    }

    SceneObject& Element(const char* name, SceneObject& parent, Vec2 anchor, Vec2 at, Vec2 size) {
        SceneObject& o = e.CreateObject(name, &parent);
        auto& rt = o.AddComponent<uikit::RectTransform>();
        // With both anchors on one point the parent's size adds nothing, so sizeDelta is the
        // element's whole size and the position is an offset from that point.
        rt.anchorMin = rt.anchorMax = anchor;
        rt.anchoredPosition = at;
        rt.sizeDelta = size;
        return o;
    }

    // Valid only once a frame has been drawn. The result refers to the renderer's own list, so
    // fetch it again after each Frame instead of holding on to it.
    const render::DrawList& Interface() const { return renderer.LastLists()[1]; }
};

struct WindowSize {
    int w, h;
};

void PrintTo(const WindowSize& s, std::ostream* os) {
    *os << s.w << " x " << s.h;
}

class InterfaceOnScreen : public ::testing::TestWithParam<WindowSize> {};

TEST_P(InterfaceOnScreen, ImageLabelAndButtonBecomeScreenItemsInOrderAtTheirPlaces) {
    TitleScreen ui(GetParam().w, GetParam().h);
    ui.e.Frame(kOverlayFrame);

    ASSERT_EQ(ui.renderer.LastLists().size(), 2u);
    const auto shown = ShownIn(ui.Interface());
    // Stops here on a wrong count, because the loop below indexes the expected items by the same
    // position.
    ASSERT_EQ(shown.size(), 4u);
    // Canvas units whatever the window: the renderer scales them to its play area.
    const Shown expected[] = {{"sprite:star", {540, 1720}, {400, 200}},
                              {"label:Leafhop", {540, 1260}, {600, 120}},
                              {"rect", {540, 760}, {500, 160}},
                              {"label:Play", {540, 760}, {500, 160}}};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(expected[i].what);
        EXPECT_EQ(shown[i].what, expected[i].what);
        EXPECT_NEAR(shown[i].centre.x, expected[i].centre.x, 0.01f);
        EXPECT_NEAR(shown[i].centre.y, expected[i].centre.y, 0.01f);
        EXPECT_NEAR(shown[i].size.x, expected[i].size.x, 0.01f);
        EXPECT_NEAR(shown[i].size.y, expected[i].size.y, 0.01f);
    }

    const auto* title = ui.Interface().FindLabel("Leafhop");
    ASSERT_NE(title, nullptr);
    EXPECT_NEAR(title->fontSize, 96, 0.01f);
    EXPECT_EQ(title->align, render::HAlign::Left);
    EXPECT_EQ(title->valign, render::VAlign::Top);
    EXPECT_EQ(title->color, render::Color::Hex(0xffee88));
    EXPECT_EQ(title->layering.space, render::Space::Screen);
    EXPECT_TRUE(ui.Interface().FindLabel("Play")->wrap);
    EXPECT_EQ(ui.Interface().Shapes()[0].color, render::Color::Hex(0xcc3333));
    EXPECT_TRUE(ui.renderer.LastFrame().Labels().empty());  // none of it in the scene's list
}

// All three windows have the same nine by sixteen shape but different scales, so a pixel size
// leaking into the list would show up in the two smaller ones.
INSTANTIATE_TEST_SUITE_P(Windows, InterfaceOnScreen,
                         ::testing::Values(WindowSize{1080, 1920}, WindowSize{540, 960},
                                           WindowSize{720, 1280}));

TEST(InterfaceOnScreenAlone, ClipFadeAndCanvasOrderCarryOver) {
    TitleScreen ui(540, 960);
    // A clipped strip with a picture half outside it.
    auto& strip = ui.Element("strip", ui.canvasObject, {0, 0}, {300, 300}, {200, 100});
    strip.GetComponent<uikit::RectTransform>()->clipChildren = true;
    // The centre lies 100 right of the strip's, at x 400, so the picture spans 300 to 500 and its
    // right half is outside.
    auto& inner = ui.Element("inner", strip, {0.5f, 0.5f}, {100, 0}, {200, 100});
    inner.AddComponent<uikit::Image>("hazard");
    // A higher canvas made earlier draws over the first: a pause veil half see-through.
    auto& top = ui.e.CreateObject("top canvas");
    top.AddComponent<uikit::Canvas>().sortOrder = 5;
    auto& veil = ui.Element("veil", top, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    veil.AddComponent<uikit::Image>().color = engine::Color{0, 0, 0, 0.5f};
    ui.canvas.sortOrder = -1;
    ui.e.Frame(kOverlayFrame);

    const auto& list = ui.Interface();
    const auto shown = ShownIn(list);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().what, "rect");  // the veil, last
    EXPECT_FLOAT_EQ(list.Shapes().back().color.a, 0.5f);
    // A canvas's sortOrder arrives as the layer of its items.
    EXPECT_EQ(list.Shapes().back().layering.layer, 5);

    // Looked up by name, since the logo is also among the sprites.
    const render::SpriteItem* clipped = nullptr;
    for (const auto& s : list.Sprites())
        if (render::Sprites().Info(s.sprite).name == "hazard") clipped = &s;
    ASSERT_NE(clipped, nullptr);
    ASSERT_TRUE(clipped->clip.enabled);
    EXPECT_NEAR(clipped->clip.min.x, 200, 0.01f);  // the strip, in canvas units
    EXPECT_NEAR(clipped->clip.min.y, 250, 0.01f);
    EXPECT_NEAR(clipped->clip.max.x, 400, 0.01f);
    EXPECT_NEAR(clipped->clip.max.y, 350, 0.01f);
    // The first label is the title, which lies outside the strip's children and so must not
    // inherit the clip.
    EXPECT_FALSE(list.Labels()[0].clip.enabled);
}

// The box is read only for items that are drawn and, with a picture, only when a clip is on. Cases
// without such a box leave it empty.
struct FillCase {
    const char* name;
    uikit::Image::Fill fill;
    float amount;
    bool picture;
    bool drawn;
    Vec2 centre;  // of the rect, or of the clip for a picture
    Vec2 size;
};

void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name;
}

class ImageFill : public ::testing::TestWithParam<FillCase> {};

// A 400 x 200 bar whose bottom-left corner sits at (100, 100).
TEST_P(ImageFill, ShowsTheFilledPartOnly) {
    const FillCase& c = GetParam();
    TitleScreen ui(1080, 1920);
    // The centre (300, 200) and the size 400 x 200 make the bar span x 100 to 500 and y 100 to
    // 300. Fills grow from the left or from the bottom.
    auto& bar = ui.Element("bar", ui.canvasObject, {0, 0}, {300, 200}, {400, 200});
    auto& image = bar.AddComponent<uikit::Image>(c.picture ? "tile_meadow" : "");
    image.fillMethod = c.fill;
    image.fillAmount = c.amount;
    // The title screen's own elements are hidden so that the bar is the only item that can be in
    // the list.
    ui.canvasObject.FindChild("logo")->SetActive(false);
    ui.canvasObject.FindChild("title")->SetActive(false);
    ui.canvasObject.FindChild("play")->SetActive(false);
    ui.e.Frame(kOverlayFrame);

    const auto& list = ui.Interface();
    if (!c.drawn) {
        // An amount of zero must leave no item at all, not one of zero width.
        EXPECT_TRUE(list.Empty());
        return;
    }
    ASSERT_EQ(list.Size(), 1u);
    if (!c.picture) {
        const auto& r = list.Shapes()[0];
        EXPECT_NEAR(r.position.x, c.centre.x, 0.01f);
        EXPECT_NEAR(r.position.y, c.centre.y, 0.01f);
        EXPECT_NEAR(r.size.x, c.size.x, 0.01f);
        EXPECT_NEAR(r.size.y, c.size.y, 0.01f);
        return;
    }
    // A picture keeps its size and is cut by its clip.
    const auto& s = list.Sprites()[0];
    EXPECT_NEAR(s.size.x, 400, 0.01f);
    // A clip is needed only for a partial fill. Without a fill method the amount is ignored, and a
    // full picture has nothing to cut.
    ASSERT_EQ(s.clip.enabled, c.fill != uikit::Image::Fill::None && c.amount < 1);
    if (!s.clip.enabled) return;
    EXPECT_NEAR((s.clip.min.x + s.clip.max.x) / 2, c.centre.x, 0.01f);
    EXPECT_NEAR((s.clip.min.y + s.clip.max.y) / 2, c.centre.y, 0.01f);
    EXPECT_NEAR(s.clip.max.x - s.clip.min.x, c.size.x, 0.01f);
    EXPECT_NEAR(s.clip.max.y - s.clip.min.y, c.size.y, 0.01f);
}

using Fill = uikit::Image::Fill;
// A quarter of 400 is 100, so the rect runs from x 100 to 200 with its centre at 150. For the
// vertical quarter of the picture, 200 becomes 50, so the clip runs from y 100 to 150 with its
// centre at 125.
INSTANTIATE_TEST_SUITE_P(
    Fills, ImageFill,
    ::testing::Values(
        FillCase{
            "RectHorizontalQuarter", Fill::Horizontal, 0.25f, false, true, {150, 200}, {100, 200}},
        FillCase{"RectVerticalHalf", Fill::Vertical, 0.5f, false, true, {300, 150}, {400, 100}},
        FillCase{"RectFull", Fill::Horizontal, 1, false, true, {300, 200}, {400, 200}},
        FillCase{"RectEmpty", Fill::Horizontal, 0, false, false, {}, {}},
        FillCase{
            "PictureHorizontalHalf", Fill::Horizontal, 0.5f, true, true, {200, 200}, {200, 200}},
        FillCase{
            "PictureVerticalQuarter", Fill::Vertical, 0.25f, true, true, {300, 125}, {400, 50}},
        FillCase{"PictureNoFill", Fill::None, 0.5f, true, true, {}, {}}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return info.param.name; });

// The interface keeps the sprite each item showed; a change of picture between two frames must
// still show the new one.
struct PictureChange {
    const char* name;
    std::function<void(TitleScreen&)> apply;
    std::vector<std::string> shown;  // the sprites drawn afterwards, in order
};

void PrintTo(const PictureChange& c, std::ostream* os) {
    *os << c.name;
}

class PictureChanges : public ::testing::TestWithParam<PictureChange> {};

TEST_P(PictureChanges, TheNextFrameShowsTheNewPicture) {
    TitleScreen ui(540, 960);
    // This frame makes the interface remember the star. Without it the change would come before
    // anything was kept, and the test would prove nothing.
    ui.e.Frame(kOverlayFrame);
    ASSERT_EQ(ShownIn(ui.Interface()).front().what, "sprite:star");
    GetParam().apply(ui);
    // The second frame changes nothing, so it checks that what was kept after the change is right
    // as well.
    for (int frame = 0; frame < 2; ++frame) {
        ui.e.Frame(kOverlayFrame);
        // Rects and labels are passed over, and the seven characters of the prefix are dropped, so
        // "sprite:tile" is compared as "tile".
        std::vector<std::string> sprites;
        for (const Shown& s : ShownIn(ui.Interface()))
            if (s.what.starts_with("sprite:")) sprites.push_back(s.what.substr(7));
        EXPECT_EQ(sprites, GetParam().shown) << "frame " << frame;
    }
}

// The logo must still be a direct child of the canvas object with its image on it, as the lookups
// are not checked.
uikit::Image& Logo(TitleScreen& ui) {
    return *ui.canvasObject.FindChild("logo")->GetComponent<uikit::Image>();
}

// The cases differ in what a comparison of old and new could miss. "star" and "tile" have equal
// length, and the edit in place alters one letter of the public string without going through
// SetSprite.
INSTANTIATE_TEST_SUITE_P(
    Interface, PictureChanges,
    ::testing::Values(
        PictureChange{"SameLength", [](TitleScreen& ui) { Logo(ui).SetSprite("tile"); }, {"tile"}},
        PictureChange{
            "Longer", [](TitleScreen& ui) { Logo(ui).SetSprite("ab_shield"); }, {"ab_shield"}},
        PictureChange{"EditedInPlace", [](TitleScreen& ui) { Logo(ui).sprite[0] = 'S'; }, {"Star"}},
        PictureChange{"Skin",
                      [](TitleScreen& ui) {
                          // The image itself still names "star"; the appearance on the same object
                          // overrides it.
                          anim::Appearance::Ensure(*ui.canvasObject.FindChild("logo")).sprite =
                              "ab_magnet";
                      },
                      {"ab_magnet"}},
        // A canvas drawn first: every item moves one place down the list.
        PictureChange{"ItemsShifted",
                      [](TitleScreen& ui) {
                          auto& under = ui.e.CreateObject("under canvas");
                          under.AddComponent<uikit::Canvas>().sortOrder = -1;
                          // The new sprite takes the first place and the logo moves to the second,
                          // so something remembered by position would be matched with the wrong
                          // item.
                          ui.Element("first", under, {0.5f, 0.5f}, {}, {10, 10})
                              .AddComponent<uikit::Image>("ab_turbo");
                      },
                      {"ab_turbo", "star"}},
        PictureChange{"LibraryForgotten",
                      [](TitleScreen&) {
                          // Ids are handed out afresh after this. An id remembered from the first
                          // frame would now show "ab_rain", so getting "star" means its name was
                          // looked up again.
                          render::Sprites().Reset();
                          render::Sprites().SetArtRoot(LEAFHOP_CONTENT_DIR "/art");
                          render::Sprites().Intern("ab_rain");  // takes the id "star" had
                      },
                      {"star"}}),
    [](const ::testing::TestParamInfo<PictureChange>& info) { return info.param.name; });

TEST(DemoScene, ShowsItsTitleAndAPlayButtonThatStartsItAfresh) {
    engine::Engine e;
    e.SetScreenSize(540, 960);
    render::HeadlessRenderer renderer(540, 960);
    render::SceneDrawer drawer(e, renderer);
    render::Sprites().SetArtRoot(LEAFHOP_CONTENT_DIR "/art");
    content::RegisterDemoScene(e);
    ASSERT_TRUE(e.scenes().LoadNow("Demo"));
    e.Frame(kOverlayFrame);
    e.Frame(kOverlayFrame);

    const auto shown = ShownIn(renderer.LastLists()[1]);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].what, "label:Leafhop");
    EXPECT_NEAR(shown[0].centre.y, 1920 - 80 - 90, 0.01f);
    EXPECT_EQ(shown[1].what, "rect");
    EXPECT_EQ(shown[2].what, "label:Play");  // from the locale's table
    EXPECT_NEAR(shown[1].centre.x, 540, 0.01f);
    EXPECT_NEAR(shown[1].centre.y, 120 + 75, 0.01f);

    e.input().KeyPressed(engine::Key::W);
    e.Frame(kOverlayFrame);
    e.input().KeyReleased(engine::Key::W);
    // Must hold before the click, or the zero at the end would not show that anything was rebuilt.
    ASSERT_EQ(content::Demo().hops, 1);
    // The screen is 540 wide for 1080 canvas units, so (540, 195) becomes (270, 97.5). Only the
    // scale changes; y is not turned over for the pointer.
    const Vec2 button = shown[1].centre * 0.5f;  // canvas units to this screen's pixels
    e.input().PointerDown(button);
    // A frame runs between press and release, so the two arrive as separate steps of a click.
    e.Frame(kOverlayFrame);
    e.input().PointerUp(button);
    // Leaves a few frames for the release to be handled and the scene to be loaded again.
    for (int i = 0; i < 3; ++i) e.Frame(kOverlayFrame);
    EXPECT_EQ(content::Demo().hops, 0);  // built again
    EXPECT_EQ(ShownIn(renderer.LastLists()[1]).size(), 3u);
}

}  // namespace
