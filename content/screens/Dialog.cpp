#include "content/screens/Dialog.h"

#include "content/Ui.h"
#include "host/anim/Animator.h"
#include "host/text/LocalizationBinding.h"
#include "host/uikit/Image.h"
#include "host/uikit/Label.h"
#include "host/uikit/RectTransform.h"
#include "ui/DialogManager.h"
#include "ui/DialogPack.h"
#include "ui/WidgetManager.h"

namespace content::screens {

namespace {

namespace pal = ::content::ui::palette;
using anim::Ease;
using anim::Property;

// "open" pops the box in; "closing" shrinks and fades it within the 0.3 s the box stays after
// the last line. Opening the panel starts it over from "open" with "Close" false.
std::shared_ptr<const anim::AnimatorDefinition> DialogBoxAnimation() {
    anim::Clip open;
    open.Keys(Property::Scale, {{0.f, 0.7f}, {0.26f, 1.f, Ease::OutBack}});
    open.Keys(Property::Alpha, {{0.f, 0.f}, {0.14f, 1.f, Ease::OutQuad}});
    open.Keys(Property::OffsetY, {{0.f, -160.f}, {0.26f, 0.f, Ease::OutCubic}}, "Portrait");
    anim::Clip closing;
    closing.TweenFromCurrent(Property::Scale, 0.82f, 0.25f, Ease::InBack);
    closing.TweenFromCurrent(Property::Alpha, 0.f, 0.25f, Ease::InQuad);
    auto def = std::make_shared<anim::AnimatorDefinition>();
    def->Bool("Close", false);
    def->AddState("open", std::move(open));
    def->AddState("closing", std::move(closing));
    def->AddTransition("open", "closing").When("Close", true);
    def->AddTransition("closing", "open").When("Close", false);
    return def;
}

// A loop on the object itself, back and forth, in real time since the game is paused: the
// portrait breathes, the "go on" arrow nudges.
anim::Animator& AddDialogLoop(engine::SceneObject& o, anim::Clip clip) {
    clip.Wrap(anim::WrapMode::PingPong);
    auto def = std::make_shared<anim::AnimatorDefinition>();
    def->AddState("idle", std::move(clip));
    auto& animator = o.AddComponent<anim::Animator>(std::move(def));
    animator.unscaledTime = true;
    return animator;
}

}  // namespace

std::string DialogPacksDir() {
    return std::string(LEAFHOP_CONTENT_DIR) + "/data/dialogs";
}

std::shared_ptr<const ::ui::DialogPack> FindDialogPack(
    const std::vector<std::shared_ptr<const ::ui::DialogPack>>& packs, std::string_view name) {
    for (const auto& pack : packs)
        if (pack && pack->name == name) return pack;
    return nullptr;
}

::ui::DialogManager& BuildDialog(engine::Engine& e, engine::SceneObject& canvas,
                                 ::ui::WidgetManager& widgets) {
    engine::SceneObject& panel = content::ui::Fill(e, canvas, "Dialog");
    panel.SetActive(false);
    // Also keeps every button under the dialog out of reach.
    content::ui::Veil(e, panel, pal::kInk.WithAlpha(0.35f));

    engine::SceneObject& box =
        content::ui::Box(e, panel, "Box", {0.5f, 0.f}, {0.f, 70.f}, {1000.f, 500.f});
    auto& boxAnimator = box.AddComponent<anim::Animator>(DialogBoxAnimation());
    boxAnimator.unscaledTime = true;
    // Behind the window, standing out over its top left corner.
    engine::SceneObject& portrait =
        content::ui::Box(e, box, "Portrait", {0.f, 1.f}, {24.f, 430.f}, {400.f, 500.f});
    portrait.GetComponent<uikit::RectTransform>()->pivot = {0.f, 0.f};
    portrait.GetComponent<uikit::RectTransform>()->anchoredPosition = {24.f, -90.f};
    auto& face = content::ui::Picture(portrait, "portrait_princess");
    face.preserveAspect = true;
    anim::Clip breathe;
    breathe.Keys(Property::ScaleY, {{0.f, 1.f}, {1.1f, 1.035f, Ease::InOutSine}});
    breathe.Keys(Property::Rotation, {{0.f, -1.5f}, {1.1f, 1.5f, Ease::InOutSine}});
    AddDialogLoop(portrait, std::move(breathe));
    engine::SceneObject& window = content::ui::Fill(e, box, "Window");
    auto& windowImage = content::ui::Picture(window, "panel_wide");

    uikit::Label& line = content::ui::Text(e, box, "TMPtext", "", 54.f, pal::kInk, {0.5f, 0.5f},
                                           {0.f, -6.f}, {860.f, 330.f});
    line.wrap = true;
    line.hAlign = uikit::HAlign::Left;
    line.object().AddComponent<text::LocalizationBinding>();

    engine::SceneObject& plate =
        content::ui::Box(e, box, "NamePlate", {0.f, 1.f}, {390.f, 46.f}, {460.f, 105.f});
    content::ui::Picture(plate, "ribbon");
    uikit::Label& name = content::ui::Text(e, plate, "TMPname", "", 50.f, pal::kCream, {0.5f, 0.5f},
                                           {0.f, 8.f}, {360.f, 70.f});
    name.object().AddComponent<text::LocalizationBinding>();

    engine::SceneObject& next =
        content::ui::Box(e, box, "Next", {1.f, 0.f}, {-70.f, 62.f}, {90.f, 90.f});
    next.localEulerAngles = {0.f, 0.f, -90.f};
    content::ui::Picture(next, "icon_next").preserveAspect = true;
    anim::Clip nudge;
    nudge.Keys(Property::OffsetY, {{0.f, 0.f}, {0.5f, -12.f, Ease::InOutSine}});
    AddDialogLoop(next, std::move(nudge));
    widgets.Dialog = &panel;

    engine::SceneObject& holder = e.CreateObject("DialogManager");
    auto& manager = holder.AddComponent<::ui::DialogManager>();
    manager.dialogPacks = ::ui::LoadDialogPacks(DialogPacksDir());
    manager.character = &face;
    manager.dialogWindow = &windowImage;
    manager.TMP = &line;
    manager.TMPname = &name;
    manager.animator = &boxAnimator;
    return manager;
}

}  // namespace content::screens
