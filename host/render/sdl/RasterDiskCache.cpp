/*
 * Keeps rasterized pictures as files and hands them back as surfaces. Load and Store both derive
 * the path from the SVG's hash and the asked size, and the header repeats both so that Load can
 * tell another picture's file from its own. Load refreshes a file's time on a hit, and Trim, run
 * by Store once `held` passes `bound`, deletes by that time. An empty `folder` is the off state
 * for both. The path buffers and counters are used without a lock, so calls on one object must not
 * overlap.
 */
#include "host/render/sdl/RasterDiskCache.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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
// Temporary files end in .px.tmp. and the process id, so their extension is not this one and
// neither the count in Store nor Trim takes them in.
constexpr const char* kRasterFileExtension = ".px";

struct RasterFileHeader {
    char magic[4];
    std::uint32_t version;
    std::uint32_t askedW, askedH;  // the size asked for
    std::uint32_t w, h;            // the picture's, which keeps the SVG's shape
    std::uint32_t format;
    // Written as zero; it fills bytes 28 to 31 so that the 64-bit fields start at 32 and the
    // struct has no padding.
    std::uint32_t reserved;
    std::uint64_t svgHash;
    std::uint64_t checksum;
};
static_assert(sizeof(RasterFileHeader) == 48);

std::uint64_t HashOfText(std::string_view text) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    // unsigned char keeps bytes above 127 from being sign-extended into the hash; the product
    // wraps at 64 bits, as FNV expects.
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

}  // namespace

