#include "content/screens/Tutorial.h"

#include <array>
#include <memory>
#include <string>

#include "content/ScenePanels.h"
#include "host/anim/Animator.h"
#include "host/text/LocalizationBinding.h"
#include "host/uikit/RectTransform.h"
#include "ui/TutorialHighlight.h"
#include "ui/TutorialManager.h"
#include "ui/WidgetManager.h"

namespace content {
namespace {

using anim::Ease;
using anim::Property;
using engine::SceneObject;
using engine::Vec2;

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

SceneObject& BuildTutorialPanel(panels::ScenePanels& panels, ::ui::WidgetManager& w) {
    panels.Build("Tutorial");
    SceneObject* panel = panels.Find("Tutorial", "Tutorial");
    if (auto* highlight = panels.Get<uikit::RectTransform>("Tutorial", "Highlight"))
        highlight->object().AddComponent<::ui::TutorialHighlight>().worldSize =
            kTutorialSpotlightUnits;
    for (const Lesson& lesson : kLessons) {
        SceneObject* overlay = panels.Find("Tutorial", std::string("Highlight/") + lesson.name);
        if (!overlay) continue;
        if (SceneObject* gesture = overlay->FindChild("Gesture"))
            Play(*gesture, GestureLoop(lesson));
        if (SceneObject* card = overlay->FindChild("Hint")) {
            if (SceneObject* press = card->FindChild("TMPpress"))
                if (auto* binding = press->GetComponent<text::LocalizationBinding>())
                    binding->SetArguments({lesson.key});
            Play(*card, CardPop());
        }
        Play(*overlay, FadeIn());
        // Off until the tutorial shows it; its animations were made first, while it was on.
        overlay->SetActive(false);
    }
    w.Tutorial = panel;
    return panel ? *panel : panels.object();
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
