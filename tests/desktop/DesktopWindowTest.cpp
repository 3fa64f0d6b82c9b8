/*
 * Tests the desktop window layer: drawing, text, input, resizing, pacing, fullscreen and interface
 * elements. Each test builds a small scene in its own engine, queues SDL events and calls the
 * window's step, which handles the events and normally runs and draws one frame. Results are read
 * from captured pixels or from the engine's input, time and screen size. The drawer is built on
 * the window's renderer, so it is always dropped before the window.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "content/DemoScene.h"
#include "host/engine/Engine.h"
#include "host/render/RasterImage.h"
#include "host/render/LabelView.h"
#include "host/render/SceneDrawer.h"
#include "host/render/SpriteLibrary.h"
#include "host/render/SpriteView.h"
#include "host/platform/sdl/DesktopWindow.h"
#include "host/render/sdl/SdlRenderer.h"
#include "host/text/sdl/SdlTextRenderer.h"
#include "host/uikit/Button.h"
#include "host/uikit/Canvas.h"
#include "host/uikit/Image.h"
#include "host/uikit/Label.h"
#include "host/uikit/RectTransform.h"
#include "host/uikit/TextMeasure.h"
#include "tests/desktop/VirtualDisplay.h"
#include "tests/support/LogLines.h"

namespace {

using engine::SceneObject;

// Written as 0xRRGGBB without alpha, the form that Near expects for its second argument.
constexpr std::uint32_t kLight = 0x9bd36a;  // tile fills, from the SVG files
constexpr std::uint32_t kDark = 0x6fae4a;
// Given to the drawer as its clear colour, so it shows wherever nothing is drawn.
constexpr std::uint32_t kClear = 0x1d3b2a;

// Within `tolerance` per channel of 0xRRGGBB (the pixel is 0xRRGGBBAA).
bool Near(std::uint32_t pixel, std::uint32_t rgb, int tolerance = 6) {
    for (int shift : {24, 16, 8}) {
        const int a = static_cast<int>((pixel >> shift) & 0xff);
        // The expected colour has no alpha byte, so its channels sit 8 bits lower. For red,
        // 0x9bd36aff shifted by 24 and 0x9bd36a shifted by 16 both give 0x9b. The pixel's alpha is
        // never compared.
        const int b = static_cast<int>((rgb >> (shift - 8)) & 0xff);
        // A difference equal to the tolerance still passes: with 6, a channel may be off by 6 but
        // not by 7.
        if (std::abs(a - b) > tolerance) return false;
    }
    return true;
}

class DesktopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string reason;
        ASSERT_TRUE(desktoptest::EnsureVirtualDisplay(reason)) << reason;
        // The sprite library is shared by the whole process, so the root is set again for each
        // test.
        render::Sprites().SetArtRoot(LEAFHOP_CONTENT_DIR "/art");
        platform::WindowSettings settings;
        settings.softwareRenderer = true;  // the same pixels on every machine
        settings.vsync = false;
        std::string error;
        window = platform::DesktopWindow::Open(settings, error);
        ASSERT_TRUE(window) << error;
        // Asks for no frame rate here; the tests about pacing ask for 50 themselves.
        e.time().targetFrameRate = 0;
        drawer = std::make_unique<render::SceneDrawer>(e, window->Renderer());
        drawer->clearColor = render::Color::Hex(kClear);
        SceneObject& cam = e.CreateObject("Main Camera");
        cam.localPosition = {0, 0, -10};
        // The size is half the visible height: 24 units over 960 pixels make 40 pixels a unit, and
        // the 540 pixels across show 13.5 units.
        cam.AddComponent<engine::Camera>().size = 12;  // 40 pixels per unit in a 960 px window
    }

    void TearDown() override {
        // The drawer was built on the window's renderer and must not outlive it.
        drawer.reset();
        window.reset();
    }

    // Nine tiles in a chequered block around the origin, 4 units or 160 pixels apart. An even x +
    // y is light, so the middle and the four corners are light; a sum of -1 leaves a remainder of
    // -1, which is not 0 and so is dark.
    void TileBlock() {
        for (int y = -1; y <= 1; ++y) {
            for (int x = -1; x <= 1; ++x) {
                SceneObject& tile = e.CreateObject("Tile");
                tile.localPosition = {4.f * static_cast<float>(x), 4.f * static_cast<float>(y), 0};
                tile.AddComponent<render::SpriteView>((x + y) % 2 == 0 ? "tile_grass_light"
                                                                       : "tile_grass_dark");
            }
        }
    }

    // Returns the component itself, so that a test can change its text or colour between steps.
    render::LabelView& Label(const char* text, engine::Vec3 at) {
        SceneObject& o = e.CreateObject("Label");
        o.localPosition = at;
        auto& label = o.AddComponent<render::LabelView>();
        label.text = text;
        label.fontSize = 1.5f;
        label.color = render::Color::Hex(0xffffff);
        // Above the tiles, which keep their default order.
        label.sortingOrder = 10;
        return label;
    }

    render::Image Shot() {
        render::Image image;
        // A function that returns a value cannot use ASSERT, so a failed capture is recorded and
        // the test goes on.
        EXPECT_TRUE(window->Renderer().Capture(image));
        return image;
    }

    // Pixel of a world point in the capture.
    static std::pair<int, int> PixelOf(float x, float y) {
        // The origin is in the middle, at (270, 480), and y is turned over. The point (0, 8) lands
        // on pixel (270, 160).
        return {static_cast<int>(270 + x * 40), static_cast<int>(480 - y * 40)};
    }

    void Push(const SDL_Event& event) {
        // SDL_PushEvent takes a pointer to a non-const event and stores its own copy, so a local
        // one is enough.
        SDL_Event copy = event;
        SDL_PushEvent(&copy);
    }

    void Mouse(Uint32 type, int x, int y) {
        SDL_Event ev{};
        ev.type = type;
        // Motion and button events use different members of the SDL_Event union, so the type
        // decides which one is filled in.
        if (type == SDL_MOUSEMOTION) {
            ev.motion.windowID = SDL_GetWindowID(window->Handle());
            ev.motion.x = x;
            ev.motion.y = y;
            // The left button counts as held during the motion, which makes it a drag.
            ev.motion.state = SDL_BUTTON_LMASK;
        } else {
            ev.button.windowID = SDL_GetWindowID(window->Handle());
            ev.button.button = SDL_BUTTON_LEFT;
            ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            ev.button.x = x;
            ev.button.y = y;
        }
        Push(ev);
    }

    void Key(Uint32 type, SDL_Scancode code) {
        SDL_Event ev{};
        ev.type = type;
        ev.key.windowID = SDL_GetWindowID(window->Handle());
        ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        ev.key.keysym.scancode = code;
        ev.key.keysym.sym = SDL_GetKeyFromScancode(code);
        Push(ev);
    }

    // Queues the notice alone; the real window is neither minimised nor restored by it.
    void WindowEvent(SDL_WindowEventID id) {
        SDL_Event ev{};
        ev.type = SDL_WINDOWEVENT;
        ev.window.windowID = SDL_GetWindowID(window->Handle());
        ev.window.event = static_cast<Uint8>(id);
        Push(ev);
    }

    // Declared before the window and the drawer, so it is destroyed after them.
    engine::Engine e;
    std::unique_ptr<platform::DesktopWindow> window;
    std::unique_ptr<render::SceneDrawer> drawer;
};

TEST_F(DesktopTest, WindowShowsTheTileBlockAndALabel) {
    TileBlock();
    Label("Score 12", {0, 8, 0});
    ASSERT_TRUE(window->Step(e));
    ASSERT_TRUE(window->Step(e));

    const render::Image image = Shot();
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);

    // Not blank: the picture holds many colours.
    std::set<std::uint32_t> colours;
    // Every seventh pixel in both directions, 78 by 138 samples, is enough to tell a picture from
    // a blank.
    for (int y = 0; y < image.height; y += 7) {
        for (int x = 0; x < image.width; x += 7) colours.insert(image.At(x, y));
    }
    // The background and the two tile fills would make just 3.
    EXPECT_GT(colours.size(), 8u);

    // Each tile's middle shows its grass; the corners of the window show the background.
    for (int y = -1; y <= 1; ++y) {
        for (int x = -1; x <= 1; ++x) {
            // For example, the tile at (1, 1) has its middle at world (4, 4), which is pixel (430,
            // 320).
            const auto [px, py] = PixelOf(4.f * static_cast<float>(x), 4.f * static_cast<float>(y));
            const std::uint32_t expected = (x + y) % 2 == 0 ? kLight : kDark;
            EXPECT_TRUE(Near(image.At(px, py), expected))
                << "tile " << x << "," << y << " shows " << std::hex << image.At(px, py);
        }
    }
    EXPECT_TRUE(Near(image.At(5, 5), kClear));
    EXPECT_TRUE(Near(image.At(534, 954), kClear));

    // The label: white pixels around its place, none far from it.
    int white = 0;
    const auto [lx, ly] = PixelOf(0, 8);
    // A box of 320 by 80 pixels around (270, 160), wide enough for the whole text.
    for (int y = ly - 40; y < ly + 40; ++y) {
        // Each match adds 1 to the count; the wider tolerance takes in letter edges that are
        // nearly white.
        for (int x = lx - 160; x < lx + 160; ++x) white += Near(image.At(x, y), 0xffffff, 20);
    }
    EXPECT_GT(white, 200);

    // The screenshot file holds the same picture.
    const auto path = std::filesystem::path(LEAFHOP_BINARY_DIR) / "desktop_tiles.png";
    ASSERT_TRUE(window->Renderer().SaveScreenshot(path.string()));
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // RGBA32 means the bytes R, G, B, A in memory on any byte order, so the pixel can be read byte
    // by byte below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    const auto [cx, cy] = PixelOf(0, 0);
    // Rows are pitch bytes apart, which may be more than four times the width, so the pitch is
    // used to find the row.
    const auto* px = static_cast<const std::uint8_t*>(rgba->pixels) + cy * rgba->pitch + cx * 4;
    EXPECT_TRUE(Near(
        (std::uint32_t{px[0]} << 24) | (std::uint32_t{px[1]} << 16) | (std::uint32_t{px[2]} << 8),
        kLight));
    SDL_FreeSurface(rgba);
}

TEST_F(DesktopTest, HeadlessPngDecodesAsTheSamePicture) {
    // Our own encoder, checked against SDL_image's decoder.
    render::Image image;
    // Makes room for 3 x 2 x 4 = 24 bytes; the copy below writes into that room and does not grow
    // it.
    image.Resize(3, 2);
    // The last two pixels have alpha 128 and 0. Their colours must come back unchanged, which they
    // would not if the encoder multiplied them by alpha.
    const std::uint8_t pixels[] = {255, 0,  0,  255, 0,  255, 0,  255, 0,  0,  255, 255,
                                   10,  20, 30, 255, 40, 50,  60, 128, 70, 80, 90,  0};
    std::copy(std::begin(pixels), std::end(pixels), image.rgba.begin());
    const auto path = std::filesystem::path(LEAFHOP_BINARY_DIR) / "encoded.png";
    ASSERT_TRUE(render::WritePng(image, path.string()));
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    ASSERT_EQ(rgba->w, 3);
    ASSERT_EQ(rgba->h, 2);
    for (int y = 0; y < 2; ++y) {
        // The decoded rows are found by their pitch, the expected ones are packed at 12 bytes
        // each.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int i = 0; i < 12; ++i) EXPECT_EQ(row[i], pixels[y * 12 + i]) << y << ":" << i;
    }
    SDL_FreeSurface(rgba);
}

TEST_F(DesktopTest, MissingSpriteIsAVisiblePlaceholderAndOneLogLine) {
    // Made before the first step, because that is when the sprite is looked for and the line is
    // written.
    engine::LogCapture log;
    SceneObject& o = e.CreateObject("Ghost");
    o.AddComponent<render::SpriteView>("no_such_art");
    window->Step(e);
    // The second frame needs the same sprite again and must not log again.
    window->Step(e);
    EXPECT_EQ(testsupport::LinesWith(log, "no_such_art.svg"), 1);
    const render::Image image = Shot();
    // The placeholder's magenta quarter, up and to the left of the middle.
    const auto [px, py] = PixelOf(-0.25f, 0.25f);
    // World (-0.25, 0.25) is pixel (260, 470), 10 pixels left of and above the middle.
    EXPECT_TRUE(Near(image.At(px, py), 0xff00ff)) << std::hex << image.At(px, py);
}

TEST_F(DesktopTest, SvgThatDrawsNothingIsAPlaceholderAndOneLogLine) {
    const auto dir = std::filesystem::path(LEAFHOP_BINARY_DIR) / "desktop_art";
    std::filesystem::create_directories(dir);
    // The file exists but cannot be drawn, a different path from a file that is not there.
    std::ofstream(dir / "scribble.svg") << "<svg width=\"100\" height=\"100\"><<< not a picture";
    render::Sprites().SetArtRoot(dir.string());
    engine::LogCapture log;
    e.CreateObject("Scribble").AddComponent<render::SpriteView>("scribble");
    window->Step(e);
    window->Step(e);
    // Put back as soon as the frames are drawn, since the library outlives this test.
    render::Sprites().SetArtRoot(LEAFHOP_CONTENT_DIR "/art");
    EXPECT_EQ(testsupport::LinesWith(log, "scribble.svg"), 1) << log.text();
    const auto [px, py] = PixelOf(-0.25f, 0.25f);
    EXPECT_TRUE(Near(Shot().At(px, py), 0xff00ff)) << std::hex << Shot().At(px, py);
}

TEST_F(DesktopTest, UnchangedLabelIsNotRenderedAgain) {
    auto& label = Label("Best 40", {0, 0, 0});
    auto& cache = window->Text().Cache();
    // Without a font the counts below would say nothing about the cache.
    ASSERT_TRUE(window->Text().HasFont());
    window->Step(e);
    const auto misses = cache.Misses();
    EXPECT_EQ(misses, 1u);
    for (int i = 0; i < 5; ++i) window->Step(e);
    EXPECT_EQ(cache.Misses(), misses);
    // The first step was the one miss; the five after it each found the finished text.
    EXPECT_EQ(cache.Hits(), 5u);
    label.color = label.color.WithAlpha(0.5f);  // fading does not render again
    window->Step(e);
    EXPECT_EQ(cache.Misses(), misses);
    label.text = "Best 41";
    window->Step(e);
    // New text costs one rendering more and no other.
    EXPECT_EQ(cache.Misses(), misses + 1);
}

TEST_F(DesktopTest, MouseIsOneTouchAndArrowsHopAsWasdDo) {
    window->Step(e);  // the engine learns the screen size
    EXPECT_EQ(e.screenWidth(), 540);
    EXPECT_EQ(e.screenHeight(), 960);

    Mouse(SDL_MOUSEBUTTONDOWN, 100, 900);
    // Queued together with the mouse press; one step takes in both.
    Key(SDL_KEYDOWN, SDL_SCANCODE_UP);
    window->Step(e);
    ASSERT_EQ(e.input().touchCount(), 1);
    EXPECT_EQ(e.input().touch(0).phase, engine::TouchPhase::Began);
    EXPECT_FLOAT_EQ(e.input().touch(0).position.x, 100);
    EXPECT_FLOAT_EQ(e.input().touch(0).position.y, 60);  // y up from the bottom
    EXPECT_TRUE(e.input().KeyDown(engine::Key::ArrowUp));
    // The arrow counts as the action as well as the key, just as its letter key would.
    EXPECT_TRUE(e.input().ActionDown(engine::Action::Up));

    Mouse(SDL_MOUSEMOTION, 300, 500);
    Key(SDL_KEYUP, SDL_SCANCODE_UP);
    Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT);
    window->Step(e);
    // A drag continues the touch already under way and does not start a second one; y is 960 - 500
    // = 460.
    EXPECT_EQ(e.input().touch(0).phase, engine::TouchPhase::Moved);
    EXPECT_FLOAT_EQ(e.input().touch(0).position.y, 460);
    EXPECT_TRUE(e.input().ActionDown(engine::Action::Left));
    // The release and the next key's press arrived in the same step, and both took effect.
    EXPECT_FALSE(e.input().KeyHeld(engine::Key::ArrowUp));

    Mouse(SDL_MOUSEBUTTONUP, 300, 500);
    for (auto [code, key] :
         {std::pair{SDL_SCANCODE_D, engine::Key::D},
          std::pair{SDL_SCANCODE_DOWN, engine::Key::ArrowDown},
          std::pair{SDL_SCANCODE_SPACE, engine::Key::Space},
          std::pair{SDL_SCANCODE_T, engine::Key::T}, std::pair{SDL_SCANCODE_F5, engine::Key::F5},
          std::pair{SDL_SCANCODE_F3, engine::Key::F3}}) {
        Key(SDL_KEYDOWN, code);
        window->Step(e);
        EXPECT_TRUE(e.input().KeyDown(key)) << SDL_GetScancodeName(code);
        // Handled by the next pass's step together with the next key's press, or by the step after
        // the loop for the last key.
        Key(SDL_KEYUP, code);
    }
    window->Step(e);
    // The mouse was released before the loop, so the touch has ended and been cleared away by now.
    EXPECT_EQ(e.input().touchCount(), 0);
}

TEST_F(DesktopTest, ResizingKeepsNineBySixteenAndIgnoresTheLetterbox) {
    SDL_SetWindowSize(window->Handle(), 1080, 960);
    // The resize reaches the window some time after the request, so this waits for it, for at most
    // 20 turns of 10 ms.
    for (int i = 0; i < 20 && e.screenWidth() != 540; ++i) {
        SDL_Delay(10);
        window->Step(e);
    }
    window->Step(e);
    // At a height of 960, nine by sixteen is 540 wide. That leaves 540 of the window's 1080
    // pixels, 270 on each side.
    const render::PixelRect area = window->Renderer().AreaInOutput();
    EXPECT_EQ(area.x, 270);
    EXPECT_EQ(area.w, 540);
    EXPECT_EQ(area.h, 960);
    EXPECT_EQ(e.screenWidth(), 540);

    Mouse(SDL_MOUSEBUTTONDOWN, 100, 480);  // on the left bar
    window->Step(e);
    EXPECT_EQ(e.input().touchCount(), 0);
    // Window x 280 is 10 pixels past the left bar, and the touch is reported from the picture's
    // own edge.
    Mouse(SDL_MOUSEBUTTONDOWN, 270 + 10, 480);
    window->Step(e);
    ASSERT_EQ(e.input().touchCount(), 1);
    EXPECT_FLOAT_EQ(e.input().touch(0).position.x, 10);

    // The frame is still drawn whole into the middle.
    TileBlock();
    window->Step(e);
    // Captures hold the picture without its bars, so the middle is still at (270, 480) although
    // the window is twice as wide.
    EXPECT_TRUE(Near(Shot().At(270, 480), kLight));
}

TEST_F(DesktopTest, MinimisedWindowRunsNoFrames) {
    window->Step(e);
    const auto frames = e.time().frameCount();
    WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    // Step keeps returning true while minimised, so the main loop carries on instead of ending.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(window->Step(e));
    EXPECT_TRUE(window->Minimised());
    EXPECT_EQ(e.time().frameCount(), frames);
    const float scale = e.time().scale();

    WindowEvent(SDL_WINDOWEVENT_RESTORED);
    // A pushed event may need one more turn of the queue to show up.
    for (int i = 0; i < 10 && window->Minimised(); ++i) window->Step(e);
    ASSERT_FALSE(window->Minimised());
    EXPECT_EQ(e.time().frameCount(), frames + 1);  // the turn that saw it ran a frame
    window->Step(e);
    EXPECT_EQ(e.time().frameCount(), frames + 2);
    EXPECT_EQ(e.time().scale(), scale);  // the time scale is left alone
    // The pause (about 0.3 s of waiting) does not arrive as one long frame.
    EXPECT_LT(e.time().realDelta(), 0.1f);
}

TEST_F(DesktopTest, FrameLimiterHoldsTheTargetRate) {
    e.time().targetFrameRate = 50;
    // One step before the clock starts, so that the limiter already has a frame to count from.
    window->Step(e);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i) window->Step(e);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Never faster than asked. The first step may have woken late by up to a frame, which the
    // cadence makes up, so ten frames take at least nine periods however loaded the machine.
    EXPECT_GE(seconds, 9 * 0.02 - 0.001);
}

// A browser page calls one step a display refresh and needs control back at once: a window
// paced by its host never sleeps to the frame rate, nor waits for events while minimised.
TEST_F(DesktopTest, AWindowPacedByItsHostNeverSleepsNorWaits) {
    // The window that paces itself is the counter-check: it must be seen to sleep and wait, or the
    // zeros of the other would prove nothing.
    for (const bool paced : {false, true}) {
        SCOPED_TRACE(paced ? "paced by the host" : "paced by itself");
        // The old window is closed before the new one opens, the drawer first because it uses the
        // renderer.
        drawer.reset();
        window.reset();
        platform::WindowSettings settings;
        settings.softwareRenderer = true;
        settings.vsync = false;
        settings.pacedByHost = paced;
        std::string error;
        window = platform::DesktopWindow::Open(settings, error);
        ASSERT_TRUE(window) << error;
        drawer = std::make_unique<render::SceneDrawer>(e, window->Renderer());
        e.time().targetFrameRate = 50;
        for (int i = 0; i < 5; ++i) window->Step(e);
        // Compares two truths: no sleeps at all when paced by the host, at least one when not.
        EXPECT_EQ(window->Limiter().Sleeps() == 0, paced);

        SDL_Event minimised{};
        minimised.type = SDL_WINDOWEVENT;
        minimised.window.event = SDL_WINDOWEVENT_MINIMIZED;
        Push(minimised);
        window->Step(e);
        ASSERT_TRUE(window->Minimised());
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 5; ++i) window->Step(e);
        // The limit of 0.25 s lies midway between no wait and the half second of five waits, with
        // room for a slow machine on either side.
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Five waits of a tenth of a second each, or none.
        EXPECT_EQ(seconds < 0.25, paced) << seconds << " s";
    }
}

TEST_F(DesktopTest, ClosingTheWindowEndsTheLoop) {
    EXPECT_TRUE(window->Step(e));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    // A false return is what tells the main loop to stop, and Closed must agree with it.
    EXPECT_FALSE(window->Step(e));
    EXPECT_TRUE(window->Closed());
}

TEST_F(DesktopTest, F11TogglesFullscreen) {
    window->Step(e);
    ASSERT_FALSE(window->Fullscreen());
    Key(SDL_KEYDOWN, SDL_SCANCODE_F11);
    window->Step(e);
    EXPECT_TRUE(window->Fullscreen());
    // The key switches the window and still reaches the game as an ordinary key press.
    EXPECT_TRUE(e.input().KeyDown(engine::Key::F11));
    // Released first, so that the second press counts as a new one.
    Key(SDL_KEYUP, SDL_SCANCODE_F11);
    Key(SDL_KEYDOWN, SDL_SCANCODE_F11);
    window->Step(e);
    EXPECT_FALSE(window->Fullscreen());
}

// Runs a window manager on the test's display for as long as it lives; none when the machine
// has none installed.
class WindowManager {
  public:
    explicit WindowManager(const char* program) {
        // The shell's command -v fails for a program that cannot be found. The process id then
        // stays -1, and the test skips itself.
        if (std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) != 0)
            return;
        pid = fork();
        if (pid == 0) {
            // The child's output is thrown away so that it does not mix with the test report.
            const int devnull = open("/dev/null", O_WRONLY);
            if (devnull >= 0) {
                dup2(devnull, STDOUT_FILENO);
                dup2(devnull, STDERR_FILENO);
            }
            execlp(program, program, static_cast<char*>(nullptr));
            // Reached when the program could not be started. _exit leaves without running the exit
            // handlers or flushing the buffers that the child copied from the test process.
            _exit(127);
        }
        // Time to take over the display and the window already on it.
        if (pid > 0) SDL_Delay(700);
    }
    ~WindowManager() {
        // This guard matters: kill with -1 would signal every process the user may signal.
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        // Waits until the manager has gone, so that it leaves no zombie behind and is off the
        // display before the next test.
        waitpid(pid, nullptr, 0);
    }
    bool running() const { return pid > 0; }

  private:
    pid_t pid = -1;
};

// Fullscreen and back by F11, with no window manager (nothing tells the window its size again)
// and with one: the picture afterwards is the picture before, not a crop of the fullscreen one.
class FullscreenRoundTrip : public DesktopTest,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P(FullscreenRoundTrip, F11OnThenOffLeavesThePictureAsItWas) {
    // Lives in the test body, so the manager stops at the end of the test, before TearDown closes
    // the window.
    std::optional<WindowManager> manager;
    if (GetParam() != nullptr) {
        manager.emplace(GetParam());
        if (!manager->running()) GTEST_SKIP() << GetParam() << " is not installed";
    }
    TileBlock();
    Label("Leafhop", {0, 7, 0});
    // Size changes arrive in their own time, so this runs 60 steps over at least 300 ms before
    // anything is compared.
    auto settle = [&] {
        for (int i = 0; i < 60; ++i) {
            SDL_Delay(5);
            window->Step(e);
        }
    };
    settle();
    const render::Image before = Shot();
    const int screenW = e.screenWidth(), screenH = e.screenHeight();
    for (int press = 0; press < 2; ++press) {
        Key(SDL_KEYDOWN, SDL_SCANCODE_F11);
        // Press and release are queued together, so each turn of the loop is one full key stroke.
        Key(SDL_KEYUP, SDL_SCANCODE_F11);
        settle();
        // The first stroke turns fullscreen on, the second turns it off.
        EXPECT_EQ(window->Fullscreen(), press == 0);
    }
    const render::Image after = Shot();
    const auto shots = std::filesystem::path(LEAFHOP_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(shots);
    // Written before the checks, so that the picture is there to look at when they fail.
    render::WritePng(after, (shots / (std::string("f11_round_trip_") +
                                      (GetParam() ? GetParam() : "none") + ".png"))
                                .string());
    EXPECT_EQ(e.screenWidth(), screenW);
    EXPECT_EQ(e.screenHeight(), screenH);
    // The loop below reads both pictures with the first one's size, so a difference in size has to
    // stop the test here.
    ASSERT_EQ(after.width, before.width);
    ASSERT_EQ(after.height, before.height);
    int differing = 0;
    for (int y = 0; y < before.height; ++y)
        for (int x = 0; x < before.width; ++x) differing += before.At(x, y) != after.At(x, y);
    // No tolerance: the software renderer draws an unchanged scene the same way twice.
    EXPECT_EQ(differing, 0) << "of " << before.width * before.height << " pixels";
}

// The null entry stands for no window manager at all.
INSTANTIATE_TEST_SUITE_P(Managers, FullscreenRoundTrip, ::testing::Values(nullptr, "openbox"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // A std::string must not be made from a null pointer, so that entry
                             // gets a name of its own.
                             return std::string(info.param ? info.param : "none");
                         });

// An element anchored and pivoted at its parent's bottom-left corner, in canvas units.
SceneObject& Element(engine::Engine& e, const char* name, SceneObject& parent, float x, float y,
                     float w, float h) {
    SceneObject& o = e.CreateObject(name, &parent);
    auto& rt = o.AddComponent<uikit::RectTransform>();
    // With both anchors and the pivot on one corner, the position is the element's lower left
    // corner and sizeDelta is its full size.
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.anchoredPosition = {x, y};
    rt.sizeDelta = {w, h};
    return o;
}

TEST_F(DesktopTest, InterfaceIsDrawnOverTheSceneInsideItsClip) {
    TileBlock();
    SceneObject& canvas = e.CreateObject("canvas");
    canvas.AddComponent<uikit::Canvas>();
    // A strip that clips its children, and a red panel reaching past its right end.
    SceneObject& strip = Element(e, "strip", canvas, 100, 200, 400, 200);
    strip.GetComponent<uikit::RectTransform>()->clipChildren = true;
    // The panel starts 200 into the strip, so it covers canvas x 300 to 700. The strip ends at
    // 500, which leaves 300 to 500 to be seen.
    Element(e, "panel", strip, 200, 0, 400, 200).AddComponent<uikit::Image>().color =
        engine::Color::Hex(0xdd2222);
    auto& caption =
        Element(e, "caption", canvas, 100, 1500, 880, 200).AddComponent<uikit::Label>("Leafhop");
    caption.fontSize = 120;
    caption.color = engine::Color::Hex(0xffffff);
    ASSERT_TRUE(window->Step(e));
    ASSERT_TRUE(window->Step(e));

    // Half a pixel per canvas unit in a 540 x 960 window; y from the top.
    const render::Image image = Shot();
    // For example, canvas (400, 300) is pixel (200, 810).
    auto at = [&](float x, float y) {
        return image.At(static_cast<int>(x * 0.5f), static_cast<int>(960 - y * 0.5f));
    };
    EXPECT_TRUE(Near(at(400, 300), 0xdd2222)) << std::hex << at(400, 300);  // inside the strip
    EXPECT_TRUE(Near(at(490, 300), 0xdd2222));
    // The points 490 and 520 lie on either side of the strip's end at 500. The wider tolerance
    // makes this check stricter, as even a reddish pixel fails it.
    EXPECT_FALSE(Near(at(520, 300), 0xdd2222, 40)) << std::hex << at(520, 300);  // cut off
    EXPECT_FALSE(Near(at(250, 300), 0xdd2222, 40));  // left of the panel: the scene shows

    int white = 0;
    // Steps of 2 canvas units are steps of one pixel, so no pixel is counted twice.
    for (int y = 1500; y < 1700; y += 2)
        for (int x = 100; x < 980; x += 2) white += Near(at(x, y), 0xffffff, 20);
    EXPECT_GT(white, 200);
}

TEST_F(DesktopTest, LabelsSizeThemselvesWithTheWindowsFontOnceInstalled) {
    // The last value is the width to wrap at; 0 keeps the text on one line.
    const uikit::TextQuery query{"Leafhop Leafhop", "", 96, 0};
    const engine::Vec2 estimate = uikit::EstimateText(query);
    EXPECT_FLOAT_EQ(uikit::MeasureText(query).x, estimate.x);  // not until asked

    // Replaces the estimate for the whole process, not just for this window's labels.
    window->InstallTextMeasurer();
    ASSERT_TRUE(window->Text().HasFont());
    const engine::Vec2 real = uikit::MeasureText(query);
    EXPECT_NE(real.x, estimate.x);
    EXPECT_GT(real.x, estimate.x * 0.5f);  // canvas units, like the query: same scale
    EXPECT_LT(real.x, estimate.x * 2.f);
    EXPECT_GT(real.y, 96 * 0.9f);
    // Wrapped narrower than the text: two lines.
    const engine::Vec2 wrapped = uikit::MeasureText({"Leafhop Leafhop", "", 96, real.x * 0.7f});
    // Two lines are twice the height of one, give or take 2 units of rounding.
    EXPECT_NEAR(wrapped.y, real.y * 2, 2);
    EXPECT_LT(wrapped.x, real.x);

    SceneObject& canvas = e.CreateObject("canvas");
    canvas.AddComponent<uikit::Canvas>();
    auto& label = Element(e, "title", canvas, 0, 0, 100, 100).AddComponent<uikit::Label>();
    label.text = "Leafhop Leafhop";
    label.fontSize = 96;
    // The label asks the same measurer, so both widths agree.
    EXPECT_FLOAT_EQ(label.PreferredWidth(), real.x);

    // Closing the window must also withdraw its measurer, or the next measurement would use a font
    // that no longer exists.
    drawer.reset();
    window.reset();
    EXPECT_FLOAT_EQ(uikit::MeasureText(query).x, estimate.x);  // the font is gone with it
}

TEST_F(DesktopTest, DemoSceneShowsItsTitleAndButton) {
    window->InstallTextMeasurer();
    e.DestroyNow(*e.FindObject("Main Camera"));  // the demo brings its own
    content::RegisterDemoScene(e);
    ASSERT_TRUE(e.scenes().LoadNow("Demo"));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(window->Step(e));

    const auto path = std::filesystem::path(LEAFHOP_BINARY_DIR) / "desktop_demo.png";
    ASSERT_TRUE(window->Renderer().SaveScreenshot(path.string()));
    const render::Image image = Shot();
    auto at = [&](float x, float y) {
        return image.At(static_cast<int>(x * 0.5f), static_cast<int>(960 - y * 0.5f));
    };
    // The button's face, beside its caption, and the title's light letters at the top.
    EXPECT_TRUE(Near(at(340, 170), 0xe07a2f)) << std::hex << at(340, 170);
    int title = 0, caption = 0;
    // The title's colour differs from white by 59 in blue, well beyond the tolerance of 24, so
    // plain white does not count as title.
    for (int y = 1660; y < 1840; y += 2)
        for (int x = 100; x < 980; x += 2) title += Near(at(x, y), 0xfff3c4, 24);
    for (int y = 130; y < 260; y += 2)
        for (int x = 320; x < 760; x += 2) caption += Near(at(x, y), 0xffffff, 24);
    EXPECT_GT(title, 300);
    EXPECT_GT(caption, 100);
}

}  // namespace
