/*
 * Puts a saved frame on screen before the game can draw, and saves a new one when there was none
 * to show. Show looks up the renderer's file, and ReadFile hands back pixels only if the header,
 * size, key and checksum agree. A failed lookup sets `wanted`, which lets KeepFrame read one drawn
 * frame back into `kept`; WriteKept then moves it to a worker that writes the file. Show has to
 * come first, since it stores the key from which the later steps take the renderer's name and the
 * game's text.
 */
#include "host/render/sdl/LaunchPicture.h"

#include <SDL.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "host/engine/Log.h"
#include "host/engine/Threads.h"
#include "host/render/sdl/RasterDiskCache.h"
#include "host/storage/AtomicFile.h"

namespace render {
namespace {

constexpr char kLaunchFileMagic[4] = {'L', 'H', 'L', 'P'};

// Written and read as raw memory, so the numbers are in the machine's own byte order and a change
// of layout needs a new kVersion. The key text and then the pixels follow it directly.
struct LaunchFileHeader {
    char magic[4];
    std::uint32_t version;
    std::uint32_t w, h;
    std::uint32_t format;
    std::uint32_t keyBytes;  // the renderer's name, a line break, the game's key
    std::uint64_t checksum;  // of the key and the pixels
};
// 4 + 5 * 4 + 8 = 32: the fields fill the struct without padding, so the file holds exactly what
// is declared.
static_assert(sizeof(LaunchFileHeader) == 32);

// The line break lets ReadFile split the renderer's name off again to say which part differs. Only
// the first break counts there, so the game's text may hold more of them.
std::string LaunchKeyText(const LaunchPicture::Key& key) {
    return key.renderer + "\n" + key.game;
}

// The multiplication keeps the two sums from cancelling out: under a plain XOR two equal sums
// would give 0, and exchanging them would go unnoticed.
std::uint64_t LaunchChecksum(const std::string& keyText, const std::vector<std::uint8_t>& px) {
    const std::uint64_t k =
        PixelChecksum(reinterpret_cast<const std::uint8_t*>(keyText.data()), keyText.size());
    return k ^ (PixelChecksum(px.data(), px.size()) * 0x9e3779b97f4a7c15ull);
}

}  // namespace

LaunchPicture::~LaunchPicture() {
    WaitForWrite();
}

void LaunchPicture::SetFolder(std::filesystem::path f) {
    folder = std::move(f);
}

std::filesystem::path LaunchPicture::PathFor(const std::string& renderer) const {
    // SDL names its renderers plainly; anything else in a name stays out of the file's name.
    std::string name = "launch-";
    // No path separator survives this, so the file stays in the folder: a renderer called "a b/2"
    // gives launch-a_b_2.frame. Names that differ only in replaced characters share a file, and
    // the key stored inside tells them apart.
    for (char c : renderer) name += (std::isalnum(static_cast<unsigned char>(c)) != 0) ? c : '_';
    return folder / (name + ".frame");
}

bool LaunchPicture::WriteFile(const std::filesystem::path& path, const Key& key,
                              const Pixels& pixels, std::string& error) {
    const std::string keyText = LaunchKeyText(key);
    // Rows must be packed, with exactly width * height * 4 bytes in all; the sides are widened
    // before multiplying so that the product does not overflow an int. The key limit is the one
    // ReadFile applies, so a longer key would make a file that is refused on every start.
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.data.size() != std::size_t(pixels.width) * std::size_t(pixels.height) * 4 ||
        keyText.size() > kMaxKeyBytes) {
        error = "nothing to keep";
        return false;
    }
    LaunchFileHeader head{};
    std::memcpy(head.magic, kLaunchFileMagic, 4);
    head.version = kVersion;
    head.w = static_cast<std::uint32_t>(pixels.width);
    head.h = static_cast<std::uint32_t>(pixels.height);
    head.format = pixels.format;
    head.keyBytes = static_cast<std::uint32_t>(keyText.size());
    head.checksum = LaunchChecksum(keyText, pixels.data);
    // Whole or not at all: the old picture stays until the new one is complete.
    std::vector<std::uint8_t> bytes(sizeof head + keyText.size() + pixels.data.size());
    std::memcpy(bytes.data(), &head, sizeof head);
    std::memcpy(bytes.data() + sizeof head, keyText.data(), keyText.size());
    std::memcpy(bytes.data() + sizeof head + keyText.size(), pixels.data.data(),
                pixels.data.size());
    return storage::WriteFileAtomically(path, bytes, &error);
}

