// Plays the journeys of tests/journeys/*.txt through the real scenes, each journey its own test
// (Journey.<its name in CamelCase>). A failed step reports one line: the file and line, the step
// as written, and what the game showed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/Directions.h"
#include "core/PoolManager.h"
#include "host/anim/Animator.h"
#include "host/platform/InputScript.h"
#include "host/uikit/Label.h"
#include "player/Player.h"
#include "progress/MainManager.h"
#include "run/GameFlowManager.h"
#include "run/LevelManager.h"
#include "spawn/SpawnManager.h"
#include "tests/journeys/Journey.h"
#include "tests/scenes/SceneFixture.h"
#include "tests/storage/TempFolder.h"
#include "tests/support/LogLines.h"
#include "ui/Intro.h"
#include "ui/PauseMenu.h"
#include "ui/TutorialManager.h"
#include "ui/WidgetManager.h"

namespace journeys {
namespace {

using Panel = ui::WidgetManager::Panel;
// Ties the name a journey writes to the WidgetManager member holding that panel; Resolve reads the
// member through the pointer when the step runs.
struct PanelName {
    const char* name;
    Panel ui::WidgetManager::*field;
};
// One token gives both the text and the member, so a name in the table that is not a member does
// not compile.
#define LEAFHOP_PANEL(n) \
    { #n, &ui::WidgetManager::n }
// A panel that is not listed can still be found by its object's name, since Resolve falls back to
// FindObject.
constexpr PanelName kPanels[] = {
    LEAFHOP_PANEL(MainMenu),      LEAFHOP_PANEL(PauseMenu),
    LEAFHOP_PANEL(EndGame),       LEAFHOP_PANEL(RessurectPlayer),
    LEAFHOP_PANEL(SkinsShop),     LEAFHOP_PANEL(BuyDiamonds),
    LEAFHOP_PANEL(RateUs),        LEAFHOP_PANEL(Dialog),
    LEAFHOP_PANEL(BuyEnergy),     LEAFHOP_PANEL(CollectedItem),
    LEAFHOP_PANEL(DiamondsStats), LEAFHOP_PANEL(GoalBar),
    LEAFHOP_PANEL(EnergyBar),     LEAFHOP_PANEL(StarsStats),
    LEAFHOP_PANEL(PlayButton),    LEAFHOP_PANEL(AbilityStats),
    LEAFHOP_PANEL(NewGoal),       LEAFHOP_PANEL(LoadingScreen),
    LEAFHOP_PANEL(HUD),           LEAFHOP_PANEL(Intro),
    LEAFHOP_PANEL(PopupWrapper),  LEAFHOP_PANEL(QuestMenu),
    LEAFHOP_PANEL(SettingsMenu),  LEAFHOP_PANEL(Countdown),
    LEAFHOP_PANEL(Tutorial),      LEAFHOP_PANEL(LostInternet),
    LEAFHOP_PANEL(DaysInRow),     LEAFHOP_PANEL(DailyCompleted),
    LEAFHOP_PANEL(DailyFailed),   LEAFHOP_PANEL(GoalsMap),
    LEAFHOP_PANEL(QuitGame),
};
#undef LEAFHOP_PANEL

// The Text overloads give the form in which Holds compares values. An unsigned or size_t argument
// fits all three equally well and is ambiguous, so callers cast it to std::int32_t first.
std::string Text(bool b) {
    return b ? "true" : "false";
}
// Nine significant digits tell any two floats apart, and whole numbers come out bare: 3.0 is "3".
// A float that is not exact shows it: 0.1f gives "0.100000001", so `hero.x == 0.1` would not hold
// there, while `<` and `>` work as usual.
std::string Text(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", v);
    return buffer;
}
std::string Text(std::int32_t v) {
    return std::to_string(v);
}

std::optional<double> Number(const std::string& s) {
    // strtod on an empty string stops at its end, which the check below would take for a valid 0.
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // The whole word has to be used up: "12px" stops at the `p` and is no number.
    if (end == nullptr || *end != '\0') return std::nullopt;
    return v;
}

// Joins the words from `from` up to but not including `to` with single spaces; an empty range
// gives an empty string.
std::string Join(const std::vector<std::string>& w, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i) out += (i > from ? " " : "") + w[i];
    return out;
}

// Plays one journey. TestBody hands each step to Do, which acts on the game through the fixture;
// conditions go through Holds, which gets the game's side from Query and the journey's side from
// Value. Anything wrong ends in Fail, which either lets the journey go on or marks it stopped.
class JourneyTest : public scenetest::SceneFixture {
  public:
    explicit JourneyTest(Journey journey) : journey_(std::move(journey)) {}

