/*
 * Sets up a small playable scene and counts what happens in it. Wanderers steer themselves in the
 * physics step, the hopper moves in the frame step, and both report into one shared set of
 * counters. Loading the scene clears those counters, so the button that reloads it also starts the
 * count again.
 */
#include "content/DemoScene.h"

#include "content/Art.h"
#include "content/GameLocalization.h"
#include "content/Ui.h"
#include "host/text/LocalizationBinding.h"
#include "host/uikit/Button.h"
#include "host/uikit/Canvas.h"
#include "host/uikit/Image.h"
#include "host/uikit/Label.h"
#include "host/uikit/RectTransform.h"

namespace content {
namespace {

class Wanderer : public engine::ComponentOf<Wanderer> {
  public:
    float speed = 2.f;

  protected:
    void Enabled() override { PickTarget(); }
    void PhysicsStep() override {
        engine::Vec2 p = object().position().xy();
        engine::Vec2 next = engine::MoveTowards(p, target_, speed * engine().time().physicsDelta());
        // The equality test below relies on MoveTowards returning the target itself once it is
        // within one step; at speed 2 a step of 0.02 s covers 0.04.
        object().SetPosition(next);
        if (next == target_) PickTarget();
    }
    void ContactBegins(engine::SceneObject& other) override {
        // Recognised by object name, so this must match the name given in RegisterDemoScene. Only
        // the wanderer's side counts, which keeps a contact from being counted twice.
        if (other.name == "Hopper") ++Demo().contactsBegun;
    }

  private:
    void PickTarget() {
        engine::Random& r = engine().random();
        target_ = {r.Range(-4.f, 4.f), r.Range(-6.f, 6.f)};
    }
    engine::Vec2 target_;
};

class Hopper : public engine::ComponentOf<Hopper> {
  protected:
    void Frame() override {
        const engine::Input& in = engine().input();
        engine::Vec2 step;
        if (in.KeyDown(engine::Key::W))
            step = {0, 1};
        else if (in.KeyDown(engine::Key::S))
            step = {0, -1};
        else if (in.KeyDown(engine::Key::A))
            step = {-1, 0};
        else if (in.KeyDown(engine::Key::D))
            step = {1, 0};
        else
            return;
        // One whole unit in a single direction: with several keys down the first match in the
        // order W, S, A, D wins. Without a key the method has already returned, so no hop is
        // counted.
        object().SetPosition(object().position().xy() + step);
        ++Demo().hops;
    }
};

// The title and a button that starts the scene afresh.
void AddInterface(engine::Engine& e) {
    engine::SceneObject& canvas = e.CreateObject("Interface");
    canvas.AddComponent<uikit::Canvas>();

    auto& title = ui::Box(e, canvas, "Title", {0.5f, 1.f}, {0.f, -80.f}, {900.f, 180.f})
                      .AddComponent<uikit::Label>("Leafhop");
    title.fontSize = 130.f;
    title.color = engine::Color::Hex(0xfff3c4);

    engine::SceneObject& play =
        ui::Box(e, canvas, "PlayButton", {0.5f, 0.f}, {0.f, 120.f}, {480.f, 150.f});
    play.AddComponent<uikit::Image>().color = engine::Color::Hex(0xe07a2f);
    // The handler holds the engine by reference, so the engine must outlive the button.
    play.AddComponent<uikit::Button>().OnClick([&e] { e.scenes().LoadInBackground("Demo"); });
    engine::SceneObject& caption = e.CreateObject("Caption", &play);
    caption.AddComponent<uikit::RectTransform>().Stretch();
    auto& label = caption.AddComponent<uikit::Label>("Play");
    label.fontSize = 72.f;
    caption.AddComponent<text::LocalizationBinding>().SetEntry("play");
}

}  // namespace

DemoStats& Demo() {
    // A reset assigns into this same object, so references handed out earlier stay valid.
    static DemoStats stats;
    return stats;
}

void AddWanderers(engine::Engine& engine, int count) {
    for (int i = 0; i < count; ++i) {
        engine::SceneObject& w = engine.CreateObject("Wanderer");
        // The same ranges as the wanderers' targets, so they start inside the area they roam.
        w.SetPosition({engine.random().Range(-4.f, 4.f), engine.random().Range(-6.f, 6.f), 0.f});
        w.AddComponent<engine::CircleShape>(0.3f);
        w.AddComponent<Wanderer>();
        w.AddComponent<Art>("hazard", 1);
        w.localScale = {0.6f, 0.6f, 1.f};
    }
}

void RegisterDemoScene(engine::Engine& engine) {
    engine.scenes().Register("Demo", [](engine::Engine& e) {
        Demo() = {};
        engine::SceneObject& cam = e.CreateObject("Camera");
        cam.AddComponent<engine::Camera>().size = 6.5f;
        engine::SceneObject& hopper = e.CreateObject("Hopper");
        hopper.AddComponent<engine::BoxShape>(engine::Vec2{0.8f, 0.8f});
        hopper.AddComponent<Hopper>();
        hopper.AddComponent<Art>("character", 2);
        AddWanderers(e, 12);
        // An existing localization is reused, so reloading the scene does not add another.
        EnsureLocalization(e);
        AddInterface(e);
    });
}

}  // namespace content
