#include "content/Testbed.h"

#include <string>

#include "content/Art.h"
#include "content/GameLocalization.h"
#include "content/Ui.h"
#include "host/anim/Animator.h"
#include "host/anim/AnimatorDefinition.h"
#include "host/render/ParticleEmitter.h"
#include "host/uikit/Button.h"
#include "host/uikit/Canvas.h"
#include "host/uikit/Image.h"
#include "host/uikit/Label.h"
#include "host/uikit/RectTransform.h"
#include "host/uikit/Slider.h"

namespace content {
namespace {

void BuildWorld(engine::Engine& e) {
    engine::SceneObject& cam = e.CreateObject("Camera");
    cam.AddComponent<engine::Camera>().size = 13.f;
    // A block of tiles at the game's pitch, the diagonal kind on the corners.
    for (int y = -1; y <= 1; ++y) {
        for (int x = -1; x <= 1; ++x) {
            bool corner = x != 0 && y != 0;
            engine::SceneObject& t = e.CreateObject("Tile");
            t.SetPosition({x * 4.f, y * 4.f + 2.f, 0.f});
            t.AddComponent<Art>(corner ? "tile_meadow_diagonal" : "tile_meadow", kTileOrder,
                                kGroundLayer);
        }
    }
    const char* kinds[] = {
        "character",        "pickup_star",  "hazard_thorns",  "hazard_walker", "hazard_spikes",
        "hazard_stone",     "hazard_snare", "pickup_shield",  "pickup_magnet", "pickup_doublecoins",
        "pickup_starsrain", "pickup_turbo", "deco_mushrooms", "deco_ferns",    "deco_daisies"};
    int i = 0;
    for (const char* k : kinds) {
        engine::SceneObject& s = e.CreateObject(k);
        s.SetPosition({-5.6f + (i % 5) * 2.8f, -5.f - (i / 5) * 2.2f, 0.f});
        s.AddComponent<Art>(k, 5);
        ++i;
    }
    engine::SceneObject& sparks = e.CreateObject("Sparks");
    sparks.SetPosition({0.f, 2.f, 0.f});
    sparks.AddComponent<render::ParticleEmitter>();
}

void BuildInterface(engine::Engine& e) {
    engine::SceneObject& canvas = e.CreateObject("Interface");
    canvas.AddComponent<uikit::Canvas>();

    auto& title = ui::Box(e, canvas, "Title", {0.5f, 1.f}, {0.f, -60.f}, {1000.f, 140.f})
                      .AddComponent<uikit::Label>("Testbed");
    title.fontSize = 100.f;
    title.color = engine::Color::Hex(0xfff3c4);

    // The panel slides in and out on real time, as interface panels do while play is paused.
    engine::SceneObject& panel =
        ui::Box(e, canvas, "Panel", {0.5f, 0.5f}, {0.f, 420.f}, {760.f, 300.f});
    panel.AddComponent<uikit::Image>().color = engine::Color::Hex(0x2f6b45);
    auto& animator = panel.AddComponent<anim::Animator>(anim::PanelAnimation());
    animator.unscaledTime = true;
    auto& panelText = ui::Box(e, panel, "PanelText", {0.5f, 0.5f}, {0.f, 0.f}, {700.f, 200.f})
                          .AddComponent<uikit::Label>("A panel");
    panelText.fontSize = 70.f;

    engine::SceneObject& value =
        ui::Box(e, canvas, "Value", {0.5f, 0.f}, {0.f, 420.f}, {600.f, 90.f});
    auto& valueText = value.AddComponent<uikit::Label>("Volume 50%");
    valueText.fontSize = 56.f;

    engine::SceneObject& bar =
        ui::Box(e, canvas, "Slider", {0.5f, 0.f}, {0.f, 340.f}, {700.f, 40.f});
    bar.AddComponent<uikit::Image>().color = engine::Color::Hex(0x173325);
    engine::SceneObject& fill = e.CreateObject("Fill", &bar);
    auto& fillRect = fill.AddComponent<uikit::RectTransform>();
    fillRect.Stretch();
    fill.AddComponent<uikit::Image>().color = engine::Color::Hex(0xf2c14e);
    auto& slider = bar.AddComponent<uikit::Slider>();
    slider.fillRect = &fillRect;
    slider.interactable = true;
    slider.SetValue(0.5f);
    engine::Handle<uikit::Label> valueLabel = &valueText;
    slider.onValueChanged = [valueLabel](float v) {
        if (!valueLabel) return;
        valueLabel->text = "Volume " + std::to_string(static_cast<int>(v * 100.f + 0.5f)) + "%";
    };

    engine::SceneObject& button =
        ui::Box(e, canvas, "PanelButton", {0.5f, 0.f}, {0.f, 140.f}, {520.f, 150.f});
    button.AddComponent<uikit::Image>().color = engine::Color::Hex(0xe07a2f);
    engine::Handle<anim::Animator> panelAnimator = &animator;
    engine::SceneObject* sparks = e.FindObject("Sparks");
    render::ParticleEmitter* emitter =
        sparks ? sparks->GetComponent<render::ParticleEmitter>() : nullptr;
    button.AddComponent<uikit::Button>().OnClick([panelAnimator, emitter] {
        if (!panelAnimator) return;
        panelAnimator->SetBool("appear", !panelAnimator->GetBool("appear"));
        if (emitter) emitter->Burst();
    });
    auto& caption = ui::Box(e, button, "Caption", {0.5f, 0.5f}, {0.f, 0.f}, {500.f, 140.f})
                        .AddComponent<uikit::Label>("Panel in / out");
    caption.fontSize = 56.f;
}

}  // namespace

void RegisterTestbedScene(engine::Engine& engine) {
    engine.scenes().Register("Testbed", [](engine::Engine& e) {
        EnsureLocalization(e);
        BuildWorld(e);
        BuildInterface(e);
    });
}

}  // namespace content
