#include "content/Character.h"

#include "content/Art.h"
#include "host/anim/SkeletonData.h"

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

}  // namespace

std::shared_ptr<const anim::SkeletonData> CharacterFigure() {
    static const std::shared_ptr<const anim::SkeletonData> figure = [] {
        std::shared_ptr<anim::SkeletonData> data = anim::StockFigure();
        data->AddSkin("skin1", {});
        return std::shared_ptr<const anim::SkeletonData>(data);
    }();
    return figure;
}

void BuildCharacterFigure(engine::Engine& e, engine::SceneObject& character,
                          engine::SceneObject& figure) {
    engine::SceneObject& shadow = e.CreateObject("Shadow", &character);
    shadow.localPosition = {0.f, kFigureDrop + 0.1f, 0.f};
    shadow.AddComponent<Art>("hero_shadow", kCharacterOrder - 1);

    figure.localPosition = {0.f, kFigureDrop, 0.f};
    for (const Part& p : kParts) {
        engine::SceneObject& part = e.CreateObject(p.name, &figure);
        part.localPosition = {p.at.x, p.at.y, 0.f};
        auto& art = part.AddComponent<Art>(p.sprite, kCharacterOrder + p.order);
        art.pivot = p.pivot;
        art.flipX = p.flipX;
    }
}

}  // namespace content
