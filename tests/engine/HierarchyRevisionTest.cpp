/*
 * Applies one small change at a time to a freshly built tree and checks whether the engine's
 * hierarchy revision differs afterwards. Each case carries its change as a callable and the
 * expected outcome as a flag; the shared test body runs one frame, reads the count, applies the
 * change and compares. A change that takes effect only with a frame runs that frame itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "Recorder.h"

using engine::Engine;
using engine::SceneObject;

namespace {

// A small tree: a root with a child, and a spare root that starts switched off.
struct Tree {
    // Must stay the first member: members are initialised in declaration order, and the references
    // below are made from it.
    Engine e;
    SceneObject& root = e.CreateObject("root");
    SceneObject& child = e.CreateObject("child", &root);
    SceneObject& spare = e.CreateObject("spare");
    Tree() { spare.SetActive(false); }
};

struct RevisionCase {
    std::string name;
    std::function<void(Tree&)> change;
    // True if the count must differ afterwards, false if it must be equal; by how much it moves is
    // not checked.
    bool moves;
};

// GoogleTest prints a failing parameter through this, so the report shows the case name.
std::ostream& operator<<(std::ostream& out, const RevisionCase& c) {
    return out << c.name;
}

class HierarchyRevision : public ::testing::TestWithParam<RevisionCase> {};

// What a walk over the tree may keep depends on this count: every change it could see must
// move it, and a frame where nothing changes must not.
TEST_P(HierarchyRevision, MovesOnEveryChangeAWalkCouldSee) {
    Tree t;
    // Runs before the reading, so whatever the first frame does to the count is not credited to
    // the change.
    t.e.Frame(1.0 / 60.0);
    const uint64_t before = t.e.hierarchyRevision();
    GetParam().change(t);
    if (GetParam().moves)
        EXPECT_NE(t.e.hierarchyRevision(), before);
    else
        EXPECT_EQ(t.e.hierarchyRevision(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, HierarchyRevision,
    ::testing::Values(
        RevisionCase{"ObjectMade", [](Tree& t) { t.e.CreateObject("new", &t.root); }, true},
        RevisionCase{"ObjectCopied", [](Tree& t) { t.e.Copy(t.child, &t.root); }, true},
        RevisionCase{"SwitchedOff", [](Tree& t) { t.child.SetActive(false); }, true},
        RevisionCase{"SwitchedOn", [](Tree& t) { t.spare.SetActive(true); }, true},
        RevisionCase{"OwnFlagUnderAnInactiveParent",
                     [](Tree& t) {
                         SceneObject& inner = t.e.CreateObject("inner", &t.spare);
                         t.e.Frame(1.0 / 60.0);
                         const uint64_t made = t.e.hierarchyRevision();
                         // inner is already inactive through spare, so only its own flag changes
                         // here. It needs its own comparison because creating inner has already
                         // moved the count since the outer reading.
                         inner.SetActive(false);
                         EXPECT_NE(t.e.hierarchyRevision(), made);
                     },
                     true},
        RevisionCase{"Reparented", [](Tree& t) { t.child.SetParent(&t.spare); }, true},
        RevisionCase{"DestroyedAtTheEndOfTheFrame",
                     [](Tree& t) {
                         // The object leaves only at the end of a frame, hence the frame that
                         // follows.
                         t.e.Destroy(t.child);
                         t.e.Frame(1.0 / 60.0);
                     },
                     true},
        RevisionCase{"ComponentAdded",
                     [](Tree& t) { t.child.AddComponent<enginetest::Recorder>(nullptr, "r"); },
                     true},
        RevisionCase{"NothingButFrames",
                     [](Tree& t) {
                         for (int i = 0; i < 3; ++i) t.e.Frame(1.0 / 60.0);
                     },
                     false},
        RevisionCase{"SwitchedOnAgain", [](Tree& t) { t.child.SetActive(true); }, false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