std::optional<LaunchPicture::Pixels> LaunchPicture::ReadFile(const std::filesystem::path& path,
                                                             const Key& key, std::string& why) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        why = "none kept yet";
        return std::nullopt;
    }
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    LaunchFileHeader head{};
    std::optional<Pixels> out;
    std::string keyText;
    const std::string wantedKey = LaunchKeyText(key);
    // The order matters: the sides and the key length are bounded before any memory is sized by
    // them, and the file's length is compared before the key is read. A 1280x720 picture with a 40
    // byte key must be 32 + 40 + 3686400 = 3686472 bytes long. Mismatched keys are sorted out
    // before the pixels are read, from the window's size to the renderer to the rest, so that
    // `why` names the first difference.
    if (std::fread(&head, sizeof head, 1, file) != 1) {
        why = "its file is shorter than its header";
    } else if (std::memcmp(head.magic, kLaunchFileMagic, 4) != 0) {
        why = "its file is not a launch picture";
    } else if (head.version != kVersion) {
        why = "it is of format " + std::to_string(head.version);
    } else if (head.w == 0 || head.h == 0 || head.w > kMaxSide || head.h > kMaxSide ||
               head.keyBytes > kMaxKeyBytes || SDL_BYTESPERPIXEL(head.format) != 4 ||
               SDL_ISPIXELFORMAT_INDEXED(head.format)) {
        why = "its file is damaged (a size or format no picture has)";
    } else if (ec || size != sizeof head + head.keyBytes + std::uintmax_t{head.w} * head.h * 4) {
        why = "its file is damaged (cut short or too long)";
    } else if (keyText.resize(head.keyBytes);
               head.keyBytes > 0 && std::fread(keyText.data(), head.keyBytes, 1, file) != 1) {
        why = "its file is damaged (cut short)";
    } else if (static_cast<int>(head.w) != key.width || static_cast<int>(head.h) != key.height) {
        why = "it was made for a window of " + std::to_string(head.w) + "x" +
              std::to_string(head.h) + " pixels, this one is " + std::to_string(key.width) + "x" +
              std::to_string(key.height);
    } else if (keyText.substr(0, keyText.find('\n')) != key.renderer) {
        why = "it was made with the " + keyText.substr(0, keyText.find('\n')) +
              " renderer, this start uses " + key.renderer;
    } else if (keyText != wantedKey) {
        why = "it was made for another language, content or build";
    } else {
        // The read position is now just past the key, where the pixels begin. `out` is filled only
        // once the checksum matches; until then a failure leaves it empty.
        Pixels p;
        p.width = static_cast<int>(head.w);
        p.height = static_cast<int>(head.h);
        p.format = head.format;
        p.data.resize(std::size_t{head.w} * head.h * 4);
        if (std::fread(p.data.data(), p.data.size(), 1, file) != 1)
            why = "its file is damaged (cut short)";
        else if (LaunchChecksum(keyText, p.data) != head.checksum)
            why = "its file is damaged";
        else
            out = std::move(p);
    }
    std::fclose(file);
    return out;
}

bool LaunchPicture::Show(SDL_Renderer* renderer, const Key& k) {
    // Stored even when nothing gets shown, because WriteKept builds the path and the file's key
    // from it.
    key = k;
    if (!On()) return false;
    std::string why;
    const std::filesystem::path path = PathFor(key.renderer);
    std::optional<Pixels> pixels = ReadFile(path, key, why);
    SDL_Texture* texture = nullptr;
    if (pixels) {
        texture = SDL_CreateTexture(renderer, pixels->format, SDL_TEXTUREACCESS_STATIC,
                                    pixels->width, pixels->height);
        if (!texture ||
            SDL_UpdateTexture(texture, nullptr, pixels->data.data(), pixels->width * 4) != 0) {
            why = std::string("no texture for it (") + SDL_GetError() + ")";
        }
    }
    // Pixels together with a reason mean that the file was good but the texture failed; that
    // counts as a miss too, and the first frame is then kept afresh.
    if (!pixels || !why.empty()) {
        if (texture) SDL_DestroyTexture(texture);
        engine::Log("Launch picture not shown: " + why);
        wanted = true;
        return false;
    }
    // Opaque and at its own size: one plain copy. In software nothing is blended; a GL driver
    // blends it as it does every picture, the same pixels, so the start compiles no drawing
    // state of its own for it (each costs tens of milliseconds in a software GL driver).
    SDL_RendererInfo drawer{};
    const bool software =
        SDL_GetRendererInfo(renderer, &drawer) == 0 && (drawer.flags & SDL_RENDERER_SOFTWARE);
    SDL_SetTextureBlendMode(texture, software ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderSetViewport(renderer, nullptr);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    // Shown at once rather than at the next refresh: the start goes on meanwhile, and the
    // game's first frame replaces it with the same picture.
    SDL_RendererInfo info{};
    const bool vsync =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    if (vsync) SDL_RenderSetVSync(renderer, 0);
    SDL_RenderPresent(renderer);
    if (vsync) SDL_RenderSetVSync(renderer, 1);
    SDL_DestroyTexture(texture);
    shownAt = std::chrono::steady_clock::now();
    return true;
}

void LaunchPicture::KeepFrame(SDL_Renderer* renderer) {
    if (!wanted || kept) return;
    // Cleared before anything below can fail, so a failed read is not tried again on every later
    // frame.
    wanted = false;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return;
    Pixels p;
    p.width = w;
    p.height = h;
    p.format = SDL_PIXELFORMAT_ARGB8888;
    p.data.resize(std::size_t(w) * std::size_t(h) * 4);
    // The whole output, letterbox and all; the frame's own viewport is put back after.
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer, &viewport);
    SDL_RenderSetViewport(renderer, nullptr);
    const int rc = SDL_RenderReadPixels(renderer, nullptr, p.format, p.data.data(), w * 4);
    SDL_RenderSetViewport(renderer, &viewport);
    if (rc != 0) {
        engine::Log(std::string("Launch picture not kept: ") + SDL_GetError());
        return;
    }
    key.width = w;
    key.height = h;
    kept = std::move(p);
}

void LaunchPicture::WriteKept() {
    // One write at a time: while an earlier result has not been collected by WaitForWrite, the
    // kept frame simply stays where it is.
    if (!kept || writing.valid()) return;
    // The worker owns its path, key and pixels and so uses nothing of this object while it runs.
    // Moving out of `kept` leaves it holding an emptied picture, hence the reset afterwards.
    writing = engine::RunAside([path = PathFor(key.renderer), k = key, p = std::move(*kept)] {
        std::string error;
        if (WriteFile(path, k, p, error)) return true;
        engine::Log("Launch picture not kept: " + error);
        return false;
    });
    kept.reset();
}

bool LaunchPicture::WaitForWrite() {
    // get() uses up the future: a second call returns false even after a successful write, and
    // WriteKept can start another.
    return writing.valid() && writing.get();
}

}  // namespace render
