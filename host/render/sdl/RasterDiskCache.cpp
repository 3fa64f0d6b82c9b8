#include "host/render/sdl/RasterDiskCache.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "host/engine/Log.h"

namespace render {
namespace {

constexpr char kRasterFileMagic[4] = {'L', 'H', 'P', 'X'};
constexpr const char* kRasterFileExtension = ".px";

struct RasterFileHeader {
    char magic[4];
    std::uint32_t version;
    std::uint32_t askedW, askedH;  // the size asked for
    std::uint32_t w, h;            // the picture's, which keeps the SVG's shape
    std::uint32_t format;
    std::uint32_t reserved;
    std::uint64_t svgHash;
    std::uint64_t checksum;
};
static_assert(sizeof(RasterFileHeader) == 48);

std::uint64_t HashOfText(std::string_view text) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

// A word at a time: a torn or scribbled file is caught for a fraction of what reading it costs.
std::uint64_t ChecksumOf(const std::uint8_t* data, std::size_t size) {
    std::uint64_t h = 0x243f6a8885a308d3ull;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + i, 8);
        h = (h ^ word) * 0x100000001b3ull;
        h ^= h >> 29;
    }
    for (; i < size; ++i) h = (h ^ data[i]) * 0x100000001b3ull;
    return h;
}

}  // namespace

std::filesystem::path RasterDiskCache::DefaultFolder() {
    // Relative values are invalid for XDG variables and are ignored.
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg != nullptr && xdg[0] == '/') return std::filesystem::path(xdg) / "leafhop" / "pictures";
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') return {};
    return std::filesystem::path(home) / ".cache" / "leafhop" / "pictures";
}

void RasterDiskCache::SetFolder(std::filesystem::path f, std::uint64_t b) {
    folder = std::move(f);
    bound = b;
    held = 0;
    counted = false;
}

void RasterDiskCache::TurnOff(const std::string& why) {
    engine::Log("Picture cache off: " + why);
    folder.clear();
}

std::filesystem::path RasterDiskCache::PathOf(std::string_view svg, int w, int h) const {
    std::uint64_t key = Mix(HashOfText(svg), static_cast<std::uint64_t>(w));
    key = Mix(key, static_cast<std::uint64_t>(h));
    key = Mix(key, kVersion);
    char name[32];
    std::snprintf(name, sizeof name, "%016llx%s", static_cast<unsigned long long>(key),
                  kRasterFileExtension);
    return folder / name;
}

SDL_Surface* RasterDiskCache::Load(std::string_view svg, int w, int h) {
    if (!On()) return nullptr;
    const std::filesystem::path path = PathOf(svg, w, h);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        ++misses;
        return nullptr;
    }
    std::string why;
    SDL_Surface* surface = nullptr;
    RasterFileHeader head{};
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (std::fread(&head, sizeof head, 1, file) != 1) {
        why = "shorter than its header";
    } else if (std::memcmp(head.magic, kRasterFileMagic, 4) != 0) {
        why = "not a picture file";
    } else if (head.version != kVersion) {
        why = "of format " + std::to_string(head.version);
    } else if (head.askedW != static_cast<std::uint32_t>(w) ||
               head.askedH != static_cast<std::uint32_t>(h) || head.svgHash != HashOfText(svg)) {
        why = "of another picture";
    } else if (head.w == 0 || head.h == 0 || head.w > 8192 || head.h > 8192 ||
               SDL_BITSPERPIXEL(head.format) != 32 || SDL_ISPIXELFORMAT_INDEXED(head.format)) {
        why = "of a size or format no picture has";
    } else if (ec || size != sizeof head + std::uintmax_t{head.w} * head.h * 4) {
        why = "cut short";
    } else {
        surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(head.w),
                                                 static_cast<int>(head.h), 32, head.format);
        if (!surface) {
            why = std::string("no surface (") + SDL_GetError() + ")";
        } else {
            auto* px = static_cast<std::uint8_t*>(surface->pixels);
            const std::size_t row = std::size_t{head.w} * 4;
            bool read = true;
            for (std::uint32_t y = 0; y < head.h && read; ++y)
                read = std::fread(px + y * surface->pitch, row, 1, file) == 1;
            std::uint64_t sum = 0x243f6a8885a308d3ull;
            if (read && static_cast<std::size_t>(surface->pitch) == row)
                sum = ChecksumOf(px, row * head.h);
            else if (read)
                sum = ~head.checksum;  // a padded surface: not worth a second path
            if (!read || sum != head.checksum) {
                why = read ? "damaged" : "cut short";
                SDL_FreeSurface(surface);
                surface = nullptr;
            }
        }
    }
    std::fclose(file);
    if (surface) {
        ++hits;
        // Used now: the last to go when the folder is trimmed.
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now(), ec);
        return surface;
    }
    ++misses;
    ++rejected;
    engine::Log("Picture cache entry " + path.filename().string() + " is " + why +
                "; it is made afresh");
    std::filesystem::remove(path, ec);
    return nullptr;
}

