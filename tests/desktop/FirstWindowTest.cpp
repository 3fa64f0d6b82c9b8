// The game's program as a player starts it from the desktop, on a laptop's small screen: where
// its first window goes, what it tells the desktop of itself, what it remembers, and what a
// start that cannot go on shows.
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/render/WindowPlacement.h"
#include "host/storage/FolderLock.h"
#include "tests/desktop/VirtualDisplay.h"
#include "tests/storage/TempFolder.h"
#include "tests/support/GameProgram.h"

// Last: Xlib's macros (None, Bool, Status...) would rewrite what the headers above declare.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

namespace fs = std::filesystem;
using render::WindowRect;
using namespace std::chrono_literals;

constexpr int kScreenWidth = 1366;
constexpr int kScreenHeight = 768;
constexpr int kRunShownAfterMs = 4000;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The value of `key=` in the desktop entry the package installs.
std::string DesktopEntry(const std::string& key) {
    std::istringstream in(ReadAll(
        (fs::path(LEAFHOP_TEST_DATA) / "../../../packaging/leafhop.desktop").lexically_normal()));
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    return {};
}

class FirstWindowTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string reason;
        server_ = desktoptest::XServer::Start(kScreenWidth, kScreenHeight, reason);
        ASSERT_NE(server_, nullptr) << reason;
        x_ = XOpenDisplay(server_->display.c_str());
        ASSERT_NE(x_, nullptr);
        // SDL may make its window again while it sets up (for the renderer, for fullscreen):
        // asking after one that is gone is no fault, the next look finds the new one.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        std::ofstream(out_ / "lsan.supp") << "leak:libdbus-1.so\n";
    }
    void TearDown() override {
        if (game_ > 0) {
            kill(game_, SIGKILL);
            waitpid(game_, nullptr, 0);
        }
        if (x_) XCloseDisplay(x_);
    }

    fs::path Config() const { return home_ / "config" / "leafhop" / "settings.json"; }
    fs::path Data() const { return home_ / "data" / "leafhop"; }

    // The player's folders all in scratch, and the virtual screen.
    std::vector<std::string> Environment() const {
        std::vector<std::string> env{
            "PATH=/usr/bin:/bin",
            "HOME=" + home_.path().string(),
            "XDG_DATA_HOME=" + (home_ / "data").string(),
            "XDG_STATE_HOME=" + (home_ / "state").string(),
            "XDG_CACHE_HOME=" + (home_ / "cache").string(),
            "XDG_CONFIG_HOME=" + (home_ / "config").string(),
            "DISPLAY=" + server_->display,
            // SDL's own software renderer, presenting in software too: the same pixels
            // everywhere, and no GL driver (whose compiled code the leak check cannot name).
            "SDL_RENDER_DRIVER=software",
            "SDL_FRAMEBUFFER_ACCELERATION=0",
        };
        for (const char* sanitizer : {"ASAN_OPTIONS", "UBSAN_OPTIONS"})
            if (const char* value = std::getenv(sanitizer))
                env.push_back(std::string(sanitizer) + "=" + value);
        const char* lsan = std::getenv("LSAN_OPTIONS");
        env.push_back("LSAN_OPTIONS=" + (lsan != nullptr ? std::string(lsan) + ":" : "") +
                      "print_suppressions=0:suppressions=" + (out_ / "lsan.supp").string());
        return env;
    }

    void StartGame(const std::vector<std::string>& env, std::vector<std::string> args = {}) {
        args.insert(args.end(), {"--mute", "--ads", "off", "--analytics", "off"});
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, (out_ / "out.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const std::string program = testsupport::GameProgram().string();
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        ASSERT_EQ(posix_spawn(&game_, program.c_str(), &actions, nullptr, argv.data(), envp.data()),
                  0);
        posix_spawn_file_actions_destroy(&actions);
    }

    std::string Output() const { return ReadAll(out_ / "out.txt"); }

    // The exit code once the game has stopped by itself; -1 when it is still going after `wait`.
    int ExitCode(std::chrono::seconds wait = 60s) {
        const auto until = std::chrono::steady_clock::now() + wait;
        int status = 0;
        while (std::chrono::steady_clock::now() < until) {
            if (waitpid(game_, &status, WNOHANG) == game_) {
                game_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(50ms);
        }
        return -1;
    }

    // Asks the game to close, as the desktop does at log-out.
    int Close() {
        kill(game_, SIGTERM);
        return ExitCode();
    }

    // The top-level window called "Leafhop" once it has been mapped; 0 when none shows.
    Window WaitForWindow(std::chrono::seconds wait = 60s) {
        const auto until = std::chrono::steady_clock::now() + wait;
        while (std::chrono::steady_clock::now() < until) {
            Window root = 0, parent = 0, *children = nullptr;
            unsigned count = 0;
            Window found = 0;
            if (XQueryTree(x_, DefaultRootWindow(x_), &root, &parent, &children, &count)) {
                for (unsigned i = 0; i < count && !found; ++i) {
                    char* name = nullptr;
                    XWindowAttributes a{};
                    if (XFetchName(x_, children[i], &name) && name &&
                        std::string(name) == "Leafhop" &&
                        XGetWindowAttributes(x_, children[i], &a) && a.map_state == IsViewable)
                        found = children[i];
                    if (name) XFree(name);
                }
                if (children) XFree(children);
            }
            if (found) return found;
            std::this_thread::sleep_for(100ms);
        }
        return 0;
    }

    WindowRect Geometry(Window w) {
        XWindowAttributes a{};
        XGetWindowAttributes(x_, w, &a);
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(x_, w, DefaultRootWindow(x_), 0, 0, &x, &y, &child);
        return {x, y, a.width, a.height};
    }

    // What xprop, the desktop's own tool, reads of the window.
    std::string Xprop(Window w, const std::string& properties) {
        const std::string command = "xprop -display " + server_->display + " -id " +
                                    std::to_string(w) + " " + properties + " 2>&1";
        std::string text;
        if (FILE* p = popen(command.c_str(), "r")) {
            char buffer[4096];
            std::size_t n = 0;
            while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) text.append(buffer, n);
            pclose(p);
        }
        return text;
    }

    // The whole screen as a player sees it.
    SDL_Surface* Screen() {
        XImage* image = XGetImage(x_, DefaultRootWindow(x_), 0, 0, kScreenWidth, kScreenHeight,
                                  AllPlanes, ZPixmap);
        if (!image) return nullptr;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32,
                                                        SDL_PIXELFORMAT_XRGB8888);
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
                    static_cast<Uint32>(XGetPixel(image, x, y)) & 0xffffffu;
        XDestroyImage(image);
        return s;
    }

    // Colours in one row of the window as the screen shows it: one for a window that drew
    // nothing yet, none for a row off the screen.
    static int ColoursInRow(SDL_Surface* s, const WindowRect& r, int row) {
        std::vector<Uint32> seen;
        if (r.y + row < 0 || r.y + row >= s->h) return 0;  // off the screen: not seen at all
        for (int x = std::max(0, r.x); x < std::min(s->w, r.x + r.width); ++x) {
            const Uint32 c = static_cast<Uint32*>(s->pixels)[(r.y + row) * s->pitch / 4 + x];
            if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
        }
        return static_cast<int>(seen.size());
    }

    std::optional<nlohmann::json> RememberedWindow() const {
        const nlohmann::json j = nlohmann::json::parse(ReadAll(Config()), nullptr, false);
        if (j.is_discarded() || !j.contains("window")) return std::nullopt;
        return j["window"];
    }

    testing_support::TempFolder home_;
    testing_support::TempFolder out_;
    std::unique_ptr<desktoptest::XServer> server_;
    Display* x_ = nullptr;
    pid_t game_ = -1;
};

