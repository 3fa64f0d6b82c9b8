#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <vector>

struct SDL_Renderer;

namespace render {

// The picture of a start's first frame, kept so that a later start shows it as the window's
// very first frame (one opaque copy and a present) while the game is still setting up; the game
// then draws the same picture again from its first frame on. It is kept for everything that
// changes that frame: the window's size in pixels, the renderer, and what the game says it
// depends on (its language, content and build). A picture made for another key, or a missing or
// damaged file, is not shown (with a log line) and the start goes on as without one, keeping its
// own first frame instead. One file a renderer, replaced whole (written under a temporary name
// and renamed).
class LaunchPicture {
  public:
    static constexpr std::uint32_t kVersion = 1;
    // Larger than any window: a file claiming more is damaged.
    static constexpr std::uint32_t kMaxSide = 16384;
    static constexpr std::uint32_t kMaxKeyBytes = 4096;

    struct Key {
        int width = 0;  // output pixels
        int height = 0;
        std::string renderer;  // SDL's name for it
        std::string game;      // language, content, build
    };
    struct Pixels {
        int width = 0;
        int height = 0;
        std::uint32_t format = 0;  // an SDL pixel format of 4 bytes a pixel
        std::vector<std::uint8_t> data;
    };

    // Off until a folder is given.
    LaunchPicture() = default;
    ~LaunchPicture();
    LaunchPicture(const LaunchPicture&) = delete;
    LaunchPicture& operator=(const LaunchPicture&) = delete;

    void SetFolder(std::filesystem::path folder);
    bool On() const { return !folder.empty(); }
    // The one file of a renderer.
    std::filesystem::path PathFor(const std::string& renderer) const;

    // Shows the picture kept for `key` as the window's first frame. False, with a log line,
    // when there is none for it; the start's own first frame is then kept (KeepFrame).
    bool Show(SDL_Renderer* renderer, const Key& key);
    bool Shown() const { return shownAt.has_value(); }
    std::optional<std::chrono::steady_clock::time_point> ShownAt() const { return shownAt; }
    // True when the first frame is to be read back for a later start.
    bool WantsFrame() const { return wanted; }
    // Reads the whole output as drawn so far (before its present: a swap leaves the back
    // buffer undefined). Once.
    void KeepFrame(SDL_Renderer* renderer);
    // Writes the kept frame on a worker; the destructor waits for it.
    void WriteKept();
    // Waits for a write started by WriteKept; true when it was written.
    bool WaitForWrite();

    // The file itself, apart from any window (for the tests and the writer).
    static bool WriteFile(const std::filesystem::path& path, const Key& key, const Pixels& pixels,
                          std::string& error);
    // The pixels kept in `path` for `key`; none, with the reason, for a missing, damaged or
    // other key's file.
    static std::optional<Pixels> ReadFile(const std::filesystem::path& path, const Key& key,
                                          std::string& why);

  private:
    std::filesystem::path folder;
    Key key;
    bool wanted = false;
    std::optional<Pixels> kept;
    std::future<bool> writing;
    std::optional<std::chrono::steady_clock::time_point> shownAt;
};

}  // namespace render
