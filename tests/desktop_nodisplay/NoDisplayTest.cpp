#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "host/platform/sdl/DesktopWindow.h"
#include "tests/storage/TempFolder.h"
#include "tests/support/GameProgram.h"

// A program of its own: the video subsystem must not already be up on a real display.
TEST(NoDisplay, OpeningTheWindowSaysSoInsteadOfShowingNothing) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    std::string error;
    std::unique_ptr<platform::DesktopWindow> window = platform::DesktopWindow::Open({}, error);
    EXPECT_EQ(window, nullptr);
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
}

namespace {

struct WindowlessStart {
    const char* name;
    std::vector<std::string> display;  // what the environment names of a display
    bool nothingWritten;               // not even the data folder's lock or the log
    const char* program = "leafhop";
};

void PrintTo(const WindowlessStart& c, std::ostream* out) {
    *out << c.name;
}

class WindowlessStartTest : public testing::TestWithParam<WindowlessStart> {};

// A player's start (no --headless) that gets no window tells why in one line and stops; it
// neither plays on unseen nor touches the save in the player's folders (all scratch here).
TEST_P(WindowlessStartTest, SaysSoInOneLineAndLeavesTheSaveAlone) {
    testing_support::TempFolder home;
    std::vector<std::string> environment{
        "PATH=/usr/bin:/bin",
        "HOME=" + home.path().string(),
        "XDG_DATA_HOME=" + (home / "data").string(),
        "XDG_STATE_HOME=" + (home / "state").string(),
        "XDG_CACHE_HOME=" + (home / "cache").string(),
        "XDG_CONFIG_HOME=" + (home / "config").string(),
    };
    for (const char* sanitizer : {"ASAN_OPTIONS", "UBSAN_OPTIONS"})
        if (const char* value = std::getenv(sanitizer))
            environment.push_back(std::string(sanitizer) + "=" + value);
    // Under LeakSanitizer: SDL keeps its D-Bus connection for the process's life once it has
    // looked for a display, which is not a leak of ours (as in the window tests).
    testing_support::TempFolder out;
    std::ofstream(out / "lsan.supp") << "leak:libdbus-1.so\n";
    const char* lsan = std::getenv("LSAN_OPTIONS");
    environment.push_back("LSAN_OPTIONS=" + (lsan != nullptr ? std::string(lsan) + ":" : "") +
                          "print_suppressions=0:suppressions=" + (out / "lsan.supp").string());
    for (const std::string& d : GetParam().display) environment.push_back(d);
    const testsupport::ProgramResult run =
        testsupport::RunGame({}, environment, out / "out.txt", GetParam().program);

    EXPECT_EQ(run.code, 1) << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    EXPECT_NE(run.output.find("cannot open a window"), std::string::npos) << run.output;
    const std::vector<std::string> written = testsupport::FilesBelow(home.path());
    if (GetParam().nothingWritten) {
        EXPECT_TRUE(written.empty()) << written.front();
    }
    for (const std::string& file : written) {
        const std::string name = std::filesystem::path(file).filename().string();
        EXPECT_TRUE(name.rfind("data.fr", 0) != 0 && name != "playerData" &&
                    name != "settings.json")
            << file;
    }
}

INSTANTIATE_TEST_SUITE_P(
    NoDisplay, WindowlessStartTest,
    testing::Values(WindowlessStart{"NoneNamed", {}, true},
                    // Nobody answers there: known only once the folders are taken.
                    WindowlessStart{"OneThatDoesNotAnswer", {"DISPLAY=:4711"}, false},
                    // The build without the desktop backend, started as a window would be.
                    WindowlessStart{
                        "NoWindowInTheBuild", {"DISPLAY=:0"}, true, "leafhop-headless"}),
    [](const testing::TestParamInfo<WindowlessStart>& info) { return info.param.name; });

}  // namespace