TEST_F(FirstWindowTest, OnASmallScreenTheWholePlayAreaShowsAndTheWindowNamesItself) {
    StartGame(Environment());
    const Window w = WaitForWindow();
    ASSERT_NE(w, 0u) << Output();
    const WindowRect r = Geometry(w);
    // Below the title bar's room, inside the screen, still 9:16, as tall as the screen allows.
    EXPECT_GE(r.x, 0);
    EXPECT_GE(r.y, render::kTitleBarAllowance);
    EXPECT_LE(r.x + r.width, kScreenWidth);
    EXPECT_LE(r.y + r.height, kScreenHeight);
    EXPECT_NEAR(r.height * 9.0 / 16.0, r.width, 1.0);
    EXPECT_GE(r.height, kScreenHeight - render::kTitleBarAllowance - 1);

    // The class the desktop entry names, so the desktop shows the entry's icon and name.
    const std::string wmClass = DesktopEntry("StartupWMClass");
    EXPECT_EQ(wmClass, "org.leafhop.leafhop");
    EXPECT_EQ(Xprop(w, "WM_CLASS"),
              "WM_CLASS(STRING) = \"" + wmClass + "\", \"" + wmClass + "\"\n");
    EXPECT_NE(Xprop(w, "_NET_WM_ICON").find("Icon (128 x 128)"), std::string::npos);

    // The run's top strip (stars, score, pause button) is drawn, not cut off.
    SDL_Surface* shot = nullptr;
    for (int tries = 0; tries < 200; ++tries) {
        if (shot) SDL_FreeSurface(shot);
        shot = Screen();
        ASSERT_NE(shot, nullptr);
        if (ColoursInRow(shot, r, 30) > 4) break;
        std::this_thread::sleep_for(100ms);
    }
    // A fresh install opens through the leaves into the first run: the picture is of the run.
    std::this_thread::sleep_for(std::chrono::milliseconds(kRunShownAfterMs));
    SDL_FreeSurface(shot);
    shot = Screen();
    ASSERT_NE(shot, nullptr);
    IMG_SavePNG(shot, (fs::path(LEAFHOP_BINARY_DIR) / "first_window_1366x768.png").c_str());
    // Along the top edge: the stars, and the pause button at the right.
    EXPECT_GT(ColoursInRow(shot, r, 30), 4);
    SDL_FreeSurface(shot);

    ASSERT_EQ(Close(), 0) << Output();
    const std::optional<nlohmann::json> kept = RememberedWindow();
    ASSERT_TRUE(kept.has_value()) << ReadAll(Config());
    EXPECT_EQ(*kept, (nlohmann::json{{"x", r.x},
                                     {"y", r.y},
                                     {"width", r.width},
                                     {"height", r.height},
                                     {"fullscreen", false}}));
}