    void TestBody() override {
        for (const journeys::Step& step : journey_.steps) {
            step_ = &step;
            Do(step);
            // Two kinds of stop: a fatal assertion inside a fixture helper only returns from that
            // helper, so it is asked for here, while Fail records a failure that gtest does not
            // count as fatal and sets stopped_ instead.
            if (HasFatalFailure() || stopped_) return;
        }
    }

  private:
    // One line: where, the step as written, what was seen.
    void Fail(const std::string& seen, bool fatal = false) {
        const std::string where = journey_.file + ":" + std::to_string(step_->line);
        // The place is given to gtest and repeated in the message, so that one line of output
        // holds it all, as in `planted.txt:4: expect score == 1: saw score = "0"`.
        ADD_FAILURE_AT(journey_.file.c_str(), step_->line)
            << where << ": " << step_->text << ": " << seen;
        // Only sets the flag; the step itself ends because callers write `return Fail(...)`.
        if (fatal) stopped_ = true;
    }

    // Looked up at each call and not kept, because a step may load another scene or make a new
    // engine. Either may be null, and callers check before use.
    run::GameFlowManager* flow() { return e().Find<run::GameFlowManager>(); }
    player::Player* hero() { return e().Find<player::Player>(); }
    // False as well when there is no character, so waiting on it also waits for one to appear.
    bool InputOpen() { return hero() && hero()->CanHandleInput(); }

    // Finds an object by path: for `PauseMenu/Resume`, the panel PauseMenu and then its child
    // Resume. An empty path, an unknown first name or a child that is not there gives null.
    engine::SceneObject* Resolve(const std::string& path) {
        std::vector<std::string> parts;
        std::stringstream in(path);
        for (std::string p; std::getline(in, p, '/');) parts.push_back(p);
        if (parts.empty()) return nullptr;
        engine::SceneObject* o = nullptr;
        // Panels come first, so a panel's name wins over another object of the same name. With no
        // WidgetManager in the scene, or nothing in the member, the search by object name takes
        // over.
        if (auto* w = e().Find<ui::WidgetManager>())
            for (const PanelName& p : kPanels)
                if (parts[0] == p.name) o = (w->*p.field).Get();
        if (!o) o = e().FindObject(parts[0]);
        for (std::size_t i = 1; o && i < parts.size(); ++i) o = o->FindChild(parts[i]);
        return o;
    }

