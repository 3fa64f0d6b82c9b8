/*
 * Runs two frames of a small scene and compares the exact order of what happened in them. A
 * component writes a word into a shared journal from each of its callbacks and from two sequences
 * it starts, and the draw hook writes its own word into the same journal.
 */
#include <gtest/gtest.h>

#include "host/engine/Engine.h"

using engine::Engine;
using engine::Sequence;
using Journal = std::vector<std::string>;

namespace {
class Steps : public engine::ComponentOf<Steps> {
  public:
    Journal* j = nullptr;
    Sequence Waiting() {
        for (;;) {
            // The wait comes before the write, so a sequence started in the first frame writes
            // nothing until the second: "sequence" is missing from the first expected list.
            co_await engine::NextFrame();
            j->push_back("sequence");
        }
    }
    Sequence Ending() {
        for (;;) {
            co_await engine::EndOfFrame();
            j->push_back("end-of-frame");
        }
    }

  protected:
    void FirstFrame() override {
        j->push_back("first");
        StartSequence(Waiting());
        StartSequence(Ending());
    }
    void PhysicsStep() override {
        j->push_back(engine().input().KeyDown(engine::Key::W) ? "physics(W)" : "physics");
    }
    void ContactBegins(engine::SceneObject&) override { j->push_back("contact"); }
    void Frame() override { j->push_back("frame"); }
};
}  // namespace

// The one place the order of a frame is pinned: input, first frames, physics steps with their
// contacts, frame moments, sequences, drawing, end-of-frame sequences.
TEST(FrameOrder, IsInputFirstFramesPhysicsContactsFrameSequencesDrawEndOfFrame) {
    // Declared before the engine so that it outlives the component and the hook that point to it.
    Journal j;
    Engine e;
    engine::SceneObject& a = e.CreateObject("a");
    a.AddComponent<engine::CircleShape>(1.f);
    a.AddComponent<Steps>().j = &j;
    engine::SceneObject& b = e.CreateObject("b");
    b.AddComponent<engine::CircleShape>(1.f);
    e.SetDrawHook([&] { j.push_back("draw"); });
    e.input().KeyPressed(engine::Key::W);
    e.Frame(0.02);
    EXPECT_EQ(j, (Journal{"first", "physics(W)", "contact", "frame", "draw", "end-of-frame"}));
    j.clear();
    e.Frame(0.02);
    EXPECT_EQ(j, (Journal{"physics", "frame", "sequence", "draw", "end-of-frame"}));
}
