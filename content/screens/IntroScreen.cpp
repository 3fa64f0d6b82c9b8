/*
 * Gives the story panel, laid out as data, its motion and behaviour. BuildIntro builds the panel,
 * looks its parts up by path, puts an Animator on the forest, on both speakers and on the tap
 * hint, and hands the forest's and speakers' pointers to the ui::Intro component it returns. Those
 * animators are small state machines steered from outside through the parameters "active", "close"
 * and "zoom"; the hint's runs by itself. A part the panel lacks leaves a null pointer in Intro and
 * the build goes on.
 */
#include "content/screens/IntroScreen.h"

#include <string>

#include "content/ScenePanels.h"
#include "content/screens/Dialog.h"
#include "host/anim/Animator.h"
#include "host/text/LocalizationBinding.h"
#include "host/uikit/Image.h"
#include "host/uikit/Label.h"
#include "ui/DialogPack.h"
#include "ui/Intro.h"
#include "ui/WidgetManager.h"

namespace content::screens {

namespace {

using anim::Ease;
using anim::Property;

// A speaker: comes in from its side with its bubble ("enter", the starting state, so the
// first appearance needs no parameter), breathes while it speaks ("front"), steps back dimmed
// in the shade with its bubble folded while the other speaks ("back"), and leaves for good ("away")
// when "close" is set by the time it is sent back.
std::shared_ptr<const anim::AnimatorDefinition> SpeakerAnimation(float side) {
    anim::Clip enter;
    // `side` mirrors the motion: the left speaker (-1) starts at -520 and the right one (1) at
    // +520, and both slide to their laid-out place at offset 0.
    enter.Keys(Property::OffsetX, {{0.f, side * 520.f}, {0.5f, 0.f, Ease::OutBack}});
    enter.Keys(Property::Alpha, {{0.f, 0.f}, {0.25f, 1.f, Ease::OutQuad}});
    enter.Set(Property::Alpha, 0.f, "Shade");
    // The doubled zero key holds the bubble shut for the first 0.3 s, so it pops open between 0.3
    // and 0.55 s, when the speaker has nearly arrived.
    enter.Keys(Property::Scale, {{0.f, 0.f}, {0.3f, 0.f}, {0.55f, 1.f, Ease::OutBack}}, "Bubble");
    enter.Keys(Property::Alpha, {{0.f, 1.f}}, "Bubble");

    anim::Clip front;
    front.Keys(Property::ScaleY, {{0.f, 1.f}, {1.2f, 1.03f, Ease::InOutSine}}, "Face");
    // With ping-pong wrapping the sway runs 1.2 s one way and 1.2 s back; the sign of `side` makes
    // the two speakers start it from opposite tilts.
    front.Keys(Property::Rotation, {{0.f, side * 1.5f}, {1.2f, -side * 1.5f, Ease::InOutSine}},
               "Face");
    front.Keys(Property::OffsetY, {{0.f, 0.f}, {1.2f, 8.f, Ease::InOutSine}}, "Bubble");
    front.Set(Property::Scale, 1.f, "Bubble");
    front.Set(Property::Alpha, 1.f, "Bubble");
    front.Set(Property::Alpha, 0.f, "Shade");
    front.Wrap(anim::WrapMode::PingPong);
    // Coming forward again from "back".
    anim::Clip forward;
    // Tweened from the current value because "back" can be left before its 0.3 s are over; fixed
    // first keys would make the speaker jump.
    forward.TweenFromCurrent(Property::Scale, 1.f, 0.3f, Ease::OutBack);
    forward.TweenFromCurrent(Property::OffsetY, 0.f, 0.3f, Ease::OutCubic);
    forward.TweenFromCurrent(Property::Alpha, 0.f, 0.2f, Ease::OutQuad, "Shade");
    // The bubble does restart from a fixed zero, since "back" folds it, and waits 0.1 s before it
    // opens again.
    forward.Keys(Property::Scale, {{0.f, 0.f}, {0.1f, 0.f}, {0.35f, 1.f, Ease::OutBack}}, "Bubble");
    forward.Set(Property::Alpha, 1.f, "Bubble");

    anim::Clip back;
    // Each property moved here on the speaker and its shade is undone in "forward"; a new one
    // added here needs its counterpart there.
    back.TweenFromCurrent(Property::Scale, 0.84f, 0.3f, Ease::OutCubic);
    back.TweenFromCurrent(Property::OffsetY, -60.f, 0.3f, Ease::OutCubic);
    back.TweenFromCurrent(Property::Alpha, 0.45f, 0.3f, Ease::OutQuad, "Shade");
    back.TweenFromCurrent(Property::Scale, 0.f, 0.2f, Ease::InBack, "Bubble");

    anim::Clip away;
    away.TweenFromCurrent(Property::OffsetX, side * 640.f, 0.6f, Ease::InBack);
    away.TweenFromCurrent(Property::Alpha, 0.f, 0.6f, Ease::InQuad);
    away.TweenFromCurrent(Property::Scale, 0.f, 0.2f, Ease::InBack, "Bubble");

    auto def = std::make_shared<anim::AnimatorDefinition>();
    def->Bool("active", true);
    def->Bool("close", false);
    def->AddState("enter", std::move(enter));
    def->AddState("front", std::move(front));
    def->AddState("forward", std::move(forward));
    def->AddState("back", std::move(back));
    def->AddState("away", std::move(away));
    // With "active" false, "close" alone picks between leaving and stepping back, so the two rules
    // cannot both match. The wildcard also covers "back": a listener already in the shade leaves
    // as soon as "close" is set, with no need to come forward first.
    def->AddTransition("*", "away").When("active", false).When("close", true);
    for (const char* from : {"enter", "front", "forward"})
        def->AddTransition(from, "back").When("active", false).When("close", false);
    def->AddTransition("enter", "front").AfterClip();
    def->AddTransition("forward", "front").AfterClip();
    def->AddTransition("back", "forward").When("active", true);
    // Setting "active" again brings a departed speaker in from its side through "enter", not
    // through "forward", which leaves the sideways offset and the speaker's own alpha as they are.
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
    // Fades the hint's container, while the pulse set up in BuildIntro works on the Text object
    // inside it, so the two animators do not write the same alpha.
    zoom.TweenFromCurrent(Property::Alpha, 0.f, 0.2f, Ease::OutQuad, "Hint");
    auto def = std::make_shared<anim::AnimatorDefinition>();
    def->Bool("zoom", false);
    def->AddState("idle", std::move(idle));
    def->AddState("zoom", std::move(zoom));
    // There is no transition out of "zoom": clearing the parameter does not bring the idle
    // breathing back.
    def->AddTransition("idle", "zoom").When("zoom", true);
    return def;
}

// Borrowed pointers to components that belong to the scene objects; either may be null when the
// panel lacks the part.
struct Speaker {
    anim::Animator* animator = nullptr;
    uikit::Label* text = nullptr;
};

// A portrait ("Face") with its bubble and line, laid out in the panel file; `side` is -1 for
// the left edge, 1 for the right.
Speaker WireSpeaker(panels::ScenePanels& panels, const char* name, float side) {
    Speaker s;
    engine::SceneObject* o = panels.Find("Intro", name);
    // Without the speaker's object both pointers stay null; without only the label, the animator
    // is still returned.
    if (!o) return s;
    s.animator = &o->AddComponent<anim::Animator>(SpeakerAnimation(side));
    s.text = panels.Get<uikit::Label>("Intro", std::string(name) + "/Bubble/TMPtext");
    if (s.text) s.text->object().AddComponent<text::LocalizationBinding>();
    return s;
}

}  // namespace

::ui::Intro& BuildIntro(panels::ScenePanels& panels, ::ui::WidgetManager& widgets) {
    // Has to come first: the lookups below search the panel this call builds.
    panels.Build("Intro");
    engine::SceneObject* panel = panels.Find("Intro", "Intro");
    widgets.Intro = panel;
    anim::Animator* forestAnimator = nullptr;
    if (engine::SceneObject* forest = panels.Find("Intro", "Background"))
        forestAnimator = &forest->AddComponent<anim::Animator>(ForestAnimation());
    const Speaker witch = WireSpeaker(panels, "Witch", 1.f);
    const Speaker princess = WireSpeaker(panels, "Princess", -1.f);
    if (auto* hint = panels.Get<uikit::Label>("Intro", "Background/Hint/Text")) {
        anim::Clip pulse;
        // Never darker than 0.35, so the hint stays readable; one full pulse takes 1.8 s, 0.9 s up
        // and 0.9 s back.
        pulse.Keys(Property::Alpha, {{0.f, 0.35f}, {0.9f, 1.f, Ease::InOutSine}});
        pulse.Wrap(anim::WrapMode::PingPong);
        auto pulseDef = std::make_shared<anim::AnimatorDefinition>();
        pulseDef->AddState("pulse", std::move(pulse));
        hint->object().AddComponent<anim::Animator>(std::move(pulseDef));
    }

    // On the story's own canvas, which the panel file names.
    engine::SceneObject* canvas = panel ? panel->parent() : nullptr;
    // The function returns a reference, so the component needs a home even when the panel is
    // missing; the object that holds the panels then takes it.
    auto& intro = (canvas ? *canvas : panels.object()).AddComponent<::ui::Intro>();
    intro.backgroundAnimator = forestAnimator;
    intro.princessAnimator = princess.animator;
    intro.princessText = princess.text;
    intro.witchAnimator = witch.animator;
    intro.witchText = witch.text;
    intro.dialogPack = FindDialogPack(GameDialogPacks(panels.engine()), kStoryPack);
    return intro;
}

}  // namespace content::screens