    // The value a query names, as text; nullopt with `why` for an unknown query.
    std::optional<std::string> Query(const std::vector<std::string>& q, std::string& why) {
        // There is a first word to read: CheckCondition wants one before the operator, and `let`
        // has at least one after the `=`.
        const std::string& name = q[0];
        // A name with spaces needs no quotes in most queries, as the rest of the words are joined
        // again. The anim queries take single words by position, so there a path with spaces must
        // be quoted.
        const std::string arg = Join(q, 1, q.size());
        auto* flow = this->flow();
        auto* state = this->state();
        // When the thing asked about is absent, the branches below answer with a word such as "no
        // run" and not with nullopt. So `until score == 1` keeps waiting until a run exists,
        // whereas an ordering such as `score > 1` meets a word that is no number and stops the
        // journey.
        if (name == "scene") return scene();
        if (name == "loading") return Text(e().scenes().loading());
        if (name == "paused") return Text(e().time().scale() == 0.f);
        if (name == "time-scale") return Text(double{e().time().scale()});
        if (name == "lesson") return Lesson() ? Lesson()->name : std::string("none");
        if (name == "input-open") return Text(InputOpen());
        if (name == "tutorial-manager") return Text(e().Find<ui::TutorialManager>() != nullptr);
        if (name == "intro.telling") {
            auto* intro = e().Find<ui::Intro>();
            return Text(intro != nullptr && intro->telling());
        }
        // An absent intro and one without a dialog pack both count as 0 lines.
        if (name == "intro.lines") {
            auto* intro = e().Find<ui::Intro>();
            return Text(static_cast<std::int32_t>(
                intro && intro->dialogPack ? intro->dialogPack->dialogs.size() : 0));
        }
        if (name == "object") return Text(e().FindObject(arg) != nullptr);
        if (name == "played") {
            int n = 0;
            // Each play of the clip in the history adds one, so a sound heard twice gives 2.
            for (const auto& p : audio().History()) n += p.clip == arg;
            return Text(n);
        }
        if (name == "log") return Text(testsupport::LinesWith(log_, arg));
        // Without a path the name falls through to the unknown-query error at the end, so q[1] is
        // there to read.
        if ((name == "anim-state" || name == "anim-bool") && q.size() >= 2) {
            engine::SceneObject* o = Resolve(q[1]);
            auto* animator = o ? o->GetComponent<anim::Animator>() : nullptr;
            if (!animator) return std::string("no animator");
            if (name == "anim-state") return std::string(animator->currentStateName());
            if (q.size() != 3) {
                why = "expected: anim-bool <path> <parameter>";
                return std::nullopt;
            }
            return Text(animator->GetBool(q[2]));
        }
        if (name == "loader.level") {
            auto* loader = e().Find<run::LevelManager>();
            return loader ? loader->levelName : std::string("no loader");
        }
        if (name == "active" || name == "shown" || name == "text") {
            engine::SceneObject* o = Resolve(arg);
            // `expect active <path> == missing` can therefore check that an object is not there at
            // all.
            if (!o) return std::string("missing");
            if (name == "active") return Text(o->activeInHierarchy());
            if (name == "shown") return Text(o->activeSelf());
            auto* label = o->GetComponent<uikit::Label>();
            return label ? label->text : std::string("no label");
        }
        if (name == "score" || name == "stars" || name == "tutorial-step" || name == "run-ended" ||
            name == "run.id") {
            if (!flow) return std::string("no run");
            if (name == "score") return Text(flow->score);
            if (name == "stars") return Text(flow->stars);
            if (name == "tutorial-step") return Text(flow->tutorialStep);
            if (name == "run-ended") return Text(flow->isEnded());
            return Text(static_cast<std::int32_t>(flow->slotIndex())) + "." +
                   Text(static_cast<std::int32_t>(flow->slotGeneration()));
        }
        // A name under `hero.`, `state.` or `saved.` that matches nothing leaves its block and
        // ends as an unknown query, but only once the object exists; before that the answer is the
        // word for its absence.
        if (name.starts_with("hero.")) {
            auto* h = hero();
            if (!h) return std::string("no character");
            const engine::Vec2 at = h->object().position().xy();
            if (name == "hero.x") return Text(double{at.x});
            if (name == "hero.y") return Text(double{at.y});
            if (name == "hero.moving") return Text(h->isMoving);
        }
        if (name.starts_with("state.")) {
            if (!state) return std::string("no game state");
            if (name == "state.id")
                return Text(static_cast<std::int32_t>(state->slotIndex())) + "." +
                       Text(static_cast<std::int32_t>(state->slotGeneration()));
            if (name == "state.tutorialCompleted") return Text(state->tutorialCompleted);
            if (name == "state.isGameLoaded") return Text(state->isGameLoaded);
            if (name == "state.bestScore") return Text(state->bestScore);
            if (name == "state.stars") return Text(state->stars);
            if (name == "state.energy") return Text(state->energy);
            if (name == "state.diamonds") return Text(state->diamonds);
        }
        // Asks the saved record, while `state.` reads the live object: after `set state.stars 5`
        // the two can differ until the game saves.
        if (name.starts_with("saved.")) {
            const auto saved = SavedRecord();
            if (!saved) return std::string("nothing saved");
            if (name == "saved.tutorialCompleted") return Text(saved->tutorialCompleted);
            if (name == "saved.bestScore") return Text(saved->bestScore);
            if (name == "saved.stars") return Text(saved->stars);
            if (name == "saved.energy") return Text(saved->energy);
        }
        why = "unknown query \"" + name + "\"";
        return std::nullopt;
    }

