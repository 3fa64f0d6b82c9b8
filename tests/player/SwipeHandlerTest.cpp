/*
 * Feeds simulated touches to a player::SwipeHandler, one engine frame per step, and compares the
 * swipe events that come out with expected lists. SwipeFixture holds the engine and the handler,
 * and registers a recorder with core::EventManager, whose listeners are shared between tests and
 * so must be cleared around each fixture. A touch runs Down, MoveTo, Up. The afterRelease flag
 * picks between swipes sent during the drag and one swipe sent at the lift. The last tests lay a
 * button under the same input and check which of the two a touch belongs to.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "core/EventManager.h"
#include "core/Events.h"
#include "host/engine/Engine.h"
#include "host/uikit/Button.h"
#include "host/uikit/Canvas.h"
#include "host/uikit/Image.h"
#include "host/uikit/RectTransform.h"
#include "player/SwipeHandler.h"

using engine::Vec2;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Floats are compared exactly, which works because the tests move along the dominant axis by whole
// pixels, e.g. 325 - 150 is exactly 175.
struct Swipe {
    Vec2 direction;
    float distance;
    bool operator==(const Swipe& o) const {
        return direction == o.direction && distance == o.distance;
    }
};

void PrintTo(const Swipe& s, std::ostream* os) {
    *os << "(" << s.direction.x << ", " << s.direction.y << ") " << s.distance;
}

struct Swipes {
    std::vector<Swipe> got;
    void On(const core::SwipeEvent& e) { got.push_back({e.direction, e.distance}); }
};

// The handler's initializer uses e, so e must stay declared before it.
struct SwipeFixture {
    engine::Engine e;
    player::SwipeHandler& handler =
        e.CreateObject("SwipeHandler").AddComponent<player::SwipeHandler>();
    Swipes swipes;

    // Old listeners go before the recorder is added, and the mode is set before the first frame
    // runs.
    explicit SwipeFixture(bool afterRelease) {
        core::EventManager::RemoveAllListeners();
        core::EventManager::AddListener(&swipes, &Swipes::On);
        handler.detectSwipeAfterRelease = afterRelease;
        e.Frame(kFrame);
    }
    // The manager was given a pointer to swipes. This body runs before the members are destroyed,
    // so the pointer is gone before its target.
    ~SwipeFixture() { core::EventManager::RemoveAllListeners(); }

    // Down, MoveTo and Up each run a frame of their own, so no two phases of a touch share a frame
    // unless a test calls the input directly.
    void Down(Vec2 p) {
        e.input().PointerDown(p);
        e.Frame(kFrame);
    }
    void MoveTo(Vec2 p) {
        e.input().PointerMove(p);
        e.Frame(kFrame);
    }
    void Up(Vec2 p) {
        e.input().PointerUp(p);
        e.Frame(kFrame);
    }
};

struct ThresholdCase {
    Vec2 movement;
    std::vector<Swipe> expected;
};

void PrintTo(const ThresholdCase& c, std::ostream* os) {
    *os << "move (" << c.movement.x << ", " << c.movement.y << ")";
}

}  // namespace

class SwipeThreshold : public ::testing::TestWithParam<std::tuple<ThresholdCase, bool>> {};

// The whole movement happens in one frame, so both modes must give the same list. While moving,
// the swipe comes from MoveTo and the lift must not add a second.
TEST_P(SwipeThreshold, ADominantMovementBeyondTwentyPixelsIsOneSwipe) {
    const auto& [c, afterRelease] = GetParam();
    SwipeFixture f(afterRelease);
    const Vec2 start{300.f, 500.f};
    f.Down(start);
    f.MoveTo(start + c.movement);
    f.Up(start + c.movement);
    EXPECT_EQ(f.swipes.got, c.expected);
}

// The larger axis must exceed 20 and also beat the other: 25 against 25 is a tie and gives
// nothing, and so does exactly 20. A lead of one pixel is enough, as with 40 against 39, and the
// distance is then 40, the dominant axis alone, not the diagonal of about 56.
INSTANTIATE_TEST_SUITE_P(
    Swipes, SwipeThreshold,
    ::testing::Combine(::testing::Values(ThresholdCase{{15, 25}, {{{0, 1}, 25}}},
                                         ThresholdCase{{25, 25}, {}},
                                         ThresholdCase{{-30, 10}, {{{-1, 0}, 30}}},
                                         ThresholdCase{{0, 20}, {}},
                                         ThresholdCase{{3, -21}, {{{0, -1}, 21}}},
                                         ThresholdCase{{40, -39}, {{{1, 0}, 40}}}),
                       ::testing::Bool()),
    [](const auto& info) {
        return "case" + std::to_string(info.index) +
               (std::get<1>(info.param) ? "_onRelease" : "_whileMoving");
    });

TEST(Swipes, ALongDragSwipesEachTimeItPassesTheThresholdAgain) {
    SwipeFixture f(false);
    f.Down({100.f, 100.f});
    std::vector<int> swipedAt;
    // At one pixel per frame the threshold is first passed at 21. The reference point then moves
    // there, so the next swipes fall at 42 and 63.
    for (int px = 1; px <= 65; ++px) {
        size_t before = f.swipes.got.size();
        f.MoveTo({100.f + float(px), 100.f});
        if (f.swipes.got.size() > before) swipedAt.push_back(px);
    }
    f.Up({165.f, 100.f});
    EXPECT_EQ(swipedAt, (std::vector<int>{21, 42, 63}));
    ASSERT_EQ(f.swipes.got.size(), 3u) << "lifted 2 px after the last: no fourth";
    for (const Swipe& s : f.swipes.got) EXPECT_EQ(s, (Swipe{{1, 0}, 21}));
}

TEST(Swipes, OnReleaseADragIsOneSwipeFromItsStartToItsEnd) {
    SwipeFixture f(true);
    f.Down({100.f, 100.f});
    // The drag also climbs 65 / 5 = 13 pixels. The horizontal part is larger, so the result is a
    // swipe to the right of 65.
    for (int px = 1; px <= 65; ++px) f.MoveTo({100.f + float(px), 100.f + float(px) / 5.f});
    EXPECT_TRUE(f.swipes.got.empty());
    f.Up({165.f, 113.f});
    EXPECT_EQ(f.swipes.got, (std::vector<Swipe>{{{1, 0}, 65}}));
}

TEST(Swipes, ATapOrACancelledTouchSwipesNothing) {
    SwipeFixture f(true);
    f.Down({50.f, 50.f});
    f.Up({50.f, 50.f});
    // Calling the input directly skips the helpers' frames. Two frames follow, so a lift handled
    // one frame late would show up too.
    f.e.input().PointerDown({50.f, 50.f});
    f.e.input().PointerUp({50.f, 50.f});  // down and up within one frame
    f.e.Frame(kFrame);
    f.e.Frame(kFrame);
    f.Down({50.f, 50.f});
    f.MoveTo({150.f, 50.f});
    // The finger has moved 100 pixels, far past the threshold, but a cancel must not count as a
    // release.
    f.e.input().PointerCancel();
    f.e.Frame(kFrame);
    EXPECT_TRUE(f.swipes.got.empty());
}

TEST(Swipes, ASecondFingerResetsTheReferencePoint) {
    SwipeFixture f(false);
    f.Down({100.f, 100.f});
    f.MoveTo({115.f, 100.f});
    f.e.input().TouchEvent(1, engine::TouchPhase::Began, {110.f, 100.f});
    f.e.Frame(kFrame);
    f.MoveTo({125.f, 100.f});  // 25 from where the first finger began, 15 from the reset
    EXPECT_TRUE(f.swipes.got.empty());
    // Measured from the reset at 110 this is 21, just over the threshold; from the first touch at
    // 100 it would be 31.
    f.MoveTo({131.f, 100.f});
    EXPECT_EQ(f.swipes.got, (std::vector<Swipe>{{{1, 0}, 21}}));
}

// The points are set directly, without a touch. 40 - 48 is -8, so the expected 8 shows that the
// sign is dropped.
TEST(Swipes, MoveValuesAreTheDistancesBetweenTheTwoPoints) {
    SwipeFixture f(false);
    f.handler.fingerUpPos = {10.f, 40.f};
    f.handler.fingerDownPos = {-5.f, 48.f};
    EXPECT_FLOAT_EQ(f.handler.HorizontalMoveValue(), 15.f);
    EXPECT_FLOAT_EQ(f.handler.VerticalMoveValue(), 8.f);
}

namespace {

// The handler is made before the interface, so only the execution order puts the canvas first.
struct SwipeOverButton : SwipeFixture {
    int clicks = 0;
    SwipeOverButton() : SwipeFixture(false) {
        engine::SceneObject& canvas = e.CreateObject("canvas");
        canvas.AddComponent<uikit::Canvas>();
        engine::SceneObject& button = e.CreateObject("pause", &canvas);
        auto& rt = button.AddComponent<uikit::RectTransform>();
        // With anchors and pivot at zero the button spans 100 to 300 on both axes. The tests rely
        // on that: (150, 150) is on it, (150, 450) and (150, 500) are not.
        rt.anchorMin = rt.anchorMax = rt.pivot = {0.f, 0.f};
        rt.anchoredPosition = {100.f, 100.f};
        rt.sizeDelta = {200.f, 200.f};
        button.AddComponent<uikit::Image>();
        button.AddComponent<uikit::Button>().OnClick([this] { ++clicks; });
        e.Frame(kFrame);
    }
    // Goes through the midpoint, so a drag is two equal moves in two frames.
    void Drag(Vec2 from, Vec2 to) {
        Down(from);
        MoveTo((from + to) * 0.5f);
        MoveTo(to);
        Up(to);
    }
};

}  // namespace

TEST(SwipeAndInterface, ATouchThatBeganOnAButtonIsNoSwipe) {
    SwipeOverButton f;
    // Each half of this drag is 150 pixels, enough for a swipe had the touch begun elsewhere.
    f.Drag({150.f, 150.f}, {150.f, 450.f});  // leaves the button upwards: still the button's
    EXPECT_TRUE(f.swipes.got.empty());
    EXPECT_EQ(f.clicks, 0);  // lifted off it
    // A plain tap afterwards must still click, so the abandoned drag may not leave the button
    // stuck.
    f.Down({150.f, 150.f});
    f.Up({150.f, 150.f});
    EXPECT_EQ(f.clicks, 1);
    EXPECT_TRUE(f.swipes.got.empty());
}

TEST(SwipeAndInterface, ATouchThatBeganElsewhereSwipesOverTheButton) {
    SwipeOverButton f;
    // The midpoint is y = 325, so both moves are 175 pixels down. The lift over the button is no
    // click, because the touch did not begin there.
    f.Drag({150.f, 500.f}, {150.f, 150.f});  // ends on the button, a swipe at each step
    ASSERT_EQ(f.swipes.got.size(), 2u);
    for (const Swipe& s : f.swipes.got) EXPECT_EQ(s, (Swipe{{0.f, -1.f}, 175.f}));
    EXPECT_EQ(f.clicks, 0);
}
