/*
 * Builds the dialog box and hands its parts to a DialogManager. The box gets an animator with an
 * open and a closing state, while the portrait and the arrow each loop on an animator of their
 * own. The dialog packs come from a copy kept on the game state's object, loaded on the first
 * request.
 */
#include "content/screens/Dialog.h"

#include "content/ContentFolder.h"
#include "content/ScenePanels.h"
#include "host/anim/Animator.h"
#include "host/text/LocalizationBinding.h"
#include "host/uikit/Image.h"
#include "host/uikit/Label.h"
#include "progress/MainManager.h"
#include "ui/DialogManager.h"
#include "ui/DialogPack.h"
#include "ui/WidgetManager.h"

namespace content::screens {

namespace {

using anim::Ease;
using anim::Property;

// "open" pops the box in; "closing" shrinks and fades it within the 0.3 s the box stays after
// the last line. Opening the panel starts it over from "open" with "Close" false.
std::shared_ptr<const anim::AnimatorDefinition> DialogBoxAnimation() {
    // Alpha is full at 0.14 s, before the scale settles at 0.26 s, so the overshoot of OutBack is
    // seen on a solid box. The portrait is a child path from the box, and renaming that child
    // would lose its rise of 160 units.
    anim::Clip open;
    open.Keys(Property::Scale, {{0.f, 0.7f}, {0.26f, 1.f, Ease::OutBack}});
    open.Keys(Property::Alpha, {{0.f, 0.f}, {0.14f, 1.f, Ease::OutQuad}});
    open.Keys(Property::OffsetY, {{0.f, -160.f}, {0.26f, 0.f, Ease::OutCubic}}, "Portrait");
    anim::Clip closing;
    // Starting from the current values lets a box that is told to close while still popping in
    // shrink from where it is, without first jumping to full size.
    closing.TweenFromCurrent(Property::Scale, 0.82f, 0.25f, Ease::InBack);
    closing.TweenFromCurrent(Property::Alpha, 0.f, 0.25f, Ease::InQuad);
    auto def = std::make_shared<anim::AnimatorDefinition>();
    def->Bool("Close", false);
    def->AddState("open", std::move(open));
    def->AddState("closing", std::move(closing));
    def->AddTransition("open", "closing").When("Close", true);
    // The way back, so a box whose "Close" is cleared while it is closing pops in again.
    def->AddTransition("closing", "open").When("Close", false);
    return def;
}

// A loop on the object itself, back and forth, in real time since the game is paused: the
// portrait breathes, the "go on" arrow nudges.
anim::Animator& AddDialogLoop(engine::SceneObject& o, anim::Clip clip) {
    // A cycle takes twice the clip's length: the portrait's 1.1 s of keys give a breath of 2.2 s,
    // and the arrow's 0.5 s a nudge of 1 s.
    clip.Wrap(anim::WrapMode::PingPong);
    auto def = std::make_shared<anim::AnimatorDefinition>();
    def->AddState("idle", std::move(clip));
    auto& animator = o.AddComponent<anim::Animator>(std::move(def));
    animator.unscaledTime = true;
    return animator;
}

}  // namespace

std::string DialogPacksDir() {
    return ContentFolder() + "/data/dialogs";
}

namespace {
// What GameDialogPacks keeps, on the game state's object.
struct KeptDialogPacks : engine::ComponentOf<KeptDialogPacks> {
    // Shared with the callers: returning the list copies the pointers, not the packs.
    std::vector<std::shared_ptr<const ::ui::DialogPack>> packs;
};
}  // namespace

std::vector<std::shared_ptr<const ::ui::DialogPack>> GameDialogPacks(engine::Engine& e) {
    auto* state = e.Find<progress::MainManager>();
    // With no game state there is nowhere to keep the packs, so each such call reads the folder
    // again.
    if (!state) return ::ui::LoadDialogPacks(DialogPacksDir());
    // Later calls end here, so a pack file changed while the game state lives is not picked up.
    if (auto* kept = state->object().GetComponent<KeptDialogPacks>()) return kept->packs;
    auto& kept = state->object().AddComponent<KeptDialogPacks>();
    kept.packs = ::ui::LoadDialogPacks(DialogPacksDir());
    return kept.packs;
}

// The first match wins when two packs share a name, and null entries are passed over. The match is
// exact, including case.
std::shared_ptr<const ::ui::DialogPack> FindDialogPack(
    const std::vector<std::shared_ptr<const ::ui::DialogPack>>& packs, std::string_view name) {
    for (const auto& pack : packs)
        if (pack && pack->name == name) return pack;
    return nullptr;
}

::ui::DialogManager& BuildDialog(panels::ScenePanels& panels, ::ui::WidgetManager& widgets) {
    panels.Build("Dialog");
    widgets.Dialog = panels.Find("Dialog", "Dialog");
    engine::SceneObject* box = panels.Find("Dialog", "Box");
    anim::Animator* boxAnimator = nullptr;
    if (box) {
        boxAnimator = &box->AddComponent<anim::Animator>(DialogBoxAnimation());
        // Runs in real time like the loops, since the box has to open and close while the game is
        // paused.
        boxAnimator->unscaledTime = true;
    }
    auto* face = panels.Get<uikit::Image>("Dialog", "Box/Portrait");
    if (face) {
        anim::Clip breathe;
        // This loop moves only ScaleY and Rotation. The box's opening clip moves the portrait's
        // OffsetY, so the two animators never write the same property.
        breathe.Keys(Property::ScaleY, {{0.f, 1.f}, {1.1f, 1.035f, Ease::InOutSine}});
        breathe.Keys(Property::Rotation, {{0.f, -1.5f}, {1.1f, 1.5f, Ease::InOutSine}});
        AddDialogLoop(face->object(), std::move(breathe));
    }
    // The manager sets the entries of the line and of the speaker's name.
    auto* line = panels.Get<uikit::Label>("Dialog", "Box/TMPtext");
    if (line) line->object().AddComponent<text::LocalizationBinding>();
    auto* name = panels.Get<uikit::Label>("Dialog", "Box/NamePlate/TMPname");
    if (name) name->object().AddComponent<text::LocalizationBinding>();
    if (engine::SceneObject* next = panels.Find("Dialog", "Box/Next")) {
        anim::Clip nudge;
        nudge.Keys(Property::OffsetY, {{0.f, 0.f}, {0.5f, -12.f, Ease::InOutSine}});
        AddDialogLoop(*next, std::move(nudge));
    }

    // The manager sits on an object of its own, apart from the panel it drives. The parts found
    // above may be null and are handed over as they are.
    engine::SceneObject& holder = panels.engine().CreateObject("DialogManager");
    auto& manager = holder.AddComponent<::ui::DialogManager>();
    manager.dialogPacks = GameDialogPacks(panels.engine());
    manager.character = face;
    manager.dialogWindow = panels.Get<uikit::Image>("Dialog", "Box/Window");
    manager.TMP = line;
    manager.TMPname = name;
    manager.animator = boxAnimator;
    return manager;
}

}  // namespace content::screens
