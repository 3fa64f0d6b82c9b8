/*
 * Pins down when the engine reports each moment of a component's life and in what order, along
 * with lookup, handles, copying and transforms. The tests of moments attach Recorder components
 * that write lines such as a.enabled into a shared journal, step the engine by hand and compare
 * the journal, usually whole, so that an extra or missing moment fails just like a misplaced one.
 * Clearing the journal between steps limits a comparison to what the latest step caused. The
 * parameterised test at the end changes objects from inside a running frame loop and compares that
 * frame and the one after it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Recorder.h"
#include "host/engine/Log.h"

using engine::Engine;
using engine::SceneObject;
using enginetest::Recorder;
using Journal = std::vector<std::string>;

namespace {
constexpr double kFrame = 1.0 / 60.0;
}

TEST(Moments, AddingToAnActiveObjectCreatesAndEnablesAtOnceThenFirstFrameBeforeFrame) {
    Journal j;  // outlives the engine, whose teardown still reports moments
    Engine e;
    SceneObject& o = e.CreateObject("o");
    Recorder& r = o.AddComponent<Recorder>(&j, "a");
    // Repeated steps are written down only on request; tests that leave this off see just the
    // first step from a frame.
    r.recordFrames = true;
    EXPECT_EQ(j, (Journal{"a.created", "a.enabled"}));
    j.clear();
    e.Frame(0.02);
    // first frame step, one physics step (0.02 s), then the frame step
    EXPECT_EQ(j, (Journal{"a.first", "a.physics", "a.frame"}));
    j.clear();
    e.Frame(kFrame);
    // Only a second first step is ruled out; whether a physics step falls into this shorter frame
    // does not matter here.
    EXPECT_EQ(std::count(j.begin(), j.end(), "a.first"), 0);
}

TEST(Moments, ObjectNeverActiveIsCreatedAtFirstActivation) {
    Journal j;  // outlives the engine, whose teardown still reports moments
    Engine e;
    SceneObject& o = e.CreateObject("o");
    // Has to come before the component is added; in the other order AddComponent would report
    // created and enabled at once.
    o.SetActive(false);
    o.AddComponent<Recorder>(&j, "a");
    EXPECT_TRUE(j.empty());
    e.Frame(kFrame);
    EXPECT_TRUE(j.empty());
    o.SetActive(true);
    EXPECT_EQ(j, (Journal{"a.created", "a.enabled"}));
}

TEST(Moments, DeactivationAndReactivationPairDisabledAndEnabledAcrossTheSubtree) {
    Journal j;  // outlives the engine, whose teardown still reports moments
    Engine e;
    SceneObject& parent = e.CreateObject("p");
    parent.AddComponent<Recorder>(&j, "p");
    SceneObject& child = e.CreateObject("c", &parent);
    child.AddComponent<Recorder>(&j, "c");
    SceneObject& off = e.CreateObject("off", &parent);
    off.SetActive(false);
    off.AddComponent<Recorder>(&j, "off");
    j.clear();

    parent.SetActive(false);
    EXPECT_EQ(j, (Journal{"p.disabled", "c.disabled"}));
    // Switching the parent off leaves the child's own flag on, which is why the child comes back
    // with the parent below.
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    j.clear();
    parent.SetActive(true);
    // the child that is itself off stays untouched
    EXPECT_EQ(j, (Journal{"p.enabled", "c.enabled"}));
}

TEST(Moments, CopyOfActiveTemplateDeactivatedAtOnceIsCreatedButHasNoFirstFrame) {
    Journal j;  // outlives the engine, whose teardown still reports moments
    Engine e;
    SceneObject& tpl = e.CreateTemplate("Star");
    tpl.AddComponent<Recorder>(&j, "t");
    EXPECT_TRUE(j.empty()) << "templates get no moments";
    SceneObject& pool = e.CreateObject("pool");
    // The copy lands under an active parent, so created and enabled are reported before Copy
    // returns. Switching it off on the next line cannot undo them, but it does hold back the first
    // frame step.
    SceneObject& copy = e.Copy(tpl, &pool);
    copy.SetActive(false);
    EXPECT_EQ(j, (Journal{"t.created", "t.enabled", "t.disabled"}));
    j.clear();
    e.Frame(kFrame);
    EXPECT_TRUE(j.empty());
    // The component was created earlier, so only enabled is reported now, and the first step held
    // back until here comes with the next frame.
    copy.SetActive(true);
    e.Frame(kFrame);
    EXPECT_EQ(j, (Journal{"t.enabled", "t.first"}));
}

TEST(Moments, DestroyRunsDisabledThenDestroyedAtEndOfFrame) {
    Journal j;  // outlives the engine, whose teardown still reports moments
    Engine e;
    SceneObject& o = e.CreateObject("o");
    o.AddComponent<Recorder>(&j, "a");
    SceneObject& child = e.CreateObject("c", &o);
    child.AddComponent<Recorder>(&j, "c");
    engine::Handle<SceneObject> h = &o, hc = &child;
    j.clear();
    e.Destroy(o);
    EXPECT_TRUE(h.alive()) << "destruction waits for the end of the frame";
    e.Frame(kFrame);
    EXPECT_FALSE(h.alive());
    EXPECT_FALSE(hc.alive());
    // Objects waiting for destruction still take part in the frame, hence the two first steps.
    // After that the whole subtree is disabled before the first destroyed is reported, parent
    // ahead of child in both rounds.
    EXPECT_EQ(j, (Journal{"a.first", "c.first", "a.disabled", "c.disabled", "a.destroyed",
                          "c.destroyed"}));
}

TEST(Moments, ExecutionOrderRunsLowerOrdersFirstThenCreationOrder) {
    Journal j;  // outlives the engine, whose teardown still reports moments
    Engine e;
    // Made first and left at the default order, so it would lead if the order were ignored. It
    // shares that order with plain, and the tie goes to the one created earlier.
    e.CreateObject("x").AddComponent<Recorder>(&j, "late");
    auto& early = e.CreateObject("y").AddComponent<Recorder>(&j, "early");
    early.order = -10;
    // order is read when the component joins the frame, which is at the next frame
    e.CreateObject("z").AddComponent<Recorder>(&j, "plain");
    j.clear();
    e.Frame(kFrame);
    EXPECT_EQ(j, (Journal{"early.first", "late.first", "plain.first"}));
}

TEST(Moments, SceneLoadDestroysTheOldSceneAndKeepsPersistentObjects) {
    Journal j;  // outlives the engine, whose teardown still reports moments
    Engine e;
    // A scene is a callable that fills the engine when it is loaded; registering it creates
    // nothing yet.
    e.scenes().Register("A",
                        [&](Engine& en) { en.CreateObject("a").AddComponent<Recorder>(&j, "a"); });
    e.scenes().Register("B",
                        [&](Engine& en) { en.CreateObject("b").AddComponent<Recorder>(&j, "b"); });
    ASSERT_TRUE(e.scenes().LoadNow("A"));
    SceneObject& keep = e.CreateObject("keep");
    // keep is made while A is the active scene, so without this call it would go away together
    // with A.
    keep.KeepAcrossScenes();
    keep.AddComponent<Recorder>(&j, "k");
    // Uses up the first steps of a and k, so that neither turns up in the journal compared below.
    e.Frame(kFrame);
    j.clear();

    // Held by reference, so the same object can be seen to turn done once the frame has run.
    const engine::SceneLoad& load = e.scenes().LoadInBackground("B");
    EXPECT_FALSE(load.isDone) << "a background load finishes on a later frame";
    EXPECT_NE(e.FindObject("a"), nullptr);
    e.Frame(kFrame);
    EXPECT_TRUE(load.isDone);
    EXPECT_EQ(e.scenes().activeName(), "B");
    EXPECT_EQ(e.FindObject("a"), nullptr);
    EXPECT_NE(e.FindObject("keep"), nullptr);
    // No line from k: a persistent object is neither disabled nor enabled again by the change of
    // scene. A is torn down completely before B is built, and that happens early enough in the
    // frame for b to get its first step in it.
    EXPECT_EQ(j, (Journal{"a.disabled", "a.destroyed", "b.created", "b.enabled", "b.first"}));
}

TEST(Moments, UnknownSceneLogsAndKeepsTheCurrentOne) {
    Engine e;
    e.scenes().Register("A", [](Engine& en) { en.CreateObject("a"); });
    e.scenes().LoadNow("A");
    engine::LogCapture log;
    e.scenes().LoadInBackground("Nope");
    // Gives a pending load its chance to happen, so the checks below show that the failed request
    // tore nothing down.
    e.Frame(kFrame);
    // The quotes are part of the match: the message has to show the requested name inside them.
    EXPECT_TRUE(log.Contains("\"Nope\""));
    EXPECT_EQ(e.scenes().activeName(), "A");
    EXPECT_NE(e.FindObject("a"), nullptr);
}

TEST(Lookup, FindReturnsTheLiveInstanceOnAnActiveObjectOnly) {
    Engine e;
    EXPECT_EQ(e.Find<Recorder>(), nullptr);
    SceneObject& tpl = e.CreateTemplate("t");
    tpl.AddComponent<Recorder>();
    EXPECT_EQ(e.Find<Recorder>(), nullptr) << "templates are not live";
    SceneObject& off = e.CreateObject("off");
    off.SetActive(false);
    off.AddComponent<Recorder>();
    // By now one recorder sits on a template and another on an object that is switched off, and
    // neither counts as found.
    EXPECT_EQ(e.Find<Recorder>(), nullptr);
    SceneObject& on = e.CreateObject("on");
    Recorder& r = on.AddComponent<Recorder>();
    EXPECT_EQ(e.Find<Recorder>(), &r);
    e.DestroyNow(on);
    // DestroyNow takes effect before it returns, and the two recorders that remain do not step in
    // for the lost one.
    EXPECT_EQ(e.Find<Recorder>(), nullptr);
}

namespace {
// Not derived from the component base, so a search for it has to match by interface instead of by
// a concrete component class.
struct Marker {
    virtual ~Marker() = default;
};
class MarkedA : public engine::ComponentOf<MarkedA>, public Marker {};
class MarkedB : public engine::ComponentOf<MarkedB>, public Marker {};
}  // namespace

TEST(Lookup, ComponentsImplementingAnInterfaceComeInAttachOrder) {
    Engine e;
    SceneObject& o = e.CreateObject("o");
    // MarkedB goes on before MarkedA with a recorder in between, so the result must follow
    // attachment, not class names, and has to pass over a component that is no Marker.
    auto& b = o.AddComponent<MarkedB>();
    o.AddComponent<Recorder>();
    auto& a = o.AddComponent<MarkedA>();
    SceneObject& child = e.CreateObject("child", &o);
    child.AddComponent<MarkedA>();
    std::vector<Marker*> found;
    o.GetComponents(found);
    ASSERT_EQ(found.size(), 2u) << "children are not included";
    EXPECT_EQ(found[0], static_cast<Marker*>(&b));
    EXPECT_EQ(found[1], static_cast<Marker*>(&a));
}

TEST(Handles, ReportTheTargetGoneAndAreNotFooledByAReusedSlot) {
    Engine e;
    SceneObject& o = e.CreateObject("o");
    Recorder& r = o.AddComponent<Recorder>();
    engine::Handle<SceneObject> ho = &o;
    engine::Handle<Recorder> hr = &r;
    // A handle converts to one of a base type and still follows the same component, so it must
    // also report the loss below.
    engine::Handle<engine::Component> hc = hr;
    EXPECT_EQ(hc.Get(), &r);
    e.DestroyNow(o);
    EXPECT_FALSE(ho.alive());
    EXPECT_FALSE(hr.alive());
    EXPECT_FALSE(hc.alive());
    // a new object may take the same slot; the old handle must still say "gone"
    SceneObject& n = e.CreateObject("n");
    EXPECT_FALSE(ho.alive());
    EXPECT_TRUE(engine::Handle<SceneObject>(&n).alive());
    EXPECT_TRUE(engine::Handle<SceneObject>().empty());
}

namespace {
// Holds the kinds of reference a copy has to tell apart: into the subtree, out of it, several in a
// list, and to the component itself.
class Linker : public engine::ComponentOf<Linker> {
  public:
    engine::Handle<SceneObject> inside;
    engine::Handle<SceneObject> outside;
    std::vector<engine::Handle<SceneObject>> points;
    engine::Handle<Linker> self;
    int value = 0;
    // Copying reaches the handles through this visitor and redirects those that point inside the
    // copied subtree. value is not passed, as a plain number needs no redirecting.
    void Handles(engine::HandleVisitor& map) override {
        map(inside);
        map(outside);
        map(points);
        map(self);
    }
};
}  // namespace

TEST(Copies, ReproduceTheSubtreeWithFieldsAndRemapInnerReferences) {
    Engine e;
    SceneObject& world = e.CreateObject("world");
    SceneObject& tpl = e.CreateTemplate("Tile");
    tpl.tag = "ground";
    tpl.localScale = {2.f, 2.f, 1.f};
    SceneObject& p0 = e.CreateObject("Point0", &tpl);
    // Under the template's scale of 2 this offset becomes (0, 2) in the world, so in a copy placed
    // at (10, 5) this child stands at (10, 7).
    p0.localPosition = {0.f, 1.f};
    SceneObject& p1 = e.CreateObject("Point1", &tpl);
    p1.localPosition = {1.f, 0.f};
    Linker& l = tpl.AddComponent<Linker>();
    l.inside = &p0;
    l.outside = &world;
    l.points = {&p0, &p1};
    l.self = &l;
    l.value = 42;

    SceneObject& copy = e.Copy(tpl, engine::Vec3{10.f, 5.f, 0.f});
    EXPECT_EQ(copy.name, "Tile");
    EXPECT_EQ(copy.tag, "ground");
    ASSERT_EQ(copy.childCount(), 2u);
    Linker* cl = copy.GetComponent<Linker>();
    ASSERT_NE(cl, nullptr);
    EXPECT_EQ(cl->value, 42);
    // Compared by index, which relies on the copy keeping its children in the order they were
    // given to the template.
    EXPECT_EQ(cl->inside.Get(), &copy.child(0));
    EXPECT_EQ(cl->outside.Get(), &world) << "references outside the subtree stay";
    EXPECT_EQ(cl->points[1].Get(), &copy.child(1));
    EXPECT_EQ(cl->self.Get(), cl);
    EXPECT_TRUE(copy.position().Exactly({10.f, 5.f, 0.f}));
    // children follow the parent's scale
    EXPECT_TRUE(copy.child(0).position().xy() == engine::Vec2(10.f, 7.f));
    // the template itself is untouched
    EXPECT_EQ(l.inside.Get(), &p0);
}

TEST(Transforms, RotateAroundAndParentedPositions) {
    Engine e;
    SceneObject& pivot = e.CreateObject("pivot");
    pivot.SetPosition({1.f, 1.f, 0.f});
    SceneObject& o = e.CreateObject("o");
    o.SetPosition({2.f, 1.f, 0.f});
    // A quarter turn about z takes the offset (1, 0) from the pivot to (0, 1), so the object moves
    // from (2, 1) to (1, 2).
    o.RotateAround(pivot.position(), {0.f, 0.f, 1.f}, 90.f);
    EXPECT_TRUE(o.position().xy() == engine::Vec2(1.f, 2.f));
    EXPECT_FLOAT_EQ(o.eulerAngles().z, 90.f);
    o.SetParent(&pivot);
    EXPECT_TRUE(o.position().xy() == engine::Vec2(1.f, 2.f)) << "world position kept";
    // The child now sits at (0, 1) relative to the pivot, so moving the pivot to the origin
    // carries it from (1, 2) to (0, 1).
    pivot.SetPosition({0.f, 0.f, 0.f});
    EXPECT_TRUE(o.position().xy() == engine::Vec2(0.f, 1.f));
}

namespace {
// Runs `act` in its frame step once `armed` is set.
class Switcher : public engine::ComponentOf<Switcher> {
  public:
    std::function<void()> act;
    bool armed = false;
    // Must be set before the first frame, because the frame step writes through it without a
    // check.
    Journal* j = nullptr;

  protected:
    void Frame() override {
        // Written before the armed check, so the switcher shows up in each of its frames, ahead of
        // whatever act causes.
        j->push_back("switch.frame");
        if (!armed) return;
        // Disarmed before act runs, so the change happens once and the following frame shows only
        // its after-effects.
        armed = false;
        act();
    }
};

struct LoopCase {
    const char* name;
    // What the switcher does to the objects in front of it and after it in the loop.
    void (*act)(Engine& e, SceneObject& before, SceneObject& after);
    // Fixed by where each object stands in creation order: before, switch, after, last.
    Journal frames;  // the frame steps of that frame, in order
    Journal next;    // and of the frame after
    friend void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }
};

class LoopChanges : public testing::TestWithParam<LoopCase> {};

// Keeps the lines ending in .frame in their order. Others written during the same frame, such as
// after.enabled, drop out, so a case needs to list only the walk itself.
Journal FrameSteps(const Journal& j) {
    Journal out;
    for (const auto& line : j)
        if (line.ends_with(".frame")) out.push_back(line);
    return out;
}
}  // namespace

// The loops walk only what is on, yet what a step turns on or off while a loop runs is seen
// exactly as if every component were walked: on after the running one, it runs in this loop;
// in front, it waits for the next; off or gone, it is skipped; nothing runs twice.
TEST_P(LoopChanges, AreSeenInTheOrderOfTheWholeList) {
    Journal j;
    Engine e;
    e.time().physicsStep = 0.0;  // frame steps only
    SceneObject& before = e.CreateObject("before");
    before.AddComponent<Recorder>(&j, "before").recordFrames = true;
    Switcher& s = e.CreateObject("switch").AddComponent<Switcher>();
    s.j = &j;
    SceneObject& after = e.CreateObject("after");
    after.AddComponent<Recorder>(&j, "after").recordFrames = true;
    e.CreateObject("last").AddComponent<Recorder>(&j, "last").recordFrames = true;
    // Lets all four components join the loops while they are on, before two of them are taken out
    // again.
    e.Frame(kFrame);
    before.SetActive(false);
    after.SetActive(false);
    e.Frame(kFrame);  // both have left the loops' list by now
    // Captures locals by reference, which works because act is called only from the Frame calls
    // below, while they still exist.
    s.act = [&] { GetParam().act(e, before, after); };
    s.armed = true;
    j.clear();
    e.Frame(kFrame);
    EXPECT_EQ(FrameSteps(j), GetParam().frames);
    j.clear();
    e.Frame(kFrame);
    // The second frame shows whether a change that came too late for the running loop was kept for
    // the next one.
    EXPECT_EQ(FrameSteps(j), GetParam().next);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, LoopChanges,
    testing::Values(LoopCase{"OnAfter",
                             [](Engine&, SceneObject&, SceneObject& a) { a.SetActive(true); },
                             {"switch.frame", "after.frame", "last.frame"},
                             {"switch.frame", "after.frame", "last.frame"}},
                    LoopCase{"OnInFront",
                             [](Engine&, SceneObject& b, SceneObject&) { b.SetActive(true); },
                             {"switch.frame", "last.frame"},
                             {"before.frame", "switch.frame", "last.frame"}},
                    LoopCase{"BothOn",
                             [](Engine&, SceneObject& b, SceneObject& a) {
                                 // The running loop has already passed this object's place but not
                                 // that of the next one, so the same call takes effect one frame
                                 // later here than it does for after.
                                 b.SetActive(true);
                                 a.SetActive(true);
                             },
                             {"switch.frame", "after.frame", "last.frame"},
                             {"before.frame", "switch.frame", "after.frame", "last.frame"}},
                    LoopCase{"OnOffOn",
                             [](Engine&, SceneObject&, SceneObject& a) {
                                 // Two activations within one step must still give a single
                                 // after.frame, in this loop and in the next.
                                 a.SetActive(true);
                                 a.SetActive(false);
                                 a.SetActive(true);
                             },
                             {"switch.frame", "after.frame", "last.frame"},
                             {"switch.frame", "after.frame", "last.frame"}},
                    LoopCase{"OnThenGone",
                             [](Engine& e, SceneObject& b, SceneObject& a) {
                                 b.SetActive(true);
                                 a.SetActive(true);
                                 // Goes at once instead of at the end of the frame, so the loop
                                 // has to skip an object that was just switched on ahead of it and
                                 // still reach last.
                                 e.DestroyNow(a);
                             },
                             {"switch.frame", "last.frame"},
                             {"before.frame", "switch.frame", "last.frame"}},
                    LoopCase{"LastGone",
                             [](Engine& e, SceneObject&, SceneObject&) {
                                 // Looked up by name because a case is handed only before and
                                 // after. It removes the final entry while the loop is still on
                                 // its way there, so the walk has to end with the switcher.
                                 e.DestroyNow(*e.FindObject("last"));
                             },
                             {"switch.frame"},
                             {"switch.frame"}}),
    [](const testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.name); });
