#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "host/render/DrawList.h"
#include "host/render/Vec2.h"

namespace render {

struct SpriteInfo {
    std::string name;     // as the content wrote it
    std::string path;     // file it was read from
    std::string svg;      // the file's text; empty when it could not be read
    Vec2 size{1, 1};      // world units at scale 1, from the file's own size
    bool usable = false;  // false: drawn as the placeholder
};

// Interns sprite names into ids and reads each SVG file once. A name is a path under the art
// folder, with or without ".svg". A file that is missing, too large, not SVG or holds numbers
// no picture has (SvgProblem) is reported in one log line naming it and stays a placeholder of
// one world unit.
class SpriteLibrary {
  public:
    // SVG size units per world unit: the 400 x 400 tiles are four units wide, the pitch of the
    // tile grid.
    static constexpr float kPixelsPerUnit = 100;

    void SetArtRoot(std::string dir);
    const std::string& ArtRoot() const { return artRoot; }

    SpriteId Intern(std::string_view name);
    const SpriteInfo& Info(SpriteId id) const;

    // A backend could not rasterize a file it was given; logs once and makes it a placeholder.
    void ReportBroken(SpriteId id, std::string_view reason);

    // Forgets every sprite (ids become stale); for tests that change the art folder.
    void Reset();
    // Counts the resets, so that ids kept across frames can tell they went stale.
    unsigned generation() const { return generation_; }

  private:
    std::string artRoot = "content/art";
    std::deque<SpriteInfo> infos;  // index = id - 1; deque keeps references stable
    // Looked up by view, so asking for a known name every frame copies nothing.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::unordered_map<std::string, SpriteId, NameHash, std::equal_to<>> ids;
    SpriteInfo none;
    unsigned generation_ = 0;
};

// The process-wide library every view and backend shares.
SpriteLibrary& Sprites();

// Size of an SVG document in its own user units, from width/height or else the viewBox.
// False when the text has no <svg> element.
bool ReadSvgSize(std::string_view svg, Vec2& size);

}  // namespace render