    // `$name`, `$name+N`, `$name-N`, or the word itself.
    std::optional<std::string> Value(const std::string& word, std::string& why) {
        if (word.empty() || word[0] != '$') return word;
        // The first `+` or `-` ends the name, so a remembered name must contain neither:
        // `$best-score` looks for `best`. No spaces may stand around the sign, or they become part
        // of the name.
        std::size_t sign = word.find_first_of("+-", 1);
        const std::string name = word.substr(1, sign == std::string::npos ? word.npos : sign - 1);
        auto it = remembered_.find(name);
        if (it == remembered_.end()) {
            why = "nothing remembered as \"" + name + "\"";
            return std::nullopt;
        }
        // Without a sign the text comes back as it was stored, so remembered words work as well as
        // numbers.
        if (sign == std::string::npos) return it->second;
        const auto base = Number(it->second);
        const auto delta = Number(word.substr(sign + 1));
        if (!base || !delta) {
            why = "\"" + word + "\" is not a number";
            return std::nullopt;
        }
        // With score remembered as "3", `$score+1` gives "4". The result is text again, for Holds
        // to compare.
        return Text(word[sign] == '+' ? *base + *delta : *base - *delta);
    }

    // Whether every clause holds; `seen` tells what each query gave.
    std::optional<bool> Holds(const std::vector<std::string>& w, std::size_t from, std::size_t to,
                              std::string& seen, std::string& why) {
        seen.clear();
        bool all = true;
        std::size_t start = from;
        // Runs one past the last word, so the end of the range closes the last clause just as an
        // `and` does. For `expect score == 1 and scene == Game`, from is 1 and to is 8: the
        // clauses close at 4 and at 8.
        for (std::size_t i = from; i <= to; ++i) {
            // `i < to` must be tested first, since for `expect` to is the size of w and w[to] does
            // not exist.
            if (i < to && w[i] != "and") continue;
            // CheckCondition has made sure that each clause has an operator, so the search ends on
            // one before reaching i.
            std::size_t op = start;
            while (op < i && w[op] != "==" && w[op] != "!=" && w[op] != "<" && w[op] != ">" &&
                   w[op] != "<=" && w[op] != ">=")
                ++op;
            const std::vector<std::string> query(w.begin() + static_cast<long>(start),
                                                 w.begin() + static_cast<long>(op));
            const auto got = Query(query, why);
            if (!got) return std::nullopt;
            const auto want = Value(Join(w, op + 1, i), why);
            if (!want) return std::nullopt;
            const std::string& o = w[op];
            bool ok = false;
            // Two numbers are compared by value, so "1" equals "1.0"; if either side is not a
            // number, equality compares the texts.
            const auto a = Number(*got), b = Number(*want);
            if (a && b)
                ok = o == "=="   ? *a == *b
                     : o == "!=" ? *a != *b
                     : o == "<"  ? *a < *b
                     : o == ">"  ? *a > *b
                     : o == "<=" ? *a <= *b
                                 : *a >= *b;
            else if (o == "==" || o == "!=")
                ok = (*got == *want) == (o == "==");
            else {
                // An ordering between words has no answer, so the journey is stopped and the
                // clause is not merely counted as false.
                why = "\"" + *got + "\" and \"" + *want + "\" are not both numbers";
                return std::nullopt;
            }
            // A false clause does not end the loop: the later queries are still asked, so a
            // failure message shows them all, as in `score = "0", scene = "Game"`.
            all = all && ok;
            seen +=
                (seen.empty() ? "" : ", ") + Join(query, 0, query.size()) + " = \"" + *got + "\"";
            start = i + 1;
        }
        return all;
    }

    // Takes whole numbers from zero up; 2.5 becomes 2 in the cast, no longer matches and fails.
    // The caller goes on with the returned 0, and TestBody stops the journey after the step.
    int Count(const std::string& word) {
        const auto n = Number(word);
        if (!n || *n < 0 || *n != static_cast<int>(*n)) {
            Fail("\"" + word + "\" is not a count", true);
            return 0;
        }
        return static_cast<int>(*n);
    }

    void PressKeys(const std::string& names) {
        // All names are read before any key goes down, so an unknown one leaves no key held.
        std::vector<engine::Key> keys;
        std::stringstream in(names);
        for (std::string k; std::getline(in, k, '+');) {
            engine::Key key{};
            if (!platform::InputScript::KeyNamed(k, key))
                return Fail("unknown key \"" + k + "\"", true);
            keys.push_back(key);
        }
        // The keys go down together for one frame and up together for another. A `press` thus
        // takes two frames, and the same key in the next step is a new press.
        for (engine::Key k : keys) e().input().KeyPressed(k);
        Frames(1);
        for (engine::Key k : keys) e().input().KeyReleased(k);
        Frames(1);
    }