// A word at a time: a torn or scribbled file is caught for a fraction of what reading it costs.
std::uint64_t PixelChecksum(const std::uint8_t* data, std::size_t size) {
    // Files already written hold this sum, the launch picture's too, so a change here makes them
    // read as damaged. memcpy lets the data start at any address; 20 bytes are taken as two words
    // and then four single bytes.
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

namespace {

// Whole reads and writes on a descriptor: the stdio streams allocate a buffer per file opened.
bool ReadAll(int fd, void* into, std::size_t size) {
    auto* at = static_cast<std::uint8_t*>(into);
    while (size > 0) {
        const ssize_t got = ::read(fd, at, size);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        at += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool WriteAll(int fd, const void* from, std::size_t size) {
    const auto* at = static_cast<const std::uint8_t*>(from);
    while (size > 0) {
        const ssize_t put = ::write(fd, at, size);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        at += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

}  // namespace

std::filesystem::path RasterDiskCache::DefaultFolder() {
    // Relative values are invalid for XDG variables and are ignored.
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg != nullptr && xdg[0] == '/') return std::filesystem::path(xdg) / "leafhop" / "pictures";
    const char* home = std::getenv("HOME");
    // An empty path, when neither variable is absolute, leaves the cache off if passed to
    // SetFolder.
    if (home == nullptr || home[0] != '/') return {};
    return std::filesystem::path(home) / ".cache" / "leafhop" / "pictures";
}

void RasterDiskCache::SetFolder(std::filesystem::path f, std::uint64_t b) {
    folder = std::move(f);
    bound = b;
    // 48 covers what is added to the folder: 20 characters of name, 5 of .tmp. and at most 20 of
    // process id.
    for (std::string* path : {&loadPath, &storePath, &temporaryPath})
        path->reserve(folder.native().size() + 48);
    held = 0;
    counted = false;
}

void RasterDiskCache::TurnOff(const std::string& why) {
    engine::Log("Picture cache off: " + why);
    folder.clear();
}

std::filesystem::path RasterDiskCache::PathOf(std::string_view svg, int w, int h) const {
    std::string path;
    return std::filesystem::path(PathInto(path, svg, w, h));
}

// Into a buffer kept between calls: pictures come and go in the middle of a run, and their
// paths should cost no allocation there.
const std::string& RasterDiskCache::PathInto(std::string& out, std::string_view svg, int w,
                                             int h) const {
    // kVersion is part of the key, so after a format change the old files are no longer looked up
    // and leave only through Trim.
    std::uint64_t key = Mix(HashOfText(svg), static_cast<std::uint64_t>(w));
    key = Mix(key, static_cast<std::uint64_t>(h));
    key = Mix(key, kVersion);
    char name[32];
    std::snprintf(name, sizeof name, "/%016llx%s", static_cast<unsigned long long>(key),
                  kRasterFileExtension);
    out.assign(folder.native());
    out.append(name);
    return out;
}

SDL_Surface* RasterDiskCache::Load(std::string_view svg, int w, int h) {
    if (!On()) return nullptr;
    const std::string& path = PathInto(loadPath, svg, w, h);
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        // A missing file is a plain miss; a bad one, further down, counts as both a miss and a
        // rejection.
        ++misses;
        return nullptr;
    }
    const char* why = nullptr;
    std::string whyFormat;
    SDL_Surface* surface = nullptr;
    RasterFileHeader head{};
    struct stat status {};
    const bool sized = ::fstat(file, &status) == 0;
    const auto size = static_cast<std::uintmax_t>(status.st_size);
    if (!ReadAll(file, &head, sizeof head)) {
        why = "shorter than its header";
    } else if (std::memcmp(head.magic, kRasterFileMagic, 4) != 0) {
        why = "not a picture file";
    } else if (head.version != kVersion) {
        whyFormat = "of format " + std::to_string(head.version);
        why = whyFormat.c_str();
    } else if (head.askedW != static_cast<std::uint32_t>(w) ||
               head.askedH != static_cast<std::uint32_t>(h) || head.svgHash != HashOfText(svg)) {
        why = "of another picture";
    } else if (head.w == 0 || head.h == 0 || head.w > 8192 || head.h > 8192 ||
               SDL_BITSPERPIXEL(head.format) != 32 || SDL_ISPIXELFORMAT_INDEXED(head.format)) {
        // These limits come before any allocation: the largest surface accepted is 8192 x 8192 x 4
        // bytes, 256 MiB.
        why = "of a size or format no picture has";
    } else if (!sized || size != sizeof head + std::uintmax_t{head.w} * head.h * 4) {
        why = "cut short";
    } else {
        surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(head.w),
                                                 static_cast<int>(head.h), 32, head.format);
        if (!surface) {
            whyFormat = std::string("no surface (") + SDL_GetError() + ")";
            why = whyFormat.c_str();
        } else {
            auto* px = static_cast<std::uint8_t*>(surface->pixels);
            const std::size_t row = std::size_t{head.w} * 4;
            bool read = true;
            for (std::uint32_t y = 0; y < head.h && read; ++y)
                read = ReadAll(file, px + y * surface->pitch, row);
            std::uint64_t sum = 0x243f6a8885a308d3ull;
            if (read && static_cast<std::size_t>(surface->pitch) == row)
                sum = PixelChecksum(px, row * head.h);
            else if (read)
                sum = ~head.checksum;  // a padded surface: not worth a second path
            if (!read || sum != head.checksum) {
                why = read ? "damaged" : "cut short";
                SDL_FreeSurface(surface);
                surface = nullptr;
            }
        }
    }
    // Used now: the last to go when the folder is trimmed.
    if (surface) ::futimens(file, nullptr);
    ::close(file);
    if (surface) {
        ++hits;
        return surface;
    }
    ++misses;
    ++rejected;
    engine::Log("Picture cache entry " + std::filesystem::path(path).filename().string() + " is " +
                why + "; it is made afresh");
    ::unlink(path.c_str());
    return nullptr;
}

void RasterDiskCache::Store(std::string_view svg, int w, int h, SDL_Surface* picture) {
    if (!On() || !picture || picture->format->BytesPerPixel != 4) return;
    std::error_code ec;
    // The folder is made and measured on the first Store, not in SetFolder, so a run that only
    // loads never lists it.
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
    // The asked size may differ from the picture's, as the SVG keeps its shape: asked for at
    // 100x100, a 2:1 picture may be 100x50. Load matches on the first and makes its surface from
    // the second.
    head.askedW = static_cast<std::uint32_t>(w);
    head.askedH = static_cast<std::uint32_t>(h);
    head.w = static_cast<std::uint32_t>(picture->w);
    head.h = static_cast<std::uint32_t>(picture->h);
    head.format = picture->format->format;
    head.svgHash = HashOfText(svg);
    const std::size_t row = std::size_t{head.w} * 4;
    // The pixels go out in one piece and are summed as such, so rows must be packed: a width of 10
    // needs a pitch of exactly 40.
    if (SDL_MUSTLOCK(picture) || static_cast<std::size_t>(picture->pitch) != row) return;
    const auto* px = static_cast<const std::uint8_t*>(picture->pixels);
    head.checksum = PixelChecksum(px, row * head.h);

    const std::string& path = PathInto(storePath, svg, w, h);
    // Written whole under a name of its own, then renamed: a reader sees the old file, the new
    // one or none. No flush to the disk: a cache entry torn by a power cut is caught on reading.
    char suffix[32];
    // The process id keeps two running games from writing into the same temporary file.
    std::snprintf(suffix, sizeof suffix, ".tmp.%ld", static_cast<long>(::getpid()));
    std::string& temporary = temporaryPath;
    temporary.assign(path);
    temporary.append(suffix);
    const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0) {
        // Failing to open a file here is taken as a fault of the whole folder, so the cache goes
        // off; a failed write below loses only this entry.
        TurnOff("cannot write in " + folder.string());
        return;
    }
    bool written = WriteAll(file, &head, sizeof head) && WriteAll(file, px, row * head.h);
    // close comes first so that it runs even after a failed write; its own failure also counts.
    written = ::close(file) == 0 && written;
    if (written) written = ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!written) {
        ::unlink(temporary.c_str());
        engine::Log("Picture cache entry " + std::filesystem::path(path).filename().string() +
                    " could not be written");
        return;
    }
    ++stored;
    // Replacing an entry adds its size again, so `held` may run above the truth until Trim
    // measures the folder anew.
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
        // Dividing first cannot overflow; the default bound of 64 MiB gives a target of 48 MiB.
        if (held <= bound / 4 * 3) break;
        // remove returns false for a file already gone or not removable; its size then stays
        // counted and the next entry is tried.
        if (std::filesystem::remove(k.path, ec)) held -= k.size;
    }
}

}  // namespace render
