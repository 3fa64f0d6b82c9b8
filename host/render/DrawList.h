#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/engine/Color.h"
#include "host/render/Vec2.h"

// What one frame shows, as plain data: the collector fills it from the scene, a backend draws it
// and the headless backend keeps it so tests can ask what would be on screen.
namespace render {

// The drawing layer speaks the engine's colour.
using Color = engine::Color;
using engine::Lerp;

// An interned sprite file (see SpriteLibrary); 0 is "no sprite".
using SpriteId = std::uint32_t;
inline constexpr SpriteId kNoSprite = 0;

// World items go through the camera. Screen items are in canvas units (the interface's reference
// resolution), origin at the bottom-left of the play area, y up, and are drawn over the world.
enum class Space : std::uint8_t { World, Screen };

struct Layering {
    Space space = Space::World;
    int layer = 0;  // sorting layer: lower is drawn first
    int order = 0;  // order among items of the layer at the same depth
    // Within a layer of the world, the y the item stands at: higher is further back, so what
    // stands lower on the screen is drawn in front. The scene drawer sets it.
    float depth = 0;
};

// Draw only inside this rectangle, in the item's own space (world units or canvas units).
struct Clip {
    bool enabled = false;
    Vec2 min;
    Vec2 max;

    bool Empty() const { return enabled && (max.x <= min.x || max.y <= min.y); }
};

struct SpriteItem {
    SpriteId sprite = kNoSprite;
    Vec2 position;           // where the pivot sits
    float rotation = 0;      // degrees, counter-clockwise
    Vec2 scale{1, 1};        // a negative axis mirrors the sprite
    Vec2 size{1, 1};         // at scale 1
    Vec2 pivot{0.5f, 0.5f};  // fraction of the size from the bottom-left corner
    Color tint;
    float alpha = 1;  // multiplies the tint's alpha
    Layering layering;
    Clip clip;
};

enum class ShapeKind : std::uint8_t { Rect, Circle, Line };

struct ShapeItem {
    ShapeKind kind = ShapeKind::Rect;
    Vec2 position;    // centre of a rect or circle, start of a line
    Vec2 size{1, 1};  // rect width and height; a circle's diameter is size.x
    Vec2 end;         // end of a line
    float rotation = 0;
    float thickness = 0.05f;  // width of a line, or of the outline when not filled
    bool filled = true;
    Color color;
    Layering layering;
    Clip clip;
};

enum class HAlign : std::uint8_t { Left, Center, Right };
enum class VAlign : std::uint8_t { Top, Middle, Bottom };

struct LabelItem {
    std::string text;       // UTF-8, '\n' breaks a line
    float fontSize = 0.5f;  // em size in the item's units
    Color color;
    Vec2 position;  // centre of the box
    Vec2 box;       // a zero width places the text by its alignment around the position
    HAlign align = HAlign::Center;
    VAlign valign = VAlign::Middle;
    bool wrap = false;  // wrap at the box width
    // Scales the drawn text and box without changing the key the text is cached under, so a
    // label that grows or shrinks in a tween is not rendered again each frame.
    float scale = 1;
    Layering layering;
    Clip clip;
};

struct Particle {
    Vec2 position;
    float size = 0.1f;
    float rotation = 0;
    Color color;
};

// A run of particles in DrawList::Particles(), drawn as dots or as a sprite each.
struct ParticleBatch {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    SpriteId sprite = kNoSprite;
    Layering layering;
    Clip clip;
};

enum class ItemKind : std::uint8_t { Sprite, Shape, Label, Particles };

struct DrawEntry {
    ItemKind kind;
    std::uint32_t index;  // into the list of that kind
};

class DrawList {
  public:
    // Room for a busy frame from the start, so the first crowded moment of a run (a burst, a
    // full screen of hazards) finds it instead of growing the buffers mid-play.
    DrawList();

    // Keeps every buffer's capacity (and the labels' strings) so a steady frame allocates nothing.
    void Clear();

    SpriteItem& AddSprite();
    ShapeItem& AddShape();
    LabelItem& AddLabel();
    ParticleBatch& AddParticles(std::span<const Particle> particles);
    // A batch filled one particle at a time with AddParticle (which adds to the last batch).
    ParticleBatch& BeginParticles() { return AddParticles({}); }
    Particle& AddParticle();
    // Gives every item added since the list held `firstEntry` items the depth they stand at.
    void StampDepth(std::size_t firstEntry, float depth);

    std::span<const SpriteItem> Sprites() const { return sprites; }
    // For a drawable that restyles the sprites it has just had another drawable add.
    SpriteItem& SpriteAt(std::size_t i) { return sprites[i]; }
    std::span<const ShapeItem> Shapes() const { return shapes; }
    std::span<const LabelItem> Labels() const { return {labels.data(), labelCount}; }
    std::span<const ParticleBatch> Batches() const { return batches; }
    std::span<const Particle> Particles() const { return particles; }
    std::size_t Size() const { return entries.size(); }
    bool Empty() const { return entries.empty(); }

    // Every item in drawing order: world before screen, then by layer, then higher depth first,
    // then by order and submission.
    std::span<const DrawEntry> Ordered() const;

    const Layering& LayeringOf(const DrawEntry& e) const;
    Layering& LayeringOf(const DrawEntry& e);
    const Clip& ClipOf(const DrawEntry& e) const;

    // First label showing exactly this text, or null; for tests and tools.
    const LabelItem* FindLabel(std::string_view text) const;

  private:
    std::vector<SpriteItem> sprites;
    std::vector<ShapeItem> shapes;
    std::vector<LabelItem> labels;  // slots past labelCount keep their strings for reuse
    std::size_t labelCount = 0;
    std::vector<ParticleBatch> batches;
    std::vector<Particle> particles;
    mutable std::vector<DrawEntry> entries;
    mutable bool sorted = true;
};

}  // namespace render