void RasterDiskCache::Store(std::string_view svg, int w, int h, SDL_Surface* picture) {
    if (!On() || !picture || picture->format->BytesPerPixel != 4) return;
    std::error_code ec;
    if (!counted) {
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            TurnOff("cannot make " + folder.string() + " (" + ec.message() + ")");
            return;
        }
        counted = true;
        held = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
            if (entry.path().extension() == kRasterFileExtension) held += entry.file_size(ec);
    }
    RasterFileHeader head{};
    std::memcpy(head.magic, kRasterFileMagic, 4);
    head.version = kVersion;
    head.askedW = static_cast<std::uint32_t>(w);
    head.askedH = static_cast<std::uint32_t>(h);
    head.w = static_cast<std::uint32_t>(picture->w);
    head.h = static_cast<std::uint32_t>(picture->h);
    head.format = picture->format->format;
    head.svgHash = HashOfText(svg);
    const std::size_t row = std::size_t{head.w} * 4;
    if (SDL_MUSTLOCK(picture) || static_cast<std::size_t>(picture->pitch) != row) return;
    const auto* px = static_cast<const std::uint8_t*>(picture->pixels);
    head.checksum = ChecksumOf(px, row * head.h);

    const std::filesystem::path path = PathOf(svg, w, h);
    // Written whole under a name of its own, then renamed: a reader sees the old file, the new
    // one or none. No flush to the disk: a cache entry torn by a power cut is caught on reading.
    std::filesystem::path temporary = path;
    temporary += ".tmp." + std::to_string(::getpid());
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        TurnOff("cannot write in " + folder.string());
        return;
    }
    bool written = std::fwrite(&head, sizeof head, 1, file) == 1 &&
                   std::fwrite(px, row * head.h, 1, file) == 1;
    written = std::fclose(file) == 0 && written;
    if (written) {
        std::filesystem::rename(temporary, path, ec);
        written = !ec;
    }
    if (!written) {
        std::filesystem::remove(temporary, ec);
        engine::Log("Picture cache entry " + path.filename().string() + " could not be written");
        return;
    }
    ++stored;
    held += sizeof head + row * head.h;
    if (held > bound) Trim();
}

void RasterDiskCache::Trim() {
    struct Kept {
        std::filesystem::path path;
        std::filesystem::file_time_type used;
        std::uintmax_t size;
    };
    std::vector<Kept> kept;
    std::error_code ec;
    held = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() != kRasterFileExtension) continue;
        Kept k{entry.path(), entry.last_write_time(ec), entry.file_size(ec)};
        held += k.size;
        kept.push_back(std::move(k));
    }
    std::sort(kept.begin(), kept.end(),
              [](const Kept& a, const Kept& b) { return a.used < b.used; });
    // Down to three quarters of the bound, so the next few pictures do not trim again.
    for (const Kept& k : kept) {
        if (held <= bound / 4 * 3) break;
        if (std::filesystem::remove(k.path, ec)) held -= k.size;
    }
}

}  // namespace render