    // ParseJourneys has checked the name and the number of words, so each branch can index w
    // directly. What the words mean, such as a direction, a key or a template, is checked here and
    // stops the journey when it is wrong.
    void Do(const journeys::Step& s) {
        const auto& w = s.words;
        const std::string& verb = w[0];
        std::string why, seen;
        if (verb == "start") {
            Start();
        } else if (verb == "restart") {
            // Values remembered by `let` belong to the test and not to the engine, so they outlive
            // the restart and can be compared with what comes after it.
            NewEngine();
            Start();
        } else if (verb == "returning-player") {
            // The callback changes nothing on the manager; a journey changes fields with later
            // `set` steps.
            ReturningPlayer([](progress::MainManager&) {});
        } else if (verb == "close-offers") {
            CloseOffers();
        } else if (verb == "seed") {
            e().random().Seed(static_cast<std::uint32_t>(Count(w[1])));
        } else if (verb == "frames") {
            Frames(Count(w[1]));
        } else if (verb == "press") {
            PressKeys(w[1]);
        } else if (verb == "swipe") {
            const std::map<std::string, engine::Vec2> ways = {{"up", core::Directions::up},
                                                              {"down", core::Directions::down},
                                                              {"left", core::Directions::left},
                                                              {"right", core::Directions::right}};
            auto it = ways.find(w[1]);
            if (it == ways.end()) return Fail("not a direction (up, down, left, right)", true);
            Swipe(it->second);
        } else if (verb == "tap") {
            // Found at the moment of the tap, so a panel that appears late needs an `until` step
            // before it.
            engine::SceneObject* o = Resolve(w[1]);
            if (!o) return Fail("no such object in scene \"" + scene() + "\"", true);
            Tap(*o);
        } else if (verb == "sent-away") {
            e().input().SentAway();
        } else if (verb == "die") {
            if (!hero()) return Fail("no character", true);
            // Calls the character's own death handler, so no hazard has to be met.
            hero()->onDie();
        } else if (verb == "clear-hazards" || verb == "safe-hop") {
            // Both steps begin by taking away what is spawned; `safe-hop` then goes on to make one
            // hop.
            auto* spawner = e().Find<spawn::SpawnManager>();
            if (!spawner || !flow()) return Fail("no run", true);
            spawner->DestroySpawned();
            if (verb == "clear-hazards") return;
            // A hop up, with the hazard the move may drop in the way taken away as it lands.
            const int before = flow()->score;
            // The press lasts one frame, in which the move starts. Hazards are removed right after
            // that frame, since the clearing above could not reach one dropped by this move.
            e().input().KeyPressed(engine::Key::W);
            Frames(1);
            e().input().KeyReleased(engine::Key::W);
            for (spawn::ObjectList* placed :
                 {&spawner->spawnedInstant, &spawner->oldSpawnedInstant})
                for (const auto& h : *placed)
                    if (h) e().Find<core::PoolManager>()->DestroySpawned(*h);
            // Waits for the point and for open input, so the next step can move at once. The score
            // must be exactly one more: from 3 it waits for 4, and any other number runs out the
            // 240 frames.
            if (!RunUntil([&] { return flow()->score == before + 1 && InputOpen(); }, 240))
                return Fail("no hop within 240 frames: score = " + Text(flow()->score) +
                                ", input-open = " + Text(InputOpen()),
                            true);
        } else if (verb == "place") {
            const engine::SceneObject* t = e().FindTemplate(w[1]);
            const auto dx = Number(w[2]), dy = Number(w[3]);
            if (!t || !dx || !dy || !hero())
                return Fail("no such template, offset or character", true);
            // The offset counts from where the character stands now: at (2, 5), `place <template>
            // 1 0` puts the object at (3, 5).
            const engine::Vec2 at = hero()->object().position().xy() +
                                    engine::Vec2{static_cast<float>(*dx), static_cast<float>(*dy)};
            if (e().Find<core::PoolManager>()->Spawn(*t, at) == nullptr)
                return Fail("the pool gave nothing", true);
        } else if (verb == "pause") {
            auto* menu = e().Find<ui::PauseMenu>();
            if (!menu) return Fail("no pause menu", true);
            // Calls the menu directly, so no button has to be on screen.
            menu->Pause();
        } else if (verb == "set") {
            const auto v = Number(w[2]);
            auto* state = this->state();
            std::int32_t* field = nullptr;
            // `stars` belongs to the current run and `state.stars` to the game state. A field
            // whose owner does not exist stays null and fails below.
            if (w[1] == "stars" && flow()) field = &flow()->stars;
            if (state && w[1] == "state.bestScore") field = &state->bestScore;
            if (state && w[1] == "state.stars") field = &state->stars;
            if (state && w[1] == "state.energy") field = &state->energy;
            if (state && w[1] == "state.diamonds") field = &state->diamonds;
            bool* flag = nullptr;
            if (state && w[1] == "state.tutorialCompleted") flag = &state->tutorialCompleted;
            if (state && w[1] == "state.hasEndlessEnergy") flag = &state->hasEndlessEnergy;
            // A flag takes only the words true and false. `set state.tutorialCompleted 1` passes
            // this by, finds no number field and fails.
            if (flag && (w[2] == "true" || w[2] == "false")) {
                *flag = w[2] == "true";
                return;
            }
            // A fraction is accepted but cut off by the cast below: 2.7 is stored as 2.
            if (!field || !v) return Fail("not a field that can be set, or not a number", true);
            *field = static_cast<std::int32_t>(*v);
        } else if (verb == "save") {
            if (!state()) return Fail("no game state", true);
            state()->SaveData();
        } else if (verb == "request-scene") {
            auto* loader = e().Find<run::LevelManager>();
            if (!loader) return Fail("no scene loader", true);
            // Asks the game's own loader and does not wait or look at a result; a `wait-scene`
            // step is what confirms the arrival.
            loader->LoadLevelByName(w[1]);
        } else if (verb == "load-scene") {
            if (!e().scenes().LoadNow(w[1])) return Fail("the scene did not load", true);
        } else if (verb == "wait-scene") {
            // The parser lets through two or four words here, so without four there is no limit
            // given and 600 frames apply.
            const int within = w.size() == 4 ? Count(w[3]) : 600;
            if (!RunUntilScene(w[1], within))
                return Fail("after " + Text(within) + " frames the scene is \"" + scene() + "\"" +
                                (e().scenes().loading() ? " (loading)" : ""),
                            true);
        } else if (verb == "until") {
            const int within = Count(w.back());
            bool failed = false;
            const bool done = RunUntil(
                [&] {
                    // The last two words are `within` and its count, so the condition ends before
                    // them. `seen` is filled anew at each check, and a timeout reports what the
                    // last one saw.
                    const auto h = Holds(w, 1, w.size() - 2, seen, why);
                    // A condition that cannot be judged returns true to end the wait at once;
                    // `failed` keeps that apart from success.
                    if (!h) failed = true;
                    return !h || *h;
                },
                within);
            if (failed) return Fail(why, true);
            if (!done) return Fail("not within " + Text(within) + " frames: " + seen, true);
        } else if (verb == "expect") {
            const auto h = Holds(w, 1, w.size(), seen, why);
            if (!h) return Fail(why, true);
            // Not fatal, unlike a failed wait: the steps after it still run and may report more.
            if (!*h) Fail("saw " + seen);
        } else if (verb == "let") {
            // Words 1 and 2 are the name and the `=`; the query starts at word 3.
            const std::vector<std::string> q(w.begin() + 3, w.end());
            const auto got = Query(q, why);
            if (!got) return Fail(why, true);
            // Keeps the text as it is now, not the query, so later changes in the game do not
            // alter it. A second `let` with the same name replaces the value.
            remembered_[w[1]] = *got;
        }
    }

