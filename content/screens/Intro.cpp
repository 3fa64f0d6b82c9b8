#include "content/screens/Intro.h"

#include <string>

#include "content/Ui.h"
#include "content/screens/Dialog.h"
#include "host/anim/Animator.h"
#include "host/text/LocalizationBinding.h"
#include "host/uikit/Image.h"
#include "host/uikit/Label.h"
#include "host/uikit/RectTransform.h"
#include "ui/DialogPack.h"
#include "ui/Intro.h"
#include "ui/WidgetManager.h"

namespace content::screens {

namespace {

namespace pal = ::content::ui::palette;
using anim::Ease;
using anim::Property;

// Over the menu, under the popups and the leaves that close over the story's end.
constexpr int kIntroCanvasOrder = 10;

// A speaker: comes in from its side with its bubble ("enter", the starting state, so the
// first appearance needs no parameter), breathes while it speaks ("front"), steps back dimmed
// in the shade with its bubble folded while the other speaks ("back"), and leaves for good ("away")
// when "close" is set by the time it is sent back.
std::shared_ptr<const anim::AnimatorDefinition> SpeakerAnimation(float side) {
    anim::Clip enter;
    // The sign of side picks the edge: 1 starts the speaker 520 to the right, -1 starts it 520 to
    // the left, and both end at 0.
    enter.Keys(Property::OffsetX, {{0.f, side * 520.f}, {0.5f, 0.f, Ease::OutBack}});
    enter.Keys(Property::Alpha, {{0.f, 0.f}, {0.25f, 1.f, Ease::OutQuad}});
    enter.Set(Property::Alpha, 0.f, "Shade");
    // The bubble is held at scale 0 for 0.3 s and is open at 0.55 s, just after the speaker lands
    // at 0.5 s.
    enter.Keys(Property::Scale, {{0.f, 0.f}, {0.3f, 0.f}, {0.55f, 1.f, Ease::OutBack}}, "Bubble");
    enter.Keys(Property::Alpha, {{0.f, 1.f}}, "Bubble");

    anim::Clip front;
    // PingPong below plays these keys forth and back, so 1.2 s of keys give a 2.4 s breath with no
    // jump. The lean runs from 1.5 to -1.5 for the right speaker and from -1.5 to 1.5 for the
    // left.
    front.Keys(Property::ScaleY, {{0.f, 1.f}, {1.2f, 1.03f, Ease::InOutSine}}, "Face");
    front.Keys(Property::Rotation, {{0.f, side * 1.5f}, {1.2f, -side * 1.5f, Ease::InOutSine}},
               "Face");
    front.Keys(Property::OffsetY, {{0.f, 0.f}, {1.2f, 8.f, Ease::InOutSine}}, "Bubble");
    front.Set(Property::Scale, 1.f, "Bubble");
    front.Set(Property::Alpha, 1.f, "Bubble");
    front.Set(Property::Alpha, 0.f, "Shade");
    front.Wrap(anim::WrapMode::PingPong);
    // Coming forward again from "back".
    anim::Clip forward;
    // Undoes what "back" did: scale 0.84, offset -60 and shade 0.45. "front" has no keys for the
    // speaker's own scale and offset, so without this step it would talk while still small and
    // low.
    forward.TweenFromCurrent(Property::Scale, 1.f, 0.3f, Ease::OutBack);
    forward.TweenFromCurrent(Property::OffsetY, 0.f, 0.3f, Ease::OutCubic);
    forward.TweenFromCurrent(Property::Alpha, 0.f, 0.2f, Ease::OutQuad, "Shade");
    forward.Keys(Property::Scale, {{0.f, 0.f}, {0.1f, 0.f}, {0.35f, 1.f, Ease::OutBack}}, "Bubble");
    forward.Set(Property::Alpha, 1.f, "Bubble");

    anim::Clip back;
    back.TweenFromCurrent(Property::Scale, 0.84f, 0.3f, Ease::OutCubic);
    back.TweenFromCurrent(Property::OffsetY, -60.f, 0.3f, Ease::OutCubic);
    back.TweenFromCurrent(Property::Alpha, 0.45f, 0.3f, Ease::OutQuad, "Shade");
    back.TweenFromCurrent(Property::Scale, 0.f, 0.2f, Ease::InBack, "Bubble");

    anim::Clip away;
    away.TweenFromCurrent(Property::OffsetX, side * 640.f, 0.6f, Ease::InBack);
    away.TweenFromCurrent(Property::Alpha, 0.f, 0.6f, Ease::InQuad);
    away.TweenFromCurrent(Property::Scale, 0.f, 0.2f, Ease::InBack, "Bubble");

    auto def = std::make_shared<anim::AnimatorDefinition>();
    // Starts true, or the transition to "back" would cut the entrance short.
    def->Bool("active", true);
    def->Bool("close", false);
    def->AddState("enter", std::move(enter));
    def->AddState("front", std::move(front));
    def->AddState("forward", std::move(forward));
    def->AddState("back", std::move(back));
    def->AddState("away", std::move(away));
    // Once "active" is false, "close" decides the way out: set, the speaker leaves; unset, it only
    // steps back. The wildcard lets a speaker already in "back" leave too when "close" is set
    // later.
    def->AddTransition("*", "away").When("active", false).When("close", true);
    for (const char* from : {"enter", "front", "forward"})
        def->AddTransition(from, "back").When("active", false).When("close", false);
    def->AddTransition("enter", "front").AfterClip();
    def->AddTransition("forward", "front").AfterClip();
    def->AddTransition("back", "forward").When("active", true);
    // Leaving can be reversed: setting "active" again plays the entrance from the speaker's side
    // once more.
    def->AddTransition("away", "enter").When("active", true);
    return def;
}

// The forest breathes slowly until "zoom" dives into the path between the trees.
std::shared_ptr<const anim::AnimatorDefinition> ForestAnimation() {
    anim::Clip idle;
    idle.Keys(Property::Scale, {{0.f, 1.f}, {4.f, 1.04f, Ease::InOutSine}});
    idle.Wrap(anim::WrapMode::PingPong);
    anim::Clip zoom;
    zoom.TweenFromCurrent(Property::Scale, 2.6f, 1.1f, Ease::InCubic);
    zoom.TweenFromCurrent(Property::OffsetY, 420.f, 1.1f, Ease::InCubic);
    zoom.TweenFromCurrent(Property::Alpha, 0.f, 0.2f, Ease::OutQuad, "Hint");
    auto def = std::make_shared<anim::AnimatorDefinition>();
    def->Bool("zoom", false);
    def->AddState("idle", std::move(idle));
    def->AddState("zoom", std::move(zoom));
    // The only transition, so the dive is one-way: clearing the bool does not bring "idle" back.
    def->AddTransition("idle", "zoom").When("zoom", true);
    return def;
}

struct Speaker {
    anim::Animator* animator;
    uikit::Label* text;
};

// A portrait ("Face") with its bubble and line; `side` is -1 for the left edge, 1 for the right.
Speaker AddSpeaker(engine::Engine& e, engine::SceneObject& panel, const char* name,
                   const char* portrait, const char* bubble, float side, engine::Vec2 anchor,
                   engine::Vec2 at, engine::Vec2 bubbleAnchor, engine::Vec2 bubbleAt,
                   engine::Color ink) {
    engine::SceneObject& o = content::ui::Box(e, panel, name, anchor, at, {540.f, 675.f});
    engine::SceneObject& face = content::ui::Fill(e, o, "Face");
    face.GetComponent<uikit::RectTransform>()->pivot = {0.5f, 0.f};
    content::ui::Picture(face, portrait).preserveAspect = true;
    // The same picture in ink over it: dims the one who listens without showing the forest
    // through.
    engine::SceneObject& shade = content::ui::Fill(e, face, "Shade");
    content::ui::Picture(shade, portrait, pal::kInk).preserveAspect = true;
    engine::SceneObject& speech =
        content::ui::Box(e, o, "Bubble", bubbleAnchor, bubbleAt, {700.f, 370.f});
    content::ui::Picture(speech, bubble);
    const float textY = side < 0.f ? 20.f : -32.f;  // clear of the bubble's tail
    uikit::Label& line = content::ui::Text(e, speech, "TMPtext", "", 44.f, ink, {0.5f, 0.5f},
                                           {0.f, textY}, {620.f, 270.f});
    line.wrap = true;
    line.object().AddComponent<text::LocalizationBinding>();
    auto& animator = o.AddComponent<anim::Animator>(SpeakerAnimation(side));
    o.SetActive(false);
    return {&animator, &line};
}

}  // namespace

::ui::Intro& BuildIntro(engine::Engine& e, ::ui::WidgetManager& widgets) {
    engine::SceneObject& canvas = content::ui::Canvas(e, "IntroCanvas", kIntroCanvasOrder);
    engine::SceneObject& panel = content::ui::Fill(e, canvas, "Intro");
    panel.SetActive(false);
    content::ui::Veil(e, panel, pal::kForest);  // under the forest while it zooms past the edges
    engine::SceneObject& forest = content::ui::Fill(e, panel, "Background");
    content::ui::Picture(forest, "intro_background");
    auto& forestAnimator = forest.AddComponent<anim::Animator>(ForestAnimation());

    const Speaker witch =
        AddSpeaker(e, panel, "Witch", "portrait_witch", "bubble_witch", 1.f, {1.f, 1.f},
                   {-20.f, -170.f}, {0.f, 0.f}, {-300.f, -190.f}, engine::Color::Hex(0x3f2a5e));
    const Speaker princess =
        AddSpeaker(e, panel, "Princess", "portrait_princess", "bubble_princess", -1.f, {0.f, 0.f},
                   {20.f, 190.f}, {0.f, 0.f}, {350.f, 480.f}, pal::kInk);

    // Under the forest's picture, so that the zoom can fade it out with the rest of the story.
    engine::SceneObject& hint =
        content::ui::Box(e, forest, "Hint", {0.5f, 0.f}, {0.f, 70.f}, {1000.f, 90.f});
    uikit::Label& hintText = content::ui::LocalText(e, hint, "Text", "tap_to_continue", 52.f,
                                                    pal::kCream, {0.5f, 0.5f}, {}, {1000.f, 90.f});
    anim::Clip pulse;
    pulse.Keys(Property::Alpha, {{0.f, 0.35f}, {0.9f, 1.f, Ease::InOutSine}});
    pulse.Wrap(anim::WrapMode::PingPong);
    auto pulseDef = std::make_shared<anim::AnimatorDefinition>();
    pulseDef->AddState("pulse", std::move(pulse));
    hintText.object().AddComponent<anim::Animator>(std::move(pulseDef));
    widgets.Intro = &panel;

    auto& intro = canvas.AddComponent<::ui::Intro>();
    intro.backgroundAnimator = &forestAnimator;
    intro.princessAnimator = princess.animator;
    intro.princessText = princess.text;
    intro.witchAnimator = witch.animator;
    intro.witchText = witch.text;
    intro.dialogPack = FindDialogPack(::ui::LoadDialogPacks(DialogPacksDir()), kStoryPack);
    return intro;
}

}  // namespace content::screens
