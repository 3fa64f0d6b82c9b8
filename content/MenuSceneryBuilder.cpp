#include "content/MenuSceneryBuilder.h"

#include "content/Art.h"
#include "content/Character.h"
#include "content/Skins.h"
#include "host/anim/Skeleton.h"
#include "host/render/DepthGroup.h"
#include "player/ScaleToFitScreen.h"
#include "ui/MenuScenery.h"

namespace content {

namespace {

// Over the backdrop, under the interface; the leaves drift in front of the character.
constexpr int kMenuPlantOrder = kDecorationOrder;
constexpr int kMenuLeafOrder = 20;

// Where things stand on the menu art (10.8 x 19.2 units, y up, the middle at 0).
constexpr engine::Vec3 kMenuHeroSpot{0.2f, -5.35f, 0.f};
constexpr float kMenuHeroScale = 0.66f;

struct MenuPlant {
    const char* sprite;
    engine::Vec2 at;
    float size;
    float degrees;
    float rate;
};
constexpr MenuPlant kMenuPlants[] = {
    {"deco_ferns", {-4.1f, -3.9f}, 3.4f, 2.5f, 0.8f},
    {"deco_daisies", {-2.7f, -6.6f}, 2.6f, 3.f, 1.1f},
    {"deco_toadstools", {4.1f, -4.1f}, 2.6f, 2.f, 1.4f},
};

// The backdrop's pieces, cut from one picture and put back where they were on it. They stand
// at the backdrop's depth, in this order, so the lawn still hides the trees' feet.
struct BackdropPiece {
    const char* sprite;
    engine::Vec2 at;  // where its pivot stands
    engine::Vec2 size;
    engine::Vec2 pivot;
    float degrees;
    float rate;
    float pulse;
};
constexpr BackdropPiece kBackdropPieces[] = {
    {"menu_sun", {-3.f, 6.8f}, {2.24f, 2.24f}, {0.5f, 0.5f}, 0.f, 0.9f, 0.04f},
    // The trees sway from their trunks' feet, slower than the plants: they are bigger.
    {"menu_trees_left", {-4.52f, -3.2f}, {3.28f, 8.f}, {32.f / 82.f, 0.f}, 1.2f, 0.55f, 0.f},
    {"menu_trees_right", {4.52f, -3.6f}, {3.36f, 8.8f}, {52.f / 84.f, 0.f}, 1.f, 0.47f, 0.f},
    {"menu_lawn", {0.f, -6.08f}, {10.8f, 7.04f}, {0.5f, 0.5f}, 0.f, 0.f, 0.f},
};

void BuildBackdrop(engine::Engine& e, ::ui::MenuScenery* scenery) {
    engine::SceneObject& bg = e.CreateObject("Background");
    bg.AddComponent<Art>("menu_background", kBackdropOrder, kBackdropLayer);
    bg.AddComponent<render::DepthGroup>();
    bg.AddComponent<player::ScaleToFitScreen>();
    int order = kBackdropOrder;
    for (const BackdropPiece& p : kBackdropPieces) {
        engine::SceneObject& piece = e.CreateObject(p.sprite, &bg);
        piece.localPosition = {p.at.x, p.at.y, 0.f};
        auto& art = piece.AddComponent<Art>(p.sprite, ++order, kBackdropLayer);
        art.SetSize(p.size);
        art.pivot = p.pivot;
        if (scenery != nullptr && (p.degrees != 0.f || p.pulse != 0.f))
            scenery->plants.push_back({&piece, p.degrees, p.rate, p.at.x, p.pulse});
    }
}

struct MenuLeaf {
    const char* sprite;
    float x, y, size, fall, sway, swayRate, spin, phase;
};
constexpr MenuLeaf kMenuLeaves[] = {
    {"leaf_green", -3.6f, 7.5f, 0.5f, 0.55f, 0.7f, 0.9f, 30.f, 0.0f},
    {"leaf_autumn", 1.4f, 3.0f, 0.42f, 0.7f, 0.5f, 1.2f, -45.f, 1.7f},
    {"leaf_green", 3.9f, -1.5f, 0.38f, 0.6f, 0.8f, 0.7f, 50.f, 3.1f},
    {"leaf_dark", -1.2f, -6.0f, 0.45f, 0.5f, 0.6f, 1.0f, -35.f, 4.4f},
    {"leaf_autumn", -4.4f, 0.5f, 0.36f, 0.8f, 0.4f, 1.3f, 60.f, 5.2f},
    {"leaf_green", 2.2f, 9.0f, 0.4f, 0.65f, 0.7f, 0.8f, -25.f, 2.3f},
};

}  // namespace

void AddMenuBackdrop(engine::Engine& e) {
    BuildBackdrop(e, nullptr);
}

void AddMenuScenery(engine::Engine& e) {
    engine::SceneObject& root = e.CreateObject("MenuScenery");
    root.SetActive(false);
    auto& scenery = root.AddComponent<::ui::MenuScenery>();
    BuildBackdrop(e, &scenery);

    engine::SceneObject& hero = e.CreateObject("MenuCharacter", &root);
    hero.localPosition = kMenuHeroSpot;
    hero.localScale = {kMenuHeroScale, kMenuHeroScale, 1.f};
    engine::SceneObject& figure = e.CreateObject("Skeleton", &hero);
    BuildCharacterFigure(e, hero, figure);
    scenery.figure = &figure.AddComponent<anim::Skeleton>(CharacterFigure());

    for (const MenuPlant& p : kMenuPlants) {
        engine::SceneObject& plant = e.CreateObject(p.sprite, &root);
        plant.localPosition = {p.at.x, p.at.y, 0.f};
        auto& art = plant.AddComponent<Art>(p.sprite, kMenuPlantOrder);
        art.SetSize({p.size, p.size});
        art.pivot = {0.5f, 0.1f};  // sways from its foot
        scenery.plants.push_back({&plant, p.degrees, p.rate, p.at.x});
    }
    for (const MenuLeaf& l : kMenuLeaves) {
        engine::SceneObject& leaf = e.CreateObject(l.sprite, &root);
        leaf.localPosition = {l.x, l.y, 0.f};
        leaf.AddComponent<Art>(l.sprite, kMenuLeafOrder).SetSize({l.size, l.size});
        scenery.leaves.push_back({&leaf, l.fall, l.sway, l.swayRate, l.spin, l.x, l.phase});
    }
    root.SetActive(true);
}

}  // namespace content