    Journey journey_;
    // Points into journey_.steps, which does not change while the test runs. Fail reads it, so it
    // must be set before a step can fail.
    const journeys::Step* step_ = nullptr;
    bool stopped_ = false;
    std::map<std::string, std::string> remembered_;
};

// A file that does not read is one failing test that says why.
class UnreadableJourney : public ::testing::Test {
  public:
    explicit UnreadableJourney(std::string error) : error_(std::move(error)) {}
    void TestBody() override { ADD_FAILURE() << error_; }

  private:
    std::string error_;
};

// Binary mode leaves line ends as they are; the parser treats a carriage return as a space.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Every journey file of the folder, each journey its own test; before main, so that listing
// the tests finds them.
// LEAFHOP_JOURNEYS names another folder (the runner's own check plants faulty journeys there).
const bool registered = [] {
    const char* other = std::getenv("LEAFHOP_JOURNEYS");
    const std::filesystem::path folder = other ? other : LEAFHOP_JOURNEYS_DIR;
    std::vector<std::filesystem::path> files;
    // CMakeLists.txt has the extension of a journey file too, so it is left out by name.
    // Subfolders are not entered.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".txt" && entry.path().filename() != "CMakeLists.txt")
            files.push_back(entry.path());
    // The directory gives its entries in no fixed order; sorting keeps the order in which tests
    // are registered the same from run to run.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        // A folder named by the variable keeps full paths in its messages, which the check below
        // relies on; the usual folder gets a path from the top of the source tree.
        const std::string file =
            other ? path.string() : "tests/journeys/" + path.filename().string();
        // A new list for each file, so the parser's search for a second journey of the same name
        // stays within that file.
        std::vector<Journey> found;
        std::string error;
        if (!ParseJourneys(ReadAll(path), file, found, error)) {
            ::testing::RegisterTest(
                "JourneyFile", IdOf(path.stem().string()).c_str(), nullptr, nullptr, file.c_str(),
                1, [error]() -> ::testing::Test* { return new UnreadableJourney(error); });
            // Journeys read before the bad line are dropped with the rest: the file becomes a
            // single failing test.
            continue;
        }
        // The factory is called long after `found` is gone, so it holds its own copy of the
        // journey.
        for (const Journey& j : found)
            ::testing::RegisterTest("Journey", j.id.c_str(), nullptr, nullptr, file.c_str(), j.line,
                                    [j]() -> JourneyTest* { return new JourneyTest(j); });
    }
    return true;
}();

// The runner on journeys planted with faults, played in a child process as ctest plays them:
// each fault is one line with the file and line, the step and what the game showed.
TEST(JourneyRunner, APlantedFaultFailsWithTheFileLineStepAndWhatWasSeen) {
    // The child inherits the variable. Its filter already leaves this test out, but without the
    // skip a run with the variable set and no filter would start children again.
    if (std::getenv("LEAFHOP_JOURNEYS")) GTEST_SKIP() << "already the child of this check";
    testing_support::TempFolder folder;
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before the child reads it. The line numbers expected below count from this text: `expect
    // score == 1` is the fourth line.
    std::ofstream(folder / "planted.txt") << "test \"Planted wrong score\"\n"
                                             "start\n"
                                             "wait-scene Game\n"
                                             "expect score == 1\n"
                                             "expect scene == Game\n"
                                             "test \"Planted wait\"\n"
                                             "start\n"
                                             "until scene == Nowhere within 5\n"
                                             "expect scene == never-reached\n"
                                             "test \"Planted missing button\"\n"
                                             "start\n"
                                             "tap HUD/NoSuchButton\n";
    std::ofstream(folder / "unreadable.txt") << "test \"Unreadable\"\nstart\nhop up\n";
    // The program's path is resolved here because inside the shell /proc/self/exe would be the
    // shell. The variable is set for the child alone, and 2>&1 brings its error output into the
    // same pipe.
    const std::string command = "LEAFHOP_JOURNEYS='" + folder.path().string() + "' '" +
                                std::filesystem::read_symlink("/proc/self/exe").string() +
                                "' --gtest_filter='Journey.*:JourneyFile.*' 2>&1";
    FILE* child = ::popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    std::string out;
    char buffer[4096];
    // Reads to the end of the output before pclose; closing the pipe earlier would cut the child
    // off while it is still writing.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, child)) > 0;)
        out.append(buffer, n);
    const int status = ::pclose(child);
    EXPECT_NE(status, 0) << "the faults fail the run";
    // The child was given a folder through the variable, so its messages start with the full path.
    const std::string at = folder.path().string() + "/";
    // The second and third texts count on Loading still being the scene just after `start`, so
    // they must change if the game begins in another one.
    const char* lines[] = {
        "planted.txt:4: expect score == 1: saw score = \"0\"",
        "planted.txt:8: until scene == Nowhere within 5: not within 5 frames: scene = \"Loading\"",
        "planted.txt:12: tap HUD/NoSuchButton: no such object in scene \"Loading\"",
        "unreadable.txt:3: unknown step \"hop\"",
    };
    for (const char* line : lines)
        EXPECT_NE(out.find(at + line), std::string::npos) << line << "\n" << out;
    // Three journeys and one unreadable file make four tests, and none of them may pass.
    EXPECT_NE(out.find("[  PASSED  ] 0 tests"), std::string::npos) << out;
    EXPECT_EQ(out.find("never-reached\": saw"), std::string::npos)
        << "a failed wait stops its journey";
}

}  // namespace
}  // namespace journeys
