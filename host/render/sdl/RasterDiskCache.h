#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

struct SDL_Surface;

namespace render {

// A checksum of pixels that catches a torn or scribbled file for a fraction of reading it.
std::uint64_t PixelChecksum(const std::uint8_t* data, std::size_t size);

// Rasterized pictures kept on disk between starts, so a later start loads the pixels of its
// first frame instead of rasterizing them again. One file a picture, named after its SVG's
// content, its size and the file format's version, so an edited picture or a new format simply
// misses. An entry that is unreadable, of another size or content, or torn is ignored with a log
// line, removed and made afresh. Files are written whole under a temporary name and renamed; the
// folder is kept under a byte bound, the entries used longest ago going first. A folder that
// cannot be made or written turns the cache off with one log line; play goes on.
class RasterDiskCache {
  public:
    // 3: no picture keeps the empty last row or column the loader's rounding can add (those
    // kept before may).
    static constexpr std::uint32_t kVersion = 3;
    static constexpr std::uint64_t kDefaultBound = 64ull << 20;

    // Off until a folder is given.
    RasterDiskCache() = default;
    void SetFolder(std::filesystem::path folder, std::uint64_t bound = kDefaultBound);
    bool On() const { return !folder.empty(); }
    const std::filesystem::path& Folder() const { return folder; }

    // The user's cache folder for pictures: $XDG_CACHE_HOME/leafhop/pictures, else
    // ~/.cache/leafhop/pictures.
    static std::filesystem::path DefaultFolder();

    // The picture of `svg` rasterized at w x h, or null when none is kept (or it was bad). The
    // caller owns the surface.
    SDL_Surface* Load(std::string_view svg, int w, int h);
    // Keeps the picture of `svg` asked for at w x h (whatever size the surface came out).
    void Store(std::string_view svg, int w, int h, SDL_Surface* picture);

    std::uint64_t Hits() const { return hits; }
    std::uint64_t Misses() const { return misses; }
    std::uint64_t Stored() const { return stored; }
    std::uint64_t Rejected() const { return rejected; }

    // The file an entry lives in (for tests that spoil one).
    std::filesystem::path PathOf(std::string_view svg, int w, int h) const;

  private:
    // Removes the entries used longest ago until the folder is within its bound.
    void Trim();
    void TurnOff(const std::string& why);
    const std::string& PathInto(std::string& out, std::string_view svg, int w, int h) const;

    std::filesystem::path folder;
    std::uint64_t bound = kDefaultBound;
    std::uint64_t held = 0;  // bytes in the folder, once counted
    bool counted = false;
    std::uint64_t hits = 0, misses = 0, stored = 0, rejected = 0;
    std::string loadPath, storePath, temporaryPath;  // reused: no allocation per picture
};

}  // namespace render
