/*
 * Exercises the animator's state machine, its clips and its JSON descriptions. Most panel tests
 * share a fixture that owns an engine and one animated object, set the "appear" boolean, step time
 * and then read the state name and the Appearance the clips write to. Time moves in two ways:
 * Engine::Frame runs the whole engine at a fixed step, while Animator::Advance moves a single
 * animator by an exact amount, including zero. Later tests build small definitions of their own,
 * so that each expected number can be worked out from the keys.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "host/anim/Animator.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"

using anim::Animator;
using anim::AnimatorDefinition;
using anim::Appearance;
using anim::Clip;
using anim::Ease;
using anim::Property;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Members are built in declaration order, which matters here: the engine must exist before it can
// create the panel, and the panel before it can take the animator.
struct PanelFixture : ::testing::Test {
    engine::Engine e;
    engine::SceneObject& panel = e.CreateObject("panel");
    Animator& animator = panel.AddComponent<Animator>(anim::PanelAnimation());

    // Dereferences without a check, so it relies on the panel's animation having given the panel
    // an Appearance, which it has from the moment the animator is added.
    Appearance& look() { return *panel.GetComponent<Appearance>(); }
    void Run(double seconds) {
        // The small slack stops rounding in the running sum from adding a frame: 0.6 s should be
        // 36 steps of 1/60 s, and a sum that lands just under 0.6 must not start a 37th.
        for (double t = 0; t < seconds - 1e-9; t += kFrame) e.Frame(kFrame);
    }
    // Frames until the animator is in `state`; -1 if not within `limit`.
    int FramesUntil(std::string_view state, int limit = 600) {
        // Steps before it looks, so the result counts the frame in which the state was first seen,
        // and a state that is current already still costs one frame and gives 1.
        for (int i = 1; i <= limit; ++i) {
            e.Frame(kFrame);
            if (animator.IsInState(state)) return i;
        }
        return -1;
    }
    // 0.6 s outlasts the entry tweens, so a test that calls this starts from a panel at full alpha
    // and scale.
    void Show() {
        animator.SetBool("appear", true);
        Run(0.6);
    }
};

TEST_F(PanelFixture, ABooleanTakesThePanelInAndItsClipPlays) {
    EXPECT_EQ(animator.currentStateName(), "hidden");
    EXPECT_FLOAT_EQ(look().alpha, 0.f);  // shown at once, before any frame step
    EXPECT_FLOAT_EQ(look().scale.x, 0.8f);

    // A single frame has to do both things: take the transition and play a little of the new clip,
    // which is why alpha is expected strictly between its two ends.
    animator.SetBool("appear", true);
    e.Frame(kFrame);
    EXPECT_EQ(animator.currentStateName(), "appear");
    EXPECT_GT(look().alpha, 0.f);
    EXPECT_LT(look().alpha, 1.f);

    Run(0.6);
    EXPECT_TRUE(animator.GetBool("appear"));
    EXPECT_EQ(animator.currentStateName(), "appear");
    EXPECT_FLOAT_EQ(look().alpha, 1.f);
    EXPECT_FLOAT_EQ(look().scale.x, 1.f);
}

TEST_F(PanelFixture, FadeoutBeginsOnceTheOutClipHasPlayedAndEachBeginningIsAnnounced) {
    Show();
    std::vector<std::string> begun;
    // Registered after Show, so the beginning of "appear" is not in the list and only the way out
    // is recorded.
    animator.OnStateBegins([&](std::string_view s) { begun.emplace_back(s); });

    animator.SetBool("appear", false);
    // The count includes the frame that leaves "appear". At 60 frames a second the 0.2 s fade is
    // about 12 frames, and the check below gives one away for rounding.
    int frames = FramesUntil("fadeout");
    ASSERT_GT(frames, 0);
    // 0.2 s of fading out is seen before "fadeout" begins.
    EXPECT_GE(frames, static_cast<int>(0.2 / kFrame) - 1);
    EXPECT_EQ(begun, (std::vector<std::string>{"disappear", "fadeout"}));
    EXPECT_FLOAT_EQ(look().alpha, 0.f);

    Run(0.5);
    EXPECT_EQ(begun.size(), 2u);  // staying in a state announces nothing more
}

TEST_F(PanelFixture, RestartAndAZeroStepMakeTheNextShowStartFromTheBeginning) {
    Show();
    animator.SetBool("appear", false);
    ASSERT_GT(FramesUntil("fadeout"), 0);
    int announced = 0;
    animator.OnStateBegins([&](std::string_view) { ++announced; });

    // Hider::Hide further down relies on this same pair of calls. Together they must bring back
    // the first state, the boolean's default and the pose of "hidden", without telling the
    // listeners.
    animator.Restart();
    animator.Advance(0.f);
    EXPECT_EQ(animator.currentStateName(), "hidden");
    EXPECT_FALSE(animator.GetBool("appear"));
    EXPECT_FLOAT_EQ(look().alpha, 0.f);
    EXPECT_EQ(announced, 0);  // starting over is not a state beginning

    animator.SetBool("appear", true);
    // A zero step still takes a transition that is due but spends no time in the new state, so the
    // pose is exactly the clip's first key: alpha 0 and scale 0.8.
    animator.Advance(0.f);
    EXPECT_EQ(animator.currentStateName(), "appear");
    EXPECT_FLOAT_EQ(animator.stateTime(), 0.f);
    EXPECT_FLOAT_EQ(look().alpha, 0.f);
    EXPECT_FLOAT_EQ(look().scale.x, 0.8f);
}

TEST_F(PanelFixture, AnInterruptedTweenCarriesOnFromWhereItWas) {
    animator.SetBool("appear", true);
    e.Frame(kFrame);
    e.Frame(kFrame);
    // Two frames in, the panel is only partly visible, so the fade out has to start from this
    // alpha and not from 1.
    const float halfway = look().alpha;
    ASSERT_GT(halfway, 0.f);
    ASSERT_LT(halfway, 1.f);
    animator.SetBool("appear", false);
    float last = halfway;
    for (int i = 0; i < 30; ++i) {
        e.Frame(kFrame);
        // A fade out that began at full alpha would rise above the last value and fail here. The
        // next check limits the drop in one frame to a quarter, and the 30 frames, half a second,
        // are enough to reach "fadeout".
        EXPECT_LE(look().alpha, last + 1e-6f) << "frame " << i;
        EXPECT_LT(last - look().alpha, 0.25f) << "frame " << i;  // no jump
        last = look().alpha;
    }
    EXPECT_TRUE(animator.IsInState("fadeout"));
}

// One row of the pause test: which clock the animator follows, and whether it is expected to
// finish its fade out.
struct TimeModeCase {
    bool unscaled;
    bool reachesFadeout;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. It makes failures show the mode instead of raw bytes.
void PrintTo(const TimeModeCase& c, std::ostream* os) {
    *os << (c.unscaled ? "unscaled" : "scaled");
}

// PanelFixture is a Test already, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class PausedFadeout : public PanelFixture, public ::testing::WithParamInterface<TimeModeCase> {};

TEST_P(PausedFadeout, OnlyAnUnscaledAnimatorFadesOutWhileTheGameIsPaused) {
    animator.unscaledTime = GetParam().unscaled;
    // Shown before the clock is stopped, so both modes begin the fade out from the same fully
    // visible panel.
    Show();
    e.time().SetScale(0.f);
    animator.SetBool("appear", false);
    // A full second of frames passes, but with the scale at 0 the scaled animator gets no time
    // from it and its "disappear" clip cannot end.
    Run(1.0);
    EXPECT_EQ(animator.IsInState("fadeout"), GetParam().reachesFadeout)
        << animator.currentStateName();
}

INSTANTIATE_TEST_SUITE_P(Modes, PausedFadeout,
                         ::testing::Values(TimeModeCase{true, true}, TimeModeCase{false, false}));

// The way the screen manager hides a panel: lower the boolean, wait for "fadeout", start the
// animator over and switch the panel off.
class Hider : public engine::ComponentOf<Hider> {
  public:
    engine::Handle<Animator> animator;
    // A coroutine that looks once per frame until the fade out is over. The animator handle must
    // be set before it is started, as it is used without a check.
    engine::Sequence Hide() {
        animator->SetBool("appear", false);
        while (!animator->IsInState("fadeout")) co_await engine::NextFrame();
        // Reset first, switch off last: when the panel goes inactive its animator is back in
        // "hidden" with "appear" false, ready for the next show.
        animator->Restart();
        animator->Advance(0.f);
        object().SetActive(false);
    }
};

TEST_F(PanelFixture, APanelHiddenWhilePausedIsSwitchedOffAndShowsFreshNextTime) {
    animator.unscaledTime = true;
    Hider& hider = panel.AddComponent<Hider>();
    hider.animator = &animator;
    Show();
    e.time().SetScale(0.f);
    hider.StartSequence(hider.Hide());
    // The game clock stands still but frames go on, so the waiting loop in Hide still gets its
    // turns, and the unscaled animator reaches "fadeout" for it.
    Run(0.5);
    EXPECT_FALSE(panel.activeSelf());

    // Shown again: the boolean is set while the panel is off, then it is switched on.
    animator.SetBool("appear", true);
    // Switching on must act on the boolean at once. No frame runs before the checks, so the state
    // time is 0 and alpha is the first key of "appear".
    panel.SetActive(true);
    EXPECT_EQ(animator.currentStateName(), "appear");
    EXPECT_FLOAT_EQ(animator.stateTime(), 0.f);
    EXPECT_FLOAT_EQ(look().alpha, 0.f);  // no flash of the old pose
    Run(0.6);
    EXPECT_FLOAT_EQ(look().alpha, 1.f);
}

// A one-way definition: "open" is added first and is therefore where an animator begins, and
// "Close" leads to a 0.3 s fade from which no transition returns. Getting back to "open" can then
// only come from a restart.
std::shared_ptr<AnimatorDefinition> DialogBox() {
    auto def = std::make_shared<AnimatorDefinition>();
    def->Bool("Close");
    def->AddState("open", Clip().Set(Property::Alpha, 1.f));
    def->AddState("closing", Clip().Tween(Property::Alpha, 1.f, 0.f, 0.3f));
    def->AddTransition("open", "closing").When("Close");
    return def;
}

TEST(AnimatorReactivation, StartsOverButKeepsWhatWasSetWhileOff) {
    engine::Engine e;
    engine::SceneObject& box = e.CreateObject("dialog");
    Animator& a = box.AddComponent<Animator>(DialogBox());

    a.SetBool("Close", true);
    e.Frame(kFrame);
    ASSERT_TRUE(a.IsInState("closing"));
    // "Close" was set while the box was on, so going off and on clears it together with the state.
    box.SetActive(false);
    box.SetActive(true);
    EXPECT_TRUE(a.IsInState("open"));
    EXPECT_FALSE(a.GetBool("Close"));

    box.SetActive(false);
    // Set while the box is off, the same boolean survives the restart, and switching on already
    // takes the transition it allows, with no frame in between.
    a.SetBool("Close", true);
    box.SetActive(true);
    EXPECT_TRUE(a.GetBool("Close"));
    EXPECT_TRUE(a.IsInState("closing"));

    // A restart here would clear "Close" and end in "open", as in the first round, so finding
    // "closing" shows that the state was kept.
    a.restartWhenEnabled = false;
    box.SetActive(false);
    box.SetActive(true);
    EXPECT_TRUE(a.IsInState("closing"));
}

TEST(AnimatorTransitions, AllConditionsMustHoldAndAnyStateReachesEveryOther) {
    auto def = std::make_shared<AnimatorDefinition>();
    def->Bool("a").Bool("b").Bool("reset");
    def->AddState("start");
    def->AddState("both");
    def->AddState("again");
    // Conditions chained on one transition are joined by "and": with a and b both true it must not
    // fire, and it does once b is false.
    def->AddTransition("start", "both").When("a").When("b", false);
    def->AddTransition("*", "start").When("reset");
    def->AddTransition("both", "again").When("a", false);

    engine::Engine e;
    Animator& an = e.CreateObject("o").AddComponent<Animator>(def);
    an.SetBool("a", true);
    an.SetBool("b", true);
    an.Advance(0.1f);
    EXPECT_TRUE(an.IsInState("start"));
    an.SetBool("b", false);
    an.Advance(0.1f);
    EXPECT_TRUE(an.IsInState("both"));
    an.SetBool("a", false);
    an.Advance(0.f);
    EXPECT_TRUE(an.IsInState("again"));
    an.SetBool("reset", true);
    an.Advance(0.f);
    EXPECT_TRUE(an.IsInState("start"));
    an.Advance(1.f);  // "any state" does not re-enter the state it leads to
    EXPECT_TRUE(an.IsInState("start"));
    // "reset" is still true during this step. Entering "start" again would have set its time back,
    // so a full 1.0 shows that the state was left alone.
    EXPECT_FLOAT_EQ(an.stateTime(), 1.f);
}

TEST(AnimatorTransitions, LeavingAfterTheClipCarriesTheRestOfTheStep) {
    auto def = std::make_shared<AnimatorDefinition>();
    def->AddState("first", Clip().Tween(Property::OffsetX, 0.f, 1.f, 0.5f, Ease::Linear));
    def->AddState("second", Clip().Tween(Property::OffsetY, 0.f, 1.f, 1.f, Ease::Linear));
    def->AddTransition("first", "second").AfterClip();
    engine::Engine e;
    engine::SceneObject& o = e.CreateObject("o");
    Animator& an = o.AddComponent<Animator>(def);
    an.Advance(0.4f);
    EXPECT_TRUE(an.IsInState("first"));
    // 0.4 and 0.3 make 0.7 s, and "first" lasts 0.5 s, so 0.2 s is left over for "second". Its
    // linear track covers one unit in 1 s, which puts offset y at 0.2.
    an.Advance(0.3f);
    EXPECT_TRUE(an.IsInState("second"));
    EXPECT_NEAR(an.stateTime(), 0.2f, 1e-5f);
    EXPECT_NEAR(o.GetComponent<Appearance>()->offset.y, 0.2f, 1e-5f);
    EXPECT_FLOAT_EQ(o.GetComponent<Appearance>()->offset.x, 1.f);  // held where it ended
}

TEST(AnimatorTargets, ATrackMovesTheNamedDescendantAndAMissingOneIsLoggedOnce) {
    auto def = std::make_shared<AnimatorDefinition>();
    Clip c;
    c.Tween(Property::Rotation, 0.f, 90.f, 1.f, Ease::Linear, "card");
    c.Tween(Property::Alpha, 1.f, 0.f, 1.f, Ease::Linear, "ghost");
    def->AddState("spin", std::move(c));
    engine::Engine e;
    engine::SceneObject& root = e.CreateObject("panel");
    engine::SceneObject& frame = e.CreateObject("frame", &root);
    // A grandchild of the animated object, so the lookup by name has to go deeper than direct
    // children. No object is called "ghost".
    engine::SceneObject& card = e.CreateObject("card", &frame);
    // Capturing starts before the animator is added, so a complaint made while adding it is
    // counted too.
    engine::LogCapture log;
    Animator& an = root.AddComponent<Animator>(def);
    an.Advance(0.5f);
    // The second step completes the 90 degree turn and also gives the missing target another
    // chance to be reported.
    an.Advance(0.5f);
    EXPECT_FLOAT_EQ(card.GetComponent<Appearance>()->rotation, 90.f);
    EXPECT_EQ(root.GetComponent<Appearance>(), nullptr);  // nothing keyed the panel itself
    // Counts each place where the name occurs in the log, going on one character past the last
    // match.
    size_t lines = 0;
    for (size_t at = log.text().find("ghost"); at != std::string::npos;
         at = log.text().find("ghost", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u);
}

TEST(AnimatorParameters, AnUnknownNameIsLoggedOnceAndReadsFalse) {
    engine::Engine e;
    Animator& an = e.CreateObject("o").AddComponent<Animator>(anim::PanelAnimation());
    engine::LogCapture log;
    // Misspelled on purpose. Two writes and two queries use the unknown name, and together they
    // may add only one line, counted by its newline.
    an.SetBool("apear", true);
    an.SetBool("apear", true);
    EXPECT_FALSE(an.GetBool("apear"));
    EXPECT_FALSE(an.HasParameter("apear"));
    EXPECT_EQ(std::count(log.text().begin(), log.text().end(), '\n'), 1);
    EXPECT_TRUE(log.Contains("apear"));
}

TEST(AnimatorCopies, ACopyPlaysOnItsOwnAndDoesNotCarryTheListeners) {
    engine::Engine e;
    engine::SceneObject& original = e.CreateObject("panel");
    Animator& a = original.AddComponent<Animator>(anim::PanelAnimation());
    int heard = 0;
    a.OnStateBegins([&](std::string_view) { ++heard; });
    a.SetBool("appear", true);
    a.Advance(1.f);
    ASSERT_EQ(heard, 1);
    ASSERT_FLOAT_EQ(original.GetComponent<Appearance>()->alpha, 1.f);

    engine::SceneObject& copy = e.Copy(original);
    Animator& b = *copy.GetComponent<Animator>();
    EXPECT_TRUE(b.IsInState("appear"));
    EXPECT_TRUE(b.GetBool("appear"));
    b.SetBool("appear", false);
    // One step of 1 s carries the copy through "disappear" and into "fadeout". Had the listener
    // been copied, heard would have gone from 1 to 3.
    b.Advance(1.f);
    EXPECT_TRUE(b.IsInState("fadeout"));
    EXPECT_EQ(heard, 1);
    EXPECT_FLOAT_EQ(copy.GetComponent<Appearance>()->alpha, 0.f);
    EXPECT_TRUE(a.IsInState("appear"));
    EXPECT_FLOAT_EQ(original.GetComponent<Appearance>()->alpha, 1.f);
}

TEST(AnimatorListeners, AListenerMayRemoveItselfAndSwitchThePanelOff) {
    engine::Engine e;
    engine::SceneObject& panel = e.CreateObject("panel");
    Animator& a = panel.AddComponent<Animator>(anim::PanelAnimation());
    a.unscaledTime = true;
    std::vector<std::string> seen;
    // Declared ahead of the listener, which captures it by reference: the real id is known only
    // after OnStateBegins returns, and is read later, when "fadeout" begins.
    int id = 0;
    id = a.OnStateBegins([&](std::string_view s) {
        seen.emplace_back(s);
        if (s == "fadeout") {
            // Both calls happen while the animator is in the middle of announcing a state, so it
            // has to cope with its listener list changing and its object going inactive at that
            // point.
            a.RemoveStateListener(id);
            panel.SetActive(false);
        }
    });
    a.SetBool("appear", true);
    for (int i = 0; i < 40; ++i) e.Frame(kFrame);
    a.SetBool("appear", false);
    for (int i = 0; i < 40; ++i) e.Frame(kFrame);
    EXPECT_FALSE(panel.activeSelf());
    // A second round of showing and hiding must add nothing to seen, since the listener removed
    // itself in the first.
    a.SetBool("appear", true);
    panel.SetActive(true);
    a.SetBool("appear", false);
    for (int i = 0; i < 40; ++i) e.Frame(kFrame);
    EXPECT_EQ(seen, (std::vector<std::string>{"appear", "disappear", "fadeout"}));
}

// ---- clips ----

struct SampleCase {
    anim::WrapMode wrap;
    float time;
    float expected;
};

void PrintTo(const SampleCase& c, std::ostream* os) {
    *os << "wrap " << static_cast<int>(c.wrap) << " at " << c.time;
}

class ClipSampling : public ::testing::TestWithParam<SampleCase> {};

// The track is linear from 0 to 1 over 1 s, so the sampled value equals the local time and each
// expected number can be read as the wrapped time.
TEST_P(ClipSampling, WrapsTimeAsItsModeSays) {
    Clip c;
    c.Tween(Property::Alpha, 0.f, 1.f, 1.f, Ease::Linear).Wrap(GetParam().wrap);
    const anim::Track& t = c.tracks[0];
    EXPECT_NEAR(t.Sample(c.LocalTime(GetParam().time), 0.f), GetParam().expected, 1e-5f);
}

// Once holds the nearer end outside the clip, so 7 gives 1 and -1 gives 0. Loop keeps the
// fraction, so 3.5 gives 0.5. PingPong runs back on odd passes, so 1.25 gives 0.75, and forward
// again at 2.25, giving 0.25.
INSTANTIATE_TEST_SUITE_P(Modes, ClipSampling,
                         ::testing::Values(SampleCase{anim::WrapMode::Once, 0.5f, 0.5f},
                                           SampleCase{anim::WrapMode::Once, 7.f, 1.f},
                                           SampleCase{anim::WrapMode::Once, -1.f, 0.f},
                                           SampleCase{anim::WrapMode::Loop, 1.25f, 0.25f},
                                           SampleCase{anim::WrapMode::Loop, 3.5f, 0.5f},
                                           SampleCase{anim::WrapMode::PingPong, 1.25f, 0.75f},
                                           SampleCase{anim::WrapMode::PingPong, 2.25f, 0.25f}));

class Eases : public ::testing::TestWithParam<Ease> {};

// Only the ends are checked, because between them the curves differ freely: some overshoot, one
// bounces and one holds.
TEST_P(Eases, StartAtTheFirstKeyAndLandOnTheLast) {
    EXPECT_NEAR(anim::ApplyEase(GetParam(), 0.f), 0.f, 1e-6f);
    EXPECT_NEAR(anim::ApplyEase(GetParam(), 1.f), 1.f, 1e-6f);
    EXPECT_NEAR(anim::ApplyEase(GetParam(), 2.f), 1.f, 1e-6f);  // clamped past the end
}

INSTANTIATE_TEST_SUITE_P(All, Eases,
                         ::testing::Values(Ease::Linear, Ease::Hold, Ease::InQuad, Ease::OutQuad,
                                           Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                                           Ease::InOutCubic, Ease::InOutSine, Ease::InBack,
                                           Ease::OutBack, Ease::OutBounce));

TEST(ClipKeys, MotionsAddedOneAfterAnotherShareATrack) {
    Clip c;
    c.Keys(Property::OffsetY, {{0.f, 0.f}, {0.5f, 1.f}, {1.f, 0.f}});
    // Key times count from the start of the clip, not from the end of the motion before. Both
    // calls have a key at 1.0 with value 0, so the motions join without a jump and the clip lasts
    // 2 s.
    c.Keys(Property::OffsetY, {{1.f, 0.f}, {1.5f, 2.f}, {2.f, 0.f}});
    ASSERT_EQ(c.tracks.size(), 1u);
    EXPECT_FLOAT_EQ(c.tracks[0].Sample(0.5f, 0.f), 1.f);
    EXPECT_FLOAT_EQ(c.tracks[0].Sample(1.5f, 0.f), 2.f);
    EXPECT_FLOAT_EQ(c.duration(), 2.f);
}

// ---- descriptions ----

TEST(AnimatorDescription, AJsonPanelBehavesLikeOneBuiltInCode) {
    // A key is a time, a value and an optional ease. The parameter's value in the description is
    // the one it starts with, and "fadeout" shows that a state may have no clip.
    auto j = nlohmann::json::parse(R"({
        "parameters": {"appear": false},
        "states": [
            {"name": "hidden", "clip": {"tracks": [{"property": "alpha", "keys": [[0, 0]]}]}},
            {"name": "appear", "clip": {"tracks": [
                {"property": "alpha", "fromCurrent": true, "keys": [[0, 0], [0.2, 1, "outQuad"]]}]}},
            {"name": "disappear", "clip": {"tracks": [
                {"property": "alpha", "fromCurrent": true, "keys": [[0, 1], [0.2, 0, "inQuad"]]}]}},
            {"name": "fadeout"}
        ],
        "transitions": [
            {"from": "hidden", "to": "appear", "when": {"appear": true}},
            {"from": "appear", "to": "disappear", "when": {"appear": false}},
            {"from": "disappear", "to": "fadeout", "afterClip": true}
        ]})");
    auto def = AnimatorDefinition::FromJson(j, "panel.json");
    ASSERT_NE(def, nullptr);
    engine::Engine e;
    engine::SceneObject& o = e.CreateObject("o");
    Animator& a = o.AddComponent<Animator>(def);
    a.SetBool("appear", true);
    // The zero step takes the transition, so the whole 0.3 s that follows is spent in "appear",
    // whose clip needs 0.2 s.
    a.Advance(0.f);
    a.Advance(0.3f);
    EXPECT_FLOAT_EQ(o.GetComponent<Appearance>()->alpha, 1.f);
    a.SetBool("appear", false);
    a.Advance(0.f);
    // 0.25 s outlasts the 0.2 s fade, and "afterClip" then leads on within the same step.
    a.Advance(0.25f);
    EXPECT_TRUE(a.IsInState("fadeout"));
}

class MalformedDescription : public ::testing::TestWithParam<const char*> {};

// Each text is valid JSON, so parse succeeds and it is FromJson that must refuse it: null, no
// exception, and a single line naming the source.
TEST_P(MalformedDescription, IsLoggedInOneLineNamingItsSourceAndGivesNothing) {
    engine::LogCapture log;
    auto def = AnimatorDefinition::FromJson(nlohmann::json::parse(GetParam()), "broken.json");
    EXPECT_EQ(def, nullptr);
    EXPECT_EQ(std::count(log.text().begin(), log.text().end(), '\n'), 1) << log.text();
    EXPECT_TRUE(log.Contains("broken.json"));
}

// The faults in order: not an object, no states, a state without a name, a repeated name, an
// unknown property, keys out of time order, an unknown wrap mode, a transition to an unknown
// state, a condition on an undeclared parameter, and a parameter that is not a boolean.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedDescription,
    ::testing::Values(
        R"([1, 2])", R"({"states": []})", R"({"states": [{"clip": {}}]})",
        R"({"states": [{"name": "a"}, {"name": "a"}]})",
        R"({"states": [{"name": "a", "clip": {"tracks": [{"property": "colour", "keys": [[0, 1]]}]}}]})",
        R"({"states": [{"name": "a", "clip": {"tracks": [{"property": "alpha", "keys": [[1, 0], [0, 1]]}]}}]})",
        R"({"states": [{"name": "a", "clip": {"wrap": "sometimes"}}]})",
        R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "b"}]})",
        R"({"states": [{"name": "a"}], "transitions": [{"from": "*", "to": "a", "when": {"x": true}}]})",
        R"({"parameters": {"x": 1}, "states": [{"name": "a"}]})"));

TEST(AnimatorDescription, AFileThatIsNotJsonIsLoggedAndGivesNothing) {
    engine::LogCapture log;
    // A path that cannot be read gives null and a log entry with the path, not an exception.
    EXPECT_EQ(AnimatorDefinition::LoadFile("/nonexistent/panel.json"), nullptr);
    EXPECT_TRUE(log.Contains("/nonexistent/panel.json"));
}

}  // namespace
