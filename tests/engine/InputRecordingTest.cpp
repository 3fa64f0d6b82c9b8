#include <gtest/gtest.h>

#include <vector>

#include "host/engine/Engine.h"
#include "host/engine/Input.h"
#include "host/engine/Random.h"

namespace {

using engine::Input;
using engine::InputEvent;

// Keeps what the input heard, in order.
struct HeardList : engine::InputListener {
    std::vector<InputEvent> events;
    void Heard(const InputEvent& e) override { events.push_back(e); }
};

// What a frame's readers see of an input.
struct Seen {
    std::vector<engine::Touch> touches;
    std::vector<bool> keysDown, keysHeld, actions;
    int pads = 0;
    bool pointerDown = false, pointerHeld = false, steering = false, sentAway = false;
    engine::Vec2 pointer;
};
Seen See(const Input& in) {
    Seen s;
    s.touches = in.touches();
    for (int k = 0; k < static_cast<int>(engine::Key::Count); ++k) {
        s.keysDown.push_back(in.KeyDown(static_cast<engine::Key>(k)));
        s.keysHeld.push_back(in.KeyHeld(static_cast<engine::Key>(k)));
    }
    for (int a = 0; a < static_cast<int>(engine::Action::Count); ++a)
        s.actions.push_back(in.ActionDown(static_cast<engine::Action>(a)));
    s.pads = in.padCount();
    s.pointerDown = in.PointerWentDown();
    s.pointerHeld = in.PointerHeld();
    s.steering = in.Steering();
    s.sentAway = in.SentAwayThisFrame();
    s.pointer = in.pointerPosition();
    return s;
}
void ExpectSame(const Seen& a, const Seen& b, int frame) {
    ASSERT_EQ(a.touches.size(), b.touches.size()) << "frame " << frame;
    for (size_t i = 0; i < a.touches.size(); ++i) {
        EXPECT_EQ(a.touches[i].id, b.touches[i].id) << "frame " << frame;
        EXPECT_EQ(a.touches[i].phase, b.touches[i].phase) << "frame " << frame;
        EXPECT_EQ(a.touches[i].position.x, b.touches[i].position.x) << "frame " << frame;
        EXPECT_EQ(a.touches[i].position.y, b.touches[i].position.y) << "frame " << frame;
        EXPECT_EQ(a.touches[i].claimed, b.touches[i].claimed) << "frame " << frame;
    }
    EXPECT_EQ(a.keysDown, b.keysDown) << "frame " << frame;
    EXPECT_EQ(a.keysHeld, b.keysHeld) << "frame " << frame;
    EXPECT_EQ(a.actions, b.actions) << "frame " << frame;
    EXPECT_EQ(a.pads, b.pads) << "frame " << frame;
    EXPECT_EQ(a.pointerDown, b.pointerDown) << "frame " << frame;
    EXPECT_EQ(a.pointerHeld, b.pointerHeld) << "frame " << frame;
    EXPECT_EQ(a.steering, b.steering) << "frame " << frame;
    EXPECT_EQ(a.sentAway, b.sentAway) << "frame " << frame;
    EXPECT_EQ(a.pointer.x, b.pointer.x) << "frame " << frame;
}

}  // namespace

// An input saved mid-gesture (a key held, a finger down and claimed, a pad's stick pushed, a
// tap not yet latched) and restored elsewhere, then told what the first heard, goes on
// exactly as the first: what a recording needs to play a run from its middle.
TEST(InputRecording, ARestoredInputHearingTheSameGoesOnTheSame) {
    Input first;
    first.KeyPressed(engine::Key::D);
    first.PointerDown({100, 200});
    first.PadAxisMoved(3, engine::PadAxis::LeftX, 0.9f);
    first.Latch();
    first.Claim(0);
    first.PointerMove({130, 200});
    first.PadButtonPressed(3, engine::PadButton::A);
    first.SentAway();  // the window hid between frames
    std::vector<uint8_t> state;
    first.SaveState(state);

    Input second;
    ASSERT_TRUE(second.RestoreState(state));
    HeardList heard;
    first.Listen(&heard);
    auto feed = [&](int frame) {
        if (frame == 0) first.PointerMove({180, 210});
        if (frame == 1) first.PointerUp({200, 210}), first.KeyReleased(engine::Key::D);
        if (frame == 2) first.PadAxisMoved(3, engine::PadAxis::LeftX, 0.1f), first.SentAway();
        if (frame == 3) first.TouchEvent(4, engine::TouchPhase::Began, {5.5f, 6.25f});
        if (frame == 4) first.PadRemoved(3), first.KeyPressed(engine::Key::Escape);
    };
    for (int frame = 0; frame < 6; ++frame) {
        heard.events.clear();
        feed(frame);
        for (const InputEvent& e : heard.events) second.Apply(e);
        first.Latch();
        second.Latch();
        ExpectSame(See(first), See(second), frame);
    }
}

// Bytes the input did not write are refused, and the input keeps what it held.
TEST(InputRecording, RestoringDamagedBytesChangesNothing) {
    Input source;
    source.KeyPressed(engine::Key::W);
    source.PointerDown({10, 20});
    source.Latch();
    std::vector<uint8_t> good;
    source.SaveState(good);
    std::vector<std::vector<uint8_t>> damaged = {{}, {good.begin(), good.end() - 1}, good, good};
    damaged[2].push_back(0);
    damaged[3][0] = 99;
    for (size_t i = 0; i < damaged.size(); ++i) {
        Input in;
        in.KeyPressed(engine::Key::S);
        in.Latch();
        EXPECT_FALSE(in.RestoreState(damaged[i])) << "case " << i;
        EXPECT_TRUE(in.KeyHeld(engine::Key::S)) << "case " << i;
        EXPECT_FALSE(in.KeyHeld(engine::Key::W)) << "case " << i;
    }
}

// A generator restored from another's state draws what the other draws next.
TEST(InputRecording, ARestoredGeneratorDrawsTheSame) {
    engine::Random a, b;
    a.Seed(77);
    for (int i = 0; i < 13; ++i) a.Range(0, 1000);
    ASSERT_TRUE(b.Restore(a.state()));
    EXPECT_EQ(b.draws(), a.draws());
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Range(0, 1 << 30), b.Range(0, 1 << 30));
    EXPECT_FALSE(b.Restore({}));
}
