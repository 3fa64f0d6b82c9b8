#include "ui/TakeScreenshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <vector>

#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/platform/DeveloperAids.h"
#include "host/render/RasterImage.h"

namespace ui {

namespace {

// Past this many screenshots in one second something else is wrong with the folder.
constexpr int kMaxCopies = 1000;

// Writes all of `bytes` to a file made for it; an existing file of that name is left alone
// (EEXIST in `err`), so two games writing at once never take the same name.
bool WriteNew(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes, int& err) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        err = errno;
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    err = done == bytes.size() ? 0 : errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && done == bytes.size()) return true;
    // Half a picture is no screenshot.
    ::unlink(file.c_str());
    if (err == 0) err = EIO;
    return false;
}

}  // namespace

std::string TakeScreenshot::FileName(std::int64_t epochSeconds, int copy) {
    const auto t = static_cast<std::time_t>(epochSeconds);
    std::tm local{};
    char stamp[32] = "0";
    if (::localtime_r(&t, &local) != nullptr)
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return "Screenshot" + std::string(stamp) + (copy > 1 ? "-" + std::to_string(copy) : "") +
           ".png";
}

void TakeScreenshot::Frame() {
    if (engine().input().KeyDown(engine::Key::T)) StartSequence(Capture());
}

engine::Sequence TakeScreenshot::Capture() {
    // This frame's play area is drawn at the reference size, then read back once drawn.
    platform::DrawNextFrameAt(kWidth, kHeight);
    co_await engine::EndOfFrame();
    render::Image image;
    if (!platform::CaptureFrame(image)) {
        engine::LogError("screenshot not taken: there is no screen to read");
        co_return;
    }
    const std::filesystem::path& configured = platform::Developer().screenshotFolder;
    const std::filesystem::path folder =
        configured.empty() ? platform::PicturesFolder() : configured;
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
        engine::LogError("screenshot not saved: no folder " + folder.string());
        co_return;
    }
    const std::int64_t now = clock ? clock()
                                   : std::chrono::duration_cast<std::chrono::seconds>(
                                         std::chrono::system_clock::now().time_since_epoch())
                                         .count();
    const std::vector<std::uint8_t> png = render::EncodePng(image);
    std::filesystem::path file;
    int err = EEXIST;
    for (int copy = 1; copy <= kMaxCopies && err == EEXIST; ++copy) {
        file = folder / FileName(now, copy);
        if (WriteNew(file, png, err)) break;
    }
    if (err != 0) {
        engine::LogError("screenshot not saved: " + file.string() + " cannot be written (" +
                         std::strerror(err) + ")");
        co_return;
    }
    ++number_;
    lastFile_ = file;
    engine::Log("screenshot saved: " + file.string());
}

}  // namespace ui
