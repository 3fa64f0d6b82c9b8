/*
 * Holds process-wide developer settings and screen-capture hooks, and answers questions about the
 * pictures folder and memory use. Capture is indirect: InstallScreenCapture stores two callbacks,
 * and the drawing and capture calls forward to them, doing nothing or reporting failure while none
 * is installed. The shared state has no lock.
 */
#include "host/platform/DeveloperAids.h"

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>

namespace platform {

namespace {

ScreenCaptureHooks& CaptureHooks() {
    static ScreenCaptureHooks hooks;
    return hooks;
}

// "$HOME/Pictures" in user-dirs.dirs form, with $HOME put in.
std::filesystem::path ExpandHome(std::string value, const std::string& home) {
    // The length test keeps a lone quote from counting as a pair, which would make size - 2 wrap
    // around.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    // With home "/home/u", "$HOME/Pictures" becomes "/home/u/Pictures"; 5 is the length of
    // "$HOME".
    if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
    return value;
}

}  // namespace

DeveloperSettings& Developer() {
    static DeveloperSettings settings;
    return settings;
}

std::filesystem::path PicturesFolder() {
    const char* home = std::getenv("HOME");
    const std::string homeDir = home != nullptr ? home : "";
    if (const char* env = std::getenv("XDG_PICTURES_DIR"); env != nullptr && *env != '\0')
        return ExpandHome(env, homeDir);
    if (homeDir.empty()) return {};
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::filesystem::path dirs =
        (config != nullptr && *config != '\0' ? std::filesystem::path(config)
                                              : std::filesystem::path(homeDir) / ".config") /
        "user-dirs.dirs";
    std::ifstream in(dirs);
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=";
    // The key must start the line, so commented-out entries are passed over, and the first match
    // wins. A file that cannot be opened yields no lines and leads to the fallback below.
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return ExpandHome(line.substr(key.size()), homeDir);
    return std::filesystem::path(homeDir) / "Pictures";
}

void InstallScreenCapture(ScreenCaptureHooks hooks) {
    CaptureHooks() = std::move(hooks);
}

void DrawNextFrameAt(int width, int height) {
    if (CaptureHooks().drawNextFrameAt) CaptureHooks().drawNextFrameAt(width, height);
}

bool CaptureFrame(render::Image& out) {
    // Calling an empty std::function throws, hence the test first.
    return CaptureHooks().capture && CaptureHooks().capture(out);
}

std::int64_t ResidentBytes() {
    // Read into a buffer on the stack: the overlay asks every frame.
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char buffer[128];
    // One byte is held back for the terminator that strtoll needs.
    const ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    if (n <= 0) return 0;
    buffer[n] = '\0';
    char* end = nullptr;
    std::strtoll(buffer, &end, 10);  // total size; resident comes second
    // The figures are in pages: 1200 resident pages of 4096 bytes give 4915200.
    const long long pages = std::strtoll(end, nullptr, 10);
    return static_cast<std::int64_t>(pages) * ::sysconf(_SC_PAGESIZE);
}

std::int64_t HeapBytes() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 info = ::mallinfo2();
    // Large blocks that malloc maps separately are counted in hblkhd and not in uordblks, so both
    // are added.
    return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
#else
    return 0;
#endif
}

}  // namespace platform