struct Remembered {
    const char* name;
    WindowRect last;
    bool fullscreen;
    WindowRect expected;  // where the window opens this time
};

void PrintTo(const Remembered& c, std::ostream* out) {
    *out << c.name;
}

class RememberedWindowTest : public FirstWindowTest,
                             public testing::WithParamInterface<Remembered> {};

TEST_P(RememberedWindowTest, OpensWhereItWasLeftWhenThatIsOnTheScreen) {
    const Remembered& c = GetParam();
    fs::create_directories(Config().parent_path());
    const nlohmann::json last = {{"x", c.last.x},
                                 {"y", c.last.y},
                                 {"width", c.last.width},
                                 {"height", c.last.height},
                                 {"fullscreen", c.fullscreen}};
    std::ofstream(Config()) << nlohmann::json{{"language", "de"}, {"window", last}}.dump();
    StartGame(Environment());
    const Window w = WaitForWindow();
    ASSERT_NE(w, 0u) << Output();
    WindowRect r{};
    for (int tries = 0; tries < 100 && !(r == c.expected); ++tries) {
        std::this_thread::sleep_for(50ms);
        r = Geometry(WaitForWindow());
    }
    EXPECT_EQ(r, c.expected) << r.x << "," << r.y << " " << r.width << "x" << r.height;
    ASSERT_EQ(Close(), 0) << Output();
    const nlohmann::json settings = nlohmann::json::parse(ReadAll(Config()), nullptr, false);
    EXPECT_EQ(settings.value("language", ""), "de") << "the rest of the file stays";
    const std::optional<nlohmann::json> kept = RememberedWindow();
    ASSERT_TRUE(kept.has_value());
    // Without a window manager here fullscreen changes nothing on the screen: the game's own
    // state, kept at the end, tells that it opened fullscreen.
    EXPECT_EQ((*kept)["fullscreen"], c.fullscreen);
    if (c.fullscreen) {
        EXPECT_EQ(*kept, last) << "the place out of fullscreen is kept for the next start";
    }
}

