// The interface remembers each element's frame between passes and works it out again only when
// something it depends on changed. These cases change one such thing each and check that what
// is drawn is, bit for bit, what a walk from the canvas without any memory gives.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "host/anim/Animator.h"
#include "host/anim/Appearance.h"
#include "host/uikit/Button.h"
#include "host/uikit/Image.h"
#include "host/uikit/Label.h"
#include "host/uikit/LayoutGroup.h"
#include "host/uikit/UiDrawItem.h"
#include "host/uikit/UiTree.h"

using engine::SceneObject;
using engine::Vec2;
using uikit::UiDrawItem;
namespace tree = uikit::tree;

namespace {

// Sizes its element to its label's text every frame, as a text container does.
class FitsText final : public engine::ComponentOf<FitsText> {
  protected:
    void Frame() override {
        auto* rt = object().GetComponent<uikit::RectTransform>();
        auto* label = object().GetComponent<uikit::Label>();
        if (rt && label) {
            rt->sizeDelta.x = label->PreferredWidth();
        }
    }
};

// The frame of `o` worked out from the canvas down with nothing remembered.
tree::Frame Afresh(const SceneObject& o) {
    std::vector<const SceneObject*> chain;
    const uikit::Canvas* canvas = tree::RootCanvasOf(o);
    for (const SceneObject* p = &o; p != &canvas->object(); p = p->parent()) chain.push_back(p);
    tree::Frame f = tree::CanvasFrame(*canvas);
    for (size_t i = chain.size(); i-- > 0;)
        f = tree::ChildFrame(*chain[i], tree::ChildClip(*chain[i]->parent(), f));
    return f;
}

bool Same(Vec2 a, Vec2 b) {
    return a.Exactly(b);
}

bool Same(const uikit::Rect& a, const uikit::Rect& b) {
    return Same(a.min, b.min) && Same(a.size, b.size);
}

// Where an item is drawn, as the uncached frame puts it.
void ExpectAsAfresh(const UiDrawItem& item) {
    const tree::Frame f = Afresh(*item.source);
    const engine::Affine& m = f.toScreen;
    const Vec2 size{f.rect.size.x * std::sqrt(m.a * m.a + m.b * m.b),
                    f.rect.size.y * std::sqrt(m.c * m.c + m.d * m.d)};
    const std::string& name = item.source->name;
    EXPECT_TRUE(Same(item.centre, m.Apply(f.rect.centre()))) << name;
    EXPECT_TRUE(Same(item.size, size)) << name;
    EXPECT_EQ(item.rotation, std::atan2(m.b, m.a) * engine::kRadToDeg) << name;
    EXPECT_EQ(item.flipX, m.a * m.d - m.b * m.c < 0.f) << name;
    EXPECT_TRUE(Same(item.bounds, tree::ScreenBox(f))) << name;
    EXPECT_EQ(item.clipped, f.clipped) << name;
    if (f.clipped) {
        EXPECT_TRUE(Same(item.clip, f.clip)) << name;
    }
    // Images are white and not tinted: what is left of their alpha is the inherited one.
    if (item.kind == UiDrawItem::Kind::Image && !item.source->GetComponent<uikit::Button>()) {
        EXPECT_EQ(item.color.a, f.alpha) << name;
    }
}

bool SamePicture(const std::vector<UiDrawItem>& a, const std::vector<UiDrawItem>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].source != b[i].source || !Same(a[i].centre, b[i].centre) ||
            !Same(a[i].size, b[i].size) || a[i].rotation != b[i].rotation ||
            a[i].clipped != b[i].clipped || !Same(a[i].clip, b[i].clip) ||
            a[i].color.a != b[i].color.a || a[i].text != b[i].text ||
            a[i].fontSize != b[i].fontSize)
            return false;
    }
    return true;
}

// A card with a row (a title sized to its text, then an icon), a stretched footer and a button
// with a badge that reaches past the card's edge.
struct Card : uitest::UiScene {
    SceneObject& card = Box("card", root, 100, 200, 600, 800);
    SceneObject& row = Box("row", card, 20, 600, 560, 120);
    SceneObject& title = Box("title", row, 0, 0, 100, 100);
    SceneObject& icon = Box("icon", row, 0, 0, 80, 80);
    SceneObject& footer = e.CreateObject("footer", &card);
    SceneObject& button = Box("button", card, 200, 100, 200, 120);
    SceneObject& badge = Box("badge", button, 150, 80, 100, 100);
    std::vector<UiDrawItem> items;

