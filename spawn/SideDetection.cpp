/*
 * On hand-out, finds which side of the reference tile the object stands on and sets its scale from
 * that side's flip flags. The measured tile is kept in currentTile, or null when there is none.
 */
#include "spawn/SideDetection.h"

#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "spawn/Placement.h"
#include "world/TileManager.h"

namespace spawn {

namespace {
constexpr engine::Vec3 kFlipX{-1.f, 1.f, 1.f};
constexpr engine::Vec3 kFlipY{1.f, -1.f, 1.f};
constexpr engine::Vec3 kPlain{1.f, 1.f, 1.f};

// With both flags set only x is mirrored, giving (-1, 1, 1).
engine::Vec3 ScaleFor(bool flipX, bool flipY) {
    if (flipX) return kFlipX;
    if (flipY) return kFlipY;
    return kPlain;
}
}  // namespace

void SideDetection::Created() {
    tileManager = engine().Find<world::TileManager>();
}

void SideDetection::OnObjectSpawn() {
    if (!tileManager.alive()) tileManager = engine().Find<world::TileManager>();
    engine::SceneObject* tile = ReferenceTile(tileManager.Get(), isInstant);
    currentTile = tile;
    if (!tile) {
        engine::LogError("SideDetection: \"" + object().name + "\" has no tile to face");
        // Undoes a mirror left from an earlier hand-out.
        object().localScale = kPlain;
        return;
    }
    const DirectionsToSwap& f = directions;
    // Every case assigns the whole scale, so no earlier flip survives reuse, and any other size
    // the object had is replaced. An object at the centre or on a diagonal falls to None.
    switch (SideOf(*tile, object())) {
        case Side::Left:
            object().localScale = ScaleFor(f.leftX, f.leftY);
            break;
        case Side::Right:
            object().localScale = ScaleFor(f.rightX, f.rightY);
            break;
        case Side::Up:
            object().localScale = ScaleFor(f.upX, f.upY);
            break;
        case Side::Down:
            object().localScale = ScaleFor(f.downX, f.downY);
            break;
        case Side::None:
            object().localScale = kPlain;
            break;
    }
}

}  // namespace spawn