INSTANTIATE_TEST_SUITE_P(
    SmallScreen, RememberedWindowTest,
    testing::Values(Remembered{"OnTheScreen", {200, 40, 360, 640}, false, {200, 40, 360, 640}},
                    // A monitor since unplugged: centred on this one.
                    Remembered{"OffEveryDisplay", {3000, 40, 360, 640}, false, {503, 80, 360, 640}},
                    // Left on a bigger screen: shrunk to fit this one.
                    Remembered{
                        "TooTallForThisScreen", {100, 0, 540, 960}, false, {100, 32, 414, 736}},
                    Remembered{"Fullscreen", {200, 40, 360, 640}, true, {200, 40, 360, 640}}),
    [](const testing::TestParamInfo<Remembered>& info) { return info.param.name; });

// Started from the desktop's menu there is no console: the reason shows in a box, which the
// player closes, and the start ends with 1.
TEST_F(FirstWindowTest, AStartThatCannotGoOnSaysWhyInABox) {
    std::string error;
    std::optional<storage::FolderLock> held = storage::FolderLock::Take(Data(), error);
    ASSERT_TRUE(held.has_value()) << error;
    StartGame(Environment());
    const Window box = WaitForWindow();
    ASSERT_NE(box, 0u) << Output();
    EXPECT_EQ(ExitCode(1s), -1) << "waits for the player to read it";
    EXPECT_NE(Output().find("in use by another Leafhop"), std::string::npos) << Output();

    Atom protocols = XInternAtom(x_, "WM_PROTOCOLS", False);
    Atom close = XInternAtom(x_, "WM_DELETE_WINDOW", False);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = box;
    e.xclient.message_type = protocols;
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(close);
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(x_, box, False, NoEventMask, &e);
    XFlush(x_);
    EXPECT_EQ(ExitCode(), 1) << Output();

    // The tests that start the game where nobody closes a box turn it off.
    std::vector<std::string> env = Environment();
    env.push_back("LEAFHOP_NO_MESSAGE_BOX=1");
    StartGame(env);
    EXPECT_EQ(ExitCode(), 1) << Output();
}

}  // namespace

// A kept run watched in the window: the run is drawn with the Replay badge and the controls
// along its foot, and closing the window leaves.
TEST_F(FirstWindowTest, AKeptRunIsWatchedWithItsBadgeAndControls) {
    const fs::path data = home_ / "scratch";
    StartGame(Environment(), {"--autoplay", "--runs", "1", "--data-dir", data.string()});
    ASSERT_EQ(ExitCode(), 0) << Output();
    const fs::path kept = data / "replays" / "best.replay";
    ASSERT_TRUE(fs::exists(kept)) << Output();

    StartGame(Environment(), {"--replay", kept.string()});
    const Window w = WaitForWindow();
    ASSERT_NE(w, 0u) << Output();
    const WindowRect r = Geometry(w);
    std::this_thread::sleep_for(2s);
    SDL_Surface* shot = Screen();
    ASSERT_NE(shot, nullptr);
    IMG_SavePNG(shot, (fs::path(LEAFHOP_BINARY_DIR) / "watched_replay_1366x768.png").c_str());
    auto count = [&](int top, int bottom, Uint32 near) {
        int n = 0;
        for (int y = r.y + top; y < r.y + bottom; ++y)
            for (int x = r.x; x < r.x + r.width; ++x) {
                const Uint32 p = static_cast<Uint32*>(shot->pixels)[y * shot->pitch / 4 + x];
                const int dr = int((p >> 16) & 0xff) - int((near >> 16) & 0xff);
                const int dg = int((p >> 8) & 0xff) - int((near >> 8) & 0xff);
                const int db = int(p & 0xff) - int(near & 0xff);
                if (dr * dr + dg * dg + db * db < 300) ++n;
            }
        return n;
    };
    // The badge's red and the controls' dark strip along the foot.
    EXPECT_GT(count(r.height * 3 / 4, r.height, 0xb3261e), 200);
    EXPECT_GT(count(r.height - r.height / 20, r.height, 0x1d3b2a), r.width * 4);
    SDL_FreeSurface(shot);
    ASSERT_EQ(Close(), 0) << Output();
    EXPECT_NE(Output().find("watched "), std::string::npos) << Output();
}
