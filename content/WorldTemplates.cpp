// The tiles of both maps and their decorations.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "content/Art.h"
#include "content/Templates.h"
#include "content/World.h"
#include "host/engine/Engine.h"
#include "spawn/RandomObjectSpawner.h"
#include "world/Tile.h"

namespace content {

namespace {

// A named marker and its offset from the centre of the tile it is parented to.
struct Point {
    const char* name;
    engine::Vec2 offset;
};

// The first run's script places its star on points 0, 3 and 2 of the tiles it reaches and asks
// for a move up, then left, then right: so the exit (point 0) is up, 1 down, 2 right, 3 left.
constexpr std::array<Point, 4> kSidePoints{{
    {"SpawnPointUp", {0.f, kSpawnPointOffset}},
    {"SpawnPointDown", {0.f, -kSpawnPointOffset}},
    {"SpawnPointRight", {kSpawnPointOffset, 0.f}},
    {"SpawnPointLeft", {-kSpawnPointOffset, 0.f}},
}};
// The corners reuse the side distance on both axes. With tiles 4 apart, a marker at 1.5 and the
// facing one of the next tile at 4 - 1.5 = 2.5 stay one unit apart, so neighbours never share a
// point.
constexpr std::array<Point, 4> kCornerPoints{{
    {"CornerUpLeft", {-kSpawnPointOffset, kSpawnPointOffset}},
    {"CornerUpRight", {kSpawnPointOffset, kSpawnPointOffset}},
    {"CornerDownLeft", {-kSpawnPointOffset, -kSpawnPointOffset}},
    {"CornerDownRight", {kSpawnPointOffset, -kSpawnPointOffset}},
}};

// Has to run before MakeTile for a tile that lists this decoration, because the tile looks it up
// by name.
void MakeDecoration(engine::Engine& e, Templates& templates, std::string_view name,
                    const char* sprite) {
    engine::SceneObject& deco = e.CreateTemplate(std::string(name));
    deco.AddComponent<Art>(sprite, kDecorationOrder, kGroundDetailLayer);
    templates.Add(deco);
}

// Assembles one tile template: its picture, the Tile component, eight marker children and a child
// that picks the decoration. The Tile keeps pointers to those children, so they are made under the
// same template object.
void MakeTile(engine::Engine& e, Templates& templates, std::string_view name, world::TileTypes type,
              const char* sprite, std::initializer_list<std::string_view> decorations) {
    engine::SceneObject& t = e.CreateTemplate(std::string(name));
    t.AddComponent<Art>(sprite, kTileOrder, kGroundLayer);
    world::Tile& tile = t.AddComponent<world::Tile>();
    tile.type = type;
    // The order of the array becomes the index in spawnPoints, so a new side marker belongs at the
    // end, where it leaves indices 0 to 3 as they are.
    for (const Point& p : kSidePoints) {
        engine::SceneObject& marker = e.CreateObject(p.name, &t);
        marker.localPosition = p.offset;
        tile.spawnPoints.push_back(&marker);
    }
    // Corners go to a list of their own, which keeps them out of the indices of the side points.
    for (const Point& p : kCornerPoints) {
        engine::SceneObject& marker = e.CreateObject(p.name, &t);
        marker.localPosition = p.offset;
        tile.diagonalSpawnPoints.push_back(&marker);
    }
    // On a child of its own: the pool sets up only the tile's own components, and the tile
    // itself asks for its decoration.
    engine::SceneObject& holder = e.CreateObject("Decoration", &t);
    auto& spawner = holder.AddComponent<spawn::RandomObjectSpawner>();
    // Names turn into template pointers at this moment. One that isn't registered yet would be
    // logged and stored as null, and adding it later would not fill the gap.
    for (std::string_view d : decorations) spawner.objects.push_back(templates.Find(d));
    tile.flowers = &spawner;
    // Registered under the name given to CreateTemplate, once the markers and the spawner are in
    // place.
    templates.Add(t);
}

}  // namespace

// Decorations come first because the tiles below resolve them by name as they are built.
void BuildWorldTemplates(engine::Engine& e, Templates& templates) {
    MakeDecoration(e, templates, names::kDaisies, "deco_daisies.svg");
    MakeDecoration(e, templates, names::kMushrooms, "deco_mushrooms.svg");
    MakeDecoration(e, templates, names::kPebbles, "deco_pebbles.svg");
    MakeDecoration(e, templates, names::kFerns, "deco_ferns.svg");
    MakeDecoration(e, templates, names::kFallenLeaves, "deco_fallen_leaves.svg");
    MakeDecoration(e, templates, names::kAcorns, "deco_acorns.svg");
    MakeDecoration(e, templates, names::kPinecones, "deco_pinecones.svg");
    MakeDecoration(e, templates, names::kToadstools, "deco_toadstools.svg");

    // Each list serves both the plain and the diagonal tile of its map. The deduced type is
    // std::initializer_list, whose elements live as long as this variable, and MakeTile is done
    // with them when it returns.
    const auto meadow = {names::kDaisies, names::kMushrooms, names::kPebbles, names::kFerns};
    const auto autumn = {names::kFallenLeaves, names::kAcorns, names::kPinecones,
                         names::kToadstools};
    // The plain tiles carry a type of their own per map, First and Second, but both diagonal tiles
    // share Diagonal, so the type alone doesn't tell which map a diagonal tile belongs to.
    MakeTile(e, templates, names::kMeadowTile, world::TileTypes::First, "tile_meadow.svg", meadow);
    MakeTile(e, templates, names::kMeadowDiagonalTile, world::TileTypes::Diagonal,
             "tile_meadow_diagonal.svg", meadow);
    MakeTile(e, templates, names::kAutumnTile, world::TileTypes::Second, "tile_autumn.svg", autumn);
    MakeTile(e, templates, names::kAutumnDiagonalTile, world::TileTypes::Diagonal,
             "tile_autumn_diagonal.svg", autumn);
}

}  // namespace content
