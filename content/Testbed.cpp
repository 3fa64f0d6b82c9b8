#include "content/Testbed.h"

#include <string>

#include "content/Art.h"
#include "content/GameLocalization.h"
#include "content/ScenePanels.h"
#include "host/anim/Animator.h"
#include "host/render/ParticleEmitter.h"
#include "host/uikit/Canvas.h"
#include "host/uikit/Label.h"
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
    auto& panels = canvas.AddComponent<panels::ScenePanels>();
    panels.AdoptCanvas(canvas);
    panels.Build("Testbed");

    engine::Handle<uikit::Label> valueLabel = panels.Get<uikit::Label>("Testbed", "Value");
    if (auto* slider = panels.Get<uikit::Slider>("Testbed", "Slider")) {
        slider->onValueChanged = [valueLabel](float v) {
            if (!valueLabel) return;
            valueLabel->text = "Volume " + std::to_string(static_cast<int>(v * 100.f + 0.5f)) + "%";
        };
    }
    engine::Handle<anim::Animator> panelAnimator = panels.Get<anim::Animator>("Testbed", "Panel");
    engine::SceneObject* sparks = e.FindObject("Sparks");
    render::ParticleEmitter* emitter =
        sparks ? sparks->GetComponent<render::ParticleEmitter>() : nullptr;
    panels.Register("TogglePanel", [panelAnimator, emitter] {
        if (!panelAnimator) return;
        panelAnimator->SetBool("appear", !panelAnimator->GetBool("appear"));
        if (emitter) emitter->Burst();
    });
    panels.BindActions();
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
