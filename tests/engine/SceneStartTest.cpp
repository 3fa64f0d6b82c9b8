/*
 * Checks how a group of objects built inactive is brought to life by one ActivateTogether call,
 * and that templates are found by exact name. Components are attached while their objects are off,
 * so their creation is held back until that call. The journal then shows what each creation could
 * already see and in what order the moments ran.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/engine/Engine.h"
#include "tests/engine/Recorder.h"

using engine::Engine;
using engine::SceneObject;

namespace {

// Looks up a peer at creation and writes what it found.
class Seeker : public engine::ComponentOf<Seeker> {
  public:
    // Has to be set before activation, because Created writes through it unchecked.
    std::vector<std::string>* journal = nullptr;
    std::string label;

  protected:
    void Created() override {
        journal->push_back(label + (engine().Find<enginetest::Recorder>() ? ".found" : ".missing"));
    }
};

// Switching the object off before anything is attached is what delays Created.
SceneObject& Inactive(Engine& e, const char* name) {
    SceneObject& o = e.CreateObject(name);
    o.SetActive(false);
    return o;
}

}  // namespace

TEST(SceneStart, EveryObjectIsFindableAtCreationAndMomentsRunInTheGivenOrder) {
    std::vector<std::string> journal;  // outlives the engine, whose teardown still writes to it
    Engine e;
    SceneObject& first = Inactive(e, "first");
    auto& seeker = first.AddComponent<Seeker>();
    seeker.journal = &journal;
    seeker.label = "seeker";
    SceneObject& second = Inactive(e, "second");
    second.AddComponent<enginetest::Recorder>(&journal, "peer");
    SceneObject& child = e.CreateObject("child", &second);
    child.AddComponent<enginetest::Recorder>(&journal, "child");
    SceneObject& off = e.CreateObject("off", &second);
    off.SetActive(false);
    off.AddComponent<enginetest::Recorder>(&journal, "off");

    // The seeker's object comes first, yet the peer it looks for is already there.
    e.ActivateTogether({&first, &second});
    // The first object's subtree is finished before the second's begins, and each component is
    // enabled right after its creation. "off" stays silent because its own switch is off.
    EXPECT_EQ(journal, (std::vector<std::string>{"seeker.found", "peer.created", "peer.enabled",
                                                 "child.created", "child.enabled"}));
    EXPECT_TRUE(first.activeInHierarchy());
    EXPECT_FALSE(off.activeInHierarchy());

    journal.clear();
    e.Frame(0.02);
    EXPECT_EQ(journal, (std::vector<std::string>{"peer.first", "child.first"}));
}

TEST(SceneStart, AnObjectTurnedOffByAnEarlierCreationIsSkipped) {
    std::vector<std::string> journal;  // outlives the engine, whose teardown still writes to it
    Engine e;
    struct Switcher : engine::ComponentOf<Switcher> {
        engine::Handle<SceneObject> target;
        void Created() override { target->SetActive(false); }
    };
    SceneObject& a = Inactive(e, "a");
    SceneObject& b = Inactive(e, "b");
    // The target is filled in after attaching, which works only because "a" is inactive and
    // Created has not run.
    a.AddComponent<Switcher>().target = &b;
    b.AddComponent<enginetest::Recorder>(&journal, "b");
    e.ActivateTogether({&a, &b});
    // Creating "a" switches "b" off before its turn, and that later decision wins over the group
    // activation.
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(b.activeInHierarchy());
    b.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"b.created", "b.enabled"}));
}

TEST(SceneStart, FindTemplateByExactName) {
    Engine e;
    SceneObject& t = e.CreateTemplate("Star");
    // Shares a prefix with "Star", so a prefix match could return the wrong template.
    e.CreateTemplate("StarRain");
    EXPECT_EQ(e.FindTemplate("Star"), &t);
    EXPECT_EQ(e.FindTemplate("star"), nullptr);
    EXPECT_EQ(e.FindTemplate("Missing"), nullptr);
}
