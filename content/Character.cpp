#include "content/Character.h"

#include <string>
#include <string_view>

#include "content/Art.h"
#include "content/Templates.h"
#include "host/anim/SkeletonData.h"
#include "host/render/DepthGroup.h"
#include "host/render/EchoView.h"
#include "host/render/ParticleEmitter.h"
#include "host/render/ShapeView.h"

namespace content {

namespace {

// A part: its sprite, where its pivot sits on the figure and which point of the sprite the
// pivot is (so a leaf turns about its stem and a foot about the ankle).
struct Part {
    const char* name;
    const char* sprite;
    engine::Vec2 at;
    engine::Vec2 pivot;
    int order;  // over kCharacterOrder
    bool flipX = false;
};

// Figure units: the figure's origin is the ground under the character; it is lowered so the
// body's middle sits on the tile's centre.
constexpr Part kParts[] = {
    {anim::parts::kLegLeft, "hero_foot", {-0.36f, 0.22f}, {0.5f, 0.8f}, 0},
    {anim::parts::kLegRight, "hero_foot", {0.36f, 0.22f}, {0.5f, 0.8f}, 0, true},
    {anim::parts::kArmLeft, "hero_arm", {-0.82f, 1.05f}, {0.5f, 0.9f}, 0},
    {anim::parts::kArmRight, "hero_arm", {0.82f, 1.05f}, {0.5f, 0.9f}, 0, true},
    {anim::parts::kBody, "hero_body", {0.f, 0.16f}, {0.5f, 0.f}, 1},
    {anim::parts::kEarLeft, "hero_leaf_left", {-0.1f, 1.98f}, {0.9f, 0.05f}, 2},
    {anim::parts::kEarRight, "hero_leaf_right", {0.1f, 1.98f}, {0.1f, 0.05f}, 2},
};

constexpr float kFigureDrop = -0.95f;
// How much of the leaves shows over what covers them.
constexpr float kVeilAlpha = 0.45f;
// Where the feet touch the ground, under the character's position.
constexpr float kFeetDrop = -0.8f;

}  // namespace

void BuildCharacterFigure(engine::Engine& e, engine::SceneObject& character,
                          engine::SceneObject& figure) {
    // The whole figure stands where the character stands, however high its parts reach.
    if (!character.GetComponent<render::DepthGroup>()) character.AddComponent<render::DepthGroup>();
    engine::SceneObject& shadow = e.CreateObject("Shadow", &character);
    shadow.localPosition = {0.f, kFigureDrop + 0.1f, 0.f};
    shadow.AddComponent<Art>("hero_shadow", kCharacterOrder - 1, kCharacterLayer);

    figure.localPosition = {0.f, kFigureDrop, 0.f};
    // Only the leaves, the topmost parts: a faded copy of a part under another would show
    // through it.
    auto& veil = character.AddComponent<render::EchoView>();
    veil.sortingLayer = kVeilLayer;
    veil.alpha = kVeilAlpha;
    for (const Part& p : kParts) {
        engine::SceneObject& part = e.CreateObject(p.name, &figure);
        part.localPosition = {p.at.x, p.at.y, 0.f};
        auto& art = part.AddComponent<Art>(p.sprite, kCharacterOrder + p.order, kCharacterLayer);
        art.pivot = p.pivot;
        art.flipX = p.flipX;
        if (std::string_view(p.name) == anim::parts::kEarLeft ||
            std::string_view(p.name) == anim::parts::kEarRight)
            veil.sources.push_back(&art);
    }
}

engine::SceneObject& BuildDeathMark(engine::Engine& e, engine::SceneObject& parent) {
    engine::SceneObject& mark = e.CreateObject("DeathMark", &parent);
    auto& band = mark.AddComponent<render::ShapeView>();
    band.kind = render::ShapeKind::Circle;
    band.filled = false;
    band.size = {1.55f, 1.55f};
    band.thickness = 0.2f;
    band.color = render::Color::Hex(0x2b1a12, 0.7f);
    band.sortingLayer = kMarkLayer;
    auto& ring = mark.AddComponent<render::ShapeView>();
    ring.kind = render::ShapeKind::Circle;
    ring.filled = false;
    ring.size = {1.55f, 1.55f};
    ring.thickness = 0.09f;
    ring.color = render::Color::Hex(0xff5a3c);
    ring.sortingLayer = kMarkLayer;
    ring.sortingOrder = 1;
    mark.SetActive(false);
    return mark;
}

void BuildCharacterTemplates(engine::Engine& e, Templates& templates) {
    // Placed where the character stands as a hop starts: soft puffs roll out along the ground
    // from the feet, over them (and under everything standing), swell and fade within half a
    // second.
    engine::SceneObject& dust = e.CreateTemplate(std::string(names::kHopDust));
    dust.AddComponent<render::DepthGroup>();
    engine::SceneObject& puff = e.CreateObject("Puff", &dust);
    puff.localPosition = {0.f, kFeetDrop, 0.f};
    auto& emitter = puff.AddComponent<render::ParticleEmitter>();
    emitter.SetSprite("dust_puff.svg");
    emitter.sortingOrder = kCharacterOrder + 3;
    emitter.sortingLayer = kCharacterLayer;
    emitter.burstWhenEnabled = true;
    render::BurstSettings& b = emitter.burst;
    b.count = 12;
    b.lifetime = 0.5f;
    b.lifetimeJitter = 0.3f;
    b.speedMin = 1.6f;
    b.speedMax = 3.4f;
    b.spread = 360.f;
    b.gravity = {0.f, 0.3f};  // the dust lifts off the ground a little
    b.drag = 6.f;
    b.sizeStart = 0.5f;
    b.sizeEnd = 0.9f;
    b.spin = 60.f;
    b.colorStart = render::Color::Hex(0xeadcbd, 0.9f);
    b.colorEnd = render::Color::Hex(0xcdb88f, 0.f);
    templates.Add(dust);
}

}  // namespace content