    Card() {
        card.AddComponent<uikit::Image>();
        auto& group = row.AddComponent<uikit::LayoutGroup>();
        group.axis = uikit::LayoutGroup::Axis::Horizontal;
        group.spacing = 10.f;
        title.AddComponent<uikit::Label>("Go").fontSize = 60.f;
        title.AddComponent<FitsText>();
        icon.AddComponent<uikit::Image>();
        footer.AddComponent<uikit::RectTransform>().Stretch(10.f, 10.f, 10.f, 700.f);
        footer.AddComponent<uikit::Image>();
        button.AddComponent<uikit::Image>();
        button.AddComponent<uikit::Button>();
        badge.AddComponent<uikit::Image>();
        // Made now, as an animator makes them: the cases change their values only.
        anim::Appearance::Ensure(card);
        anim::Appearance::Ensure(button);
    }
    uikit::RectTransform& Rt(SceneObject& o) { return *o.GetComponent<uikit::RectTransform>(); }
    // A frame, then the interface as it would be drawn.
    const std::vector<UiDrawItem>& Step() {
        e.Frame(uitest::kFrame);
        items.clear();
        uikit::CollectDrawItems(e, items);
        return items;
    }
};

struct Change {
    const char* name;
    std::function<void(Card&)> apply;
};

void PrintTo(const Change& c, std::ostream* os) {
    *os << c.name;
}

class Relayout : public ::testing::TestWithParam<Change> {};

TEST_P(Relayout, DrawsWhatAWalkWithoutMemoryGives) {
    Card ui;
    ui.Step();
    const std::vector<UiDrawItem> before = ui.Step();
    for (const UiDrawItem& item : before) ExpectAsAfresh(item);

    GetParam().apply(ui);
    // The change shows in the next picture and stays right in the ones after.
    for (int frame = 0; frame < 3; ++frame) {
        const std::vector<UiDrawItem>& now = ui.Step();
        for (const UiDrawItem& item : now) ExpectAsAfresh(item);
        EXPECT_FALSE(SamePicture(before, now))
            << "the change showed nowhere (frame " << frame << ")";
    }
}

const Change kChanges[] = {
    {"ParentMoved",
     [](Card& c) {
         c.Rt(c.card).anchoredPosition += Vec2{50.f, -30.f};
     }},
    {"ParentResized",
     [](Card& c) {
         c.Rt(c.card).sizeDelta = {700.f, 900.f};
     }},
    {"OwnSize",
     [](Card& c) {
         c.Rt(c.badge).sizeDelta = {60.f, 140.f};
     }},
    {"OwnLowerAnchor",
     [](Card& c) {
         c.Rt(c.badge).anchorMin = {-0.5f, 0.f};
     }},
    {"OwnUpperAnchor",
     [](Card& c) {
         c.Rt(c.badge).anchorMax = {1.f, 0.5f};
     }},
    {"OwnPivot",
     [](Card& c) {
         c.Rt(c.button).pivot = {1.f, 1.f};
     }},
    {"ParentScaled",
     [](Card& c) {
         c.card.localScale = {0.5f, 0.75f, 1.f};
     }},
    {"ParentMirrored",
     [](Card& c) {
         c.button.localScale = {-1.f, 1.f, 1.f};
     }},
    {"ParentTurned", [](Card& c) { c.card.localEulerAngles.z = 30.f; }},
    {"AppearanceOffset",
     [](Card& c) {
         anim::Appearance::Ensure(c.card).offset = {0.f, 40.f};
     }},
    {"AppearanceFade", [](Card& c) { anim::Appearance::Ensure(c.card).alpha = 0.5f; }},
    {"AppearanceTurned", [](Card& c) { anim::Appearance::Ensure(c.button).rotation = -15.f; }},
    {"ParentClips", [](Card& c) { c.Rt(c.card).clipChildren = true; }},
    {"LabelText", [](Card& c) { c.title.GetComponent<uikit::Label>()->SetText("Play again"); }},
    {"ButtonHeld",
     [](Card& c) {
         c.e.input().PointerDown(c.Rt(c.button).screenRect().centre());
         c.e.Frame(uitest::kFrame);
     }},
    {"WindowResized", [](Card& c) { c.e.SetScreenSize(540, 960); }},
    {"MovedToAnotherParent", [](Card& c) { c.badge.SetParent(&c.card, false); }},
    {"ChangedWhileHidden",
     [](Card& c) {
         c.card.SetActive(false);
         c.Step();
         c.Rt(c.button).anchoredPosition = {20.f, 20.f};
         c.card.SetActive(true);
     }},
};

INSTANTIATE_TEST_SUITE_P(Interface, Relayout, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// A panel's appearing animation moves its scale and alpha every frame: each frame's picture is
// that frame's, not one remembered from before.
TEST(RelayoutWhileAnimated, EveryFrameOfAPanelAnimationIsExact) {
    Card ui;
    ui.card.AddComponent<anim::Animator>(anim::PanelAnimation());
    ui.Step();
    ui.card.GetComponent<anim::Animator>()->SetBool("appear", true);
    std::vector<UiDrawItem> last = ui.Step();
    int moved = 0;
    for (int frame = 0; frame < 40; ++frame) {
        const std::vector<UiDrawItem>& now = ui.Step();
        for (const UiDrawItem& item : now) ExpectAsAfresh(item);
        if (!SamePicture(last, now)) ++moved;
        last = now;
    }
    EXPECT_GT(moved, 10) << "the animation hardly moved anything";
}

}  // namespace
