#include "content/screens/Tutorial.h"

#include <array>
#include <memory>
#include <string>

#include "content/Ui.h"
#include "host/anim/Animator.h"
#include "host/text/LocalizationBinding.h"
#include "host/uikit/Image.h"
#include "host/uikit/Label.h"
#include "host/uikit/RectTransform.h"
#include "ui/TutorialHighlight.h"
#include "ui/TutorialManager.h"
#include "ui/WidgetManager.h"

namespace content {
namespace {

namespace pal = ui::palette;
using anim::Ease;
using anim::Property;
using engine::SceneObject;
using engine::Vec2;

// How dark the play area around the spotlight is.
constexpr float kTutorialDim = 0.66f;
// Far enough past the spotlight to cover any screen, in canvas units.
constexpr float kTutorialFar = 6000.f;
// The hand's swipe: where its fingertip starts and stops along the way to go.
constexpr float kHandFrom = -120.f;
constexpr float kHandTo = 230.f;
// One loop of the hand, in seconds.
constexpr float kGestureLoop = 1.7f;

struct Lesson {
    const char* name;
    const char* hint;  // locale entry
    const char* key;
    Vec2 way;
    float arrowTurn;  // degrees, counter-clockwise from up
};

constexpr std::array<Lesson, 3> kLessons{{
    {"SwipeUp", "tutorial_swipe_up", "W", {0.f, 1.f}, 0.f},
    {"SwipeLeft", "tutorial_swipe_left", "A", {-1.f, 0.f}, 90.f},
    {"SwipeRight", "tutorial_swipe_right", "D", {1.f, 0.f}, -90.f},
}};

// Every picture of the tutorial lets touches through: the swipe is made over it.
uikit::Image& SeeThrough(uikit::Image& image) {
    image.blocksTouches = false;
    return image;
}

// A plain dark band from one edge of the spotlight out past the screen's edge.
void Band(engine::Engine& e, SceneObject& overlay, const char* name, Vec2 anchorMin, Vec2 anchorMax,
          Vec2 pivot, Vec2 size) {
    SceneObject& band = e.CreateObject(name, &overlay);
    auto& rt = band.AddComponent<uikit::RectTransform>();
    rt.SetAnchors(anchorMin, anchorMax);
    rt.pivot = pivot;
    rt.sizeDelta = size;
    SeeThrough(ui::Picture(band, "", pal::kForest.WithAlpha(kTutorialDim)));
}

// Plays `clip` from the start each time its object is switched on, on real time: the game
// stands still while an overlay is up.
void Play(SceneObject& o, anim::Clip clip) {
    auto def = std::make_shared<anim::AnimatorDefinition>();
    def->AddState("play", std::move(clip));
    o.AddComponent<anim::Animator>(std::move(def)).unscaledTime = true;
}

// The hand pressing, sliding the way to go and lifting, the arrow nudging that way and the
// spotlight's ring breathing, over and over.
anim::Clip GestureLoop(const Lesson& lesson) {
    const bool vertical = lesson.way.x == 0.f;
    const float sign = vertical ? lesson.way.y : lesson.way.x;
    const Property along = vertical ? Property::OffsetY : Property::OffsetX;
    anim::Clip c;
    c.Keys(Property::Alpha, {{0.f, 0.f}, {0.15f, 1.f}, {0.95f, 1.f}, {1.2f, 0.f}}, "Hand");
    c.Keys(Property::Scale,
           {{0.f, 1.12f}, {0.25f, 0.92f, Ease::OutQuad}, {0.95f, 0.92f}, {1.2f, 1.05f}}, "Hand");
    c.Keys(along,
           {{0.f, sign * kHandFrom},
            {0.25f, sign * kHandFrom},
            {0.95f, sign * kHandTo, Ease::InOutSine}},
           "Hand");
    c.Keys(Property::Alpha, {{0.f, 0.35f}, {0.25f, 0.35f}, {0.6f, 1.f}, {1.2f, 1.f}, {1.7f, 0.35f}},
           "Arrow");
    c.Keys(along,
           {{0.f, 0.f},
            {0.25f, 0.f},
            {0.95f, sign * 36.f, Ease::InOutSine},
            {kGestureLoop, 0.f, Ease::InOutSine}},
           "Arrow");
    c.Keys(Property::Scale,
           {{0.f, 1.f},
            {kGestureLoop * 0.5f, 1.05f, Ease::InOutSine},
            {kGestureLoop, 1.f, Ease::InOutSine}},
           "Ring");
    return c.Wrap(anim::WrapMode::Loop).Length(kGestureLoop);
}

// The card coming up under the spotlight.
anim::Clip CardPop() {
    anim::Clip pop;
    pop.Keys(Property::Alpha, {{0.f, 0.f}, {0.12f, 0.f}, {0.3f, 1.f}});
    pop.Keys(Property::Scale, {{0.f, 0.85f}, {0.12f, 0.85f}, {0.42f, 1.f, Ease::OutBack}});
    return pop;
}

anim::Clip FadeIn() {
    anim::Clip fade;
    fade.Tween(Property::Alpha, 0.f, 1.f, 0.25f);
    return fade;
}

}  // namespace

SceneObject& BuildTutorialPanel(engine::Engine& e, SceneObject& canvas, ::ui::WidgetManager& w) {
    const Vec2 centre{0.5f, 0.5f};
    SceneObject& panel = ui::Fill(e, canvas, "Tutorial");
    SceneObject& highlight = ui::Box(e, panel, "Highlight", centre, {}, {420.f, 420.f});
    highlight.AddComponent<::ui::TutorialHighlight>().worldSize = kTutorialSpotlightUnits;
    for (const Lesson& lesson : kLessons) {
        SceneObject& overlay = ui::Fill(e, highlight, lesson.name);

        // The dimmed play area: a soft-edged hole over the character, four bands around it.
        SeeThrough(ui::Picture(ui::Fill(e, overlay, "Hole"), "tutorial_spotlight",
                               pal::kWhite.WithAlpha(kTutorialDim)));
        Band(e, overlay, "Top", {0.f, 1.f}, {1.f, 1.f}, {0.5f, 0.f},
             {2.f * kTutorialFar, kTutorialFar});
        Band(e, overlay, "Bottom", {0.f, 0.f}, {1.f, 0.f}, {0.5f, 1.f},
             {2.f * kTutorialFar, kTutorialFar});
        Band(e, overlay, "Left", {0.f, 0.f}, {0.f, 1.f}, {1.f, 0.5f}, {kTutorialFar, 0.f});
        Band(e, overlay, "Right", {1.f, 0.f}, {1.f, 1.f}, {0.f, 0.5f}, {kTutorialFar, 0.f});

        SceneObject& gesture = ui::Fill(e, overlay, "Gesture");
        SeeThrough(ui::Picture(ui::Fill(e, gesture, "Ring"), "tutorial_ring"));
        // Just outside the ring, pointing at the tile to hop to.
        SceneObject& arrow =
            ui::Box(e, gesture, "Arrow", centre, lesson.way * 255.f, {130.f, 108.f});
        arrow.localEulerAngles = {0.f, 0.f, lesson.arrowTurn};
        SeeThrough(ui::Picture(arrow, "tutorial_arrow"));
        // The fingertip leads: it is the hand's pivot. The hand swipes in a lane beside the
        // hero, so it does not hide the hero's face.
        const Vec2 lane = lesson.way.x == 0.f ? Vec2{150.f, 0.f} : Vec2{0.f, -150.f};
        SceneObject& hand = ui::Box(e, gesture, "Hand", centre, lane, {170.f, 212.f});
        hand.GetComponent<uikit::RectTransform>()->pivot = {0.375f, 0.96f};
        SeeThrough(ui::Picture(hand, "tutorial_hand"));
        Play(gesture, GestureLoop(lesson));

        // The card under the spotlight: the key on its cap, the swipe to make and the key to
        // press.
        SceneObject& card =
            ui::Box(e, overlay, "Hint", {0.5f, 0.f}, {0.f, -150.f}, {1000.f, 300.f});
        card.GetComponent<uikit::RectTransform>()->pivot = {0.5f, 1.f};
        SeeThrough(ui::Picture(card, "panel_wide"));
        SceneObject& cap = ui::Box(e, card, "Key", {0.f, 0.5f}, {60.f, 14.f}, {150.f, 150.f});
        SeeThrough(ui::Picture(cap, "key_cap"));
        ui::Text(e, cap, "TMPkey", lesson.key, 84.f, pal::kInk, centre, {-2.f, 10.f},
                 {130.f, 120.f});
        ui::LocalText(e, card, "TMPswipe", lesson.hint, 56.f, pal::kInk, {0.f, 0.5f}, {236.f, 52.f},
                      {720.f, 90.f})
            .hAlign = uikit::HAlign::Left;
        uikit::Label& press =
            ui::LocalText(e, card, "TMPpress", "tutorial_or_press", 44.f, pal::kInk.WithAlpha(0.7f),
                          {0.f, 0.5f}, {236.f, -34.f}, {720.f, 70.f});
        press.hAlign = uikit::HAlign::Left;
        press.object().GetComponent<text::LocalizationBinding>()->SetArguments({lesson.key});
        Play(card, CardPop());

        Play(overlay, FadeIn());
        overlay.SetActive(false);
    }
    w.Tutorial = &panel;
    return panel;
}

void ConnectTutorial(const ::ui::WidgetManager& w, ::ui::TutorialManager& tutorial) {
    SceneObject* panel = w.Tutorial.Get();
    SceneObject* highlight = panel ? panel->FindChild("Highlight") : nullptr;
    if (highlight == nullptr) return;
    tutorial.hightlight = highlight;
    tutorial.tutorials.clear();
    for (const Lesson& lesson : kLessons)
        if (SceneObject* overlay = highlight->FindChild(lesson.name))
            tutorial.tutorials.push_back(overlay);
}

}  // namespace content
