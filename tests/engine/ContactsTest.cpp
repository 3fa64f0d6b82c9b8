#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "Recorder.h"

using engine::Engine;
using engine::SceneObject;
using engine::Vec3;
using enginetest::Recorder;
using Journal = std::vector<std::string>;

namespace {
struct ContactFixture : ::testing::Test {
    Journal j;
    Engine e;
    SceneObject& player = e.CreateObject("Player");
    SceneObject& enemy = e.CreateObject("Enemy");
    void SetUp() override {
        player.AddComponent<engine::CircleShape>(0.5f);
        player.AddComponent<Recorder>(&j, "p");
        enemy.AddComponent<engine::BoxShape>(engine::Vec2{1.f, 1.f});
        enemy.AddComponent<Recorder>(&j, "e");
        enemy.SetPosition({5.f, 0.f, 0.f});
        e.Frame(0.02);
        j.clear();
    }
};
}  // namespace

TEST_F(ContactFixture, BeginsOnceWhileTouchingAndEndsOnSeparation) {
    enemy.SetPosition({0.8f, 0.f, 0.f});
    e.Frame(0.02);
    EXPECT_EQ(j, (Journal{"p.begins:Enemy", "e.begins:Player"}));
    j.clear();
    for (int i = 0; i < 5; ++i) e.Frame(0.02);
    EXPECT_TRUE(j.empty()) << "no repeat while the contact lasts";
    enemy.SetPosition({3.f, 0.f, 0.f});
    e.Frame(0.02);
    EXPECT_EQ(j, (Journal{"p.ends:Enemy", "e.ends:Player"}));
}

TEST_F(ContactFixture, DeactivatingOneSideEndsTheContactForBoth) {
    enemy.SetPosition({0.f, 0.f, 0.f});
    e.Frame(0.02);
    j.clear();
    enemy.SetActive(false);
    EXPECT_EQ(j, (Journal{"e.disabled", "p.ends:Enemy", "e.ends:Player"}));
    EXPECT_EQ(e.contacts().contactCount(), 0u);
    j.clear();
    enemy.SetActive(true);
    e.Frame(0.02);
    EXPECT_EQ(std::count(j.begin(), j.end(), "p.begins:Enemy"), 1);
}

TEST_F(ContactFixture, DestroyingOneSideEndsTheContact) {
    enemy.SetPosition({0.f, 0.f, 0.f});
    e.Frame(0.02);
    j.clear();
    e.Destroy(enemy);
    e.Frame(0.02);
    EXPECT_NE(std::find(j.begin(), j.end(), "p.ends:Enemy"), j.end());
    EXPECT_EQ(e.contacts().contactCount(), 0u);
}

TEST_F(ContactFixture, NoStepNoContactWhilePaused) {
    e.time().SetScale(0.f);
    enemy.SetPosition({0.f, 0.f, 0.f});
    e.Frame(0.02);
    EXPECT_TRUE(j.empty());
}

TEST_F(ContactFixture, PointQueryFindsTheShapesUnderAPoint) {
    std::vector<engine::Shape*> hits;
    e.contacts().ShapesAt({5.4f, 0.4f}, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(&hits[0]->object(), &enemy);
    e.contacts().ShapesAt({2.f, 2.f}, hits);
    EXPECT_TRUE(hits.empty());
}

TEST_F(ContactFixture, AHandlerThatEndsAnotherContactGetsEveryDeliveryInOrder) {
    // The player's first component turns the snare off when it touches the enemy; the snare's
    // contact with the player ends from inside that delivery, and the player's later
    // components still hear about the enemy.
    struct Switcher : engine::ComponentOf<Switcher> {
        engine::Handle<SceneObject> snare;
        void ContactBegins(SceneObject& other) override {
            if (other.name == "Enemy") snare->SetActive(false);
        }
    };
    SceneObject& snare = e.CreateObject("Snare");
    snare.AddComponent<engine::CircleShape>(0.5f);
    snare.AddComponent<Recorder>(&j, "s");
    snare.SetPosition({0.2f, 0.f, 0.f});
    SceneObject& hero = e.CreateObject("Hero");
    hero.AddComponent<engine::CircleShape>(0.5f);
    hero.AddComponent<Switcher>().snare = &snare;
    hero.AddComponent<Recorder>(&j, "h1");
    hero.AddComponent<Recorder>(&j, "h2");
    e.Frame(0.02);
    j.clear();
    enemy.SetPosition({0.6f, 0.f, 0.f});
    e.Frame(0.02);
    auto at = [&](const char* s) { return std::find(j.begin(), j.end(), s) - j.begin(); };
    ASSERT_NE(at("h1.begins:Enemy"), static_cast<long>(j.size()));
    EXPECT_NE(at("h1.ends:Snare"), static_cast<long>(j.size()));
    EXPECT_NE(at("s.ends:Hero"), static_cast<long>(j.size()));
    EXPECT_LT(at("h1.begins:Enemy"), at("h2.begins:Enemy"));
    EXPECT_EQ(std::count(j.begin(), j.end(), "h2.begins:Enemy"), 1);
}

TEST_F(ContactFixture, SwitchingOffOneOfACrowdEndsEachContactOnceThoughHandlersSwitchOffOthers) {
    // Nine objects all touch each other. The last by handle goes off; as its contacts end, a
    // handler on every other object switches off the one before it, so contacts that come
    // before the one being told leave the list from inside that telling: none may be told
    // twice or missed.
    struct Chain : engine::ComponentOf<Chain> {
        engine::Handle<SceneObject> leaving, before;
        void ContactEnds(SceneObject& other) override {
            if (leaving == &other && before) before->SetActive(false);
        }
    };
    std::vector<SceneObject*> crowd;
    for (int i = 0; i < 9; ++i) {
        SceneObject& o = e.CreateObject("C" + std::to_string(i));
        o.SetPosition({20.f + 0.1f * static_cast<float>(i), 0.f, 0.f});
        o.AddComponent<engine::CircleShape>(1.f);
        o.AddComponent<Recorder>(&j, o.name);
        crowd.push_back(&o);
    }
    std::sort(crowd.begin(), crowd.end(), [](SceneObject* l, SceneObject* r) {
        return l->handle().index() < r->handle().index();
    });
    SceneObject& leaving = *crowd.back();
    crowd.pop_back();
    for (size_t i = 1; i < crowd.size(); i += 2) {
        Chain& chain = crowd[i]->AddComponent<Chain>();
        chain.leaving = &leaving;
        chain.before = crowd[i - 1];
    }
    e.Frame(0.02);
    ASSERT_EQ(e.contacts().contactCount(), 9u * 8u / 2u);
    j.clear();
    leaving.SetActive(false);
    for (SceneObject* o : crowd) {
        EXPECT_EQ(std::count(j.begin(), j.end(), leaving.name + ".ends:" + o->name), 1) << o->name;
        EXPECT_EQ(std::count(j.begin(), j.end(), o->name + ".ends:" + leaving.name), 1) << o->name;
    }
    // Four stay on, touching each other.
    EXPECT_EQ(e.contacts().contactCount(), 4u * 3u / 2u);
    const auto ends = std::count_if(
        j.begin(), j.end(), [](const std::string& l) { return l.find(".ends:") != l.npos; });
    EXPECT_EQ(ends, 2 * (9 * 8 / 2 - 4 * 3 / 2));
}

TEST_F(ContactFixture, PointQueryKeepsTheOrderTheShapesWereSwitchedOnIn) {
    std::vector<SceneObject*> stack;
    for (const char* name : {"A", "B", "C", "D"}) {
        SceneObject& o = e.CreateObject(name);
        o.SetPosition({-5.f, 0.f, 0.f});
        o.AddComponent<engine::CircleShape>(0.5f);
        stack.push_back(&o);
    }
    auto under = [&] {
        std::vector<engine::Shape*> hits;
        e.contacts().ShapesAt({-5.f, 0.f}, hits);
        std::string names;
        for (engine::Shape* s : hits) names += s->object().name;
        return names;
    };
    EXPECT_EQ(under(), "ABCD");
    stack[1]->SetActive(false);
    EXPECT_EQ(under(), "ACD");
    stack[1]->SetActive(true);
    stack[0]->SetActive(false);
    EXPECT_EQ(under(), "CDB");
    e.Frame(0.02);
    EXPECT_EQ(under(), "CDB");
    stack[0]->SetActive(true);
    stack[2]->SetActive(false);
    stack[2]->SetActive(true);
    EXPECT_EQ(under(), "DBAC");
}

namespace {
// A shape of a form the contacts know nothing of: a diamond, |dx| + |dy| < reach.
class Diamond : public engine::ComponentOf<Diamond, engine::Shape> {
  public:
    float reach = 1.f;
    bool Overlaps(const engine::Shape& other) const override {
        // Near enough for the test: the other's centre inside the diamond.
        return Contains(other.worldCenter());
    }
    bool Contains(engine::Vec2 p) const override {
        const engine::Vec2 d = p - worldCenter();
        return std::fabs(d.x) + std::fabs(d.y) < reach;
    }
    void Bounds(engine::Vec2& min, engine::Vec2& max) const override {
        const engine::Vec2 c = worldCenter();
        min = {c.x - reach, c.y - reach};
        max = {c.x + reach, c.y + reach};
    }
};
}  // namespace

TEST_F(ContactFixture, AShapeOfItsOwnFormIsTestedByItsOwnOverlaps) {
    SceneObject& gem = e.CreateObject("Gem");
    gem.SetPosition({-20.f, 0.f, 0.f});
    Diamond& diamond = gem.AddComponent<Diamond>();
    // Small circles on a grid around it: inside its bounds, some in the diamond, some in the
    // corners outside it.
    std::vector<SceneObject*> dots;
    for (int x = -4; x <= 4; ++x)
        for (int y = -4; y <= 4; ++y) {
            SceneObject& dot = e.CreateObject("Dot");
            dot.SetPosition(
                {-20.f + 0.25f * static_cast<float>(x), 0.25f * static_cast<float>(y), 0.f});
            dot.AddComponent<engine::CircleShape>(0.01f);
            dots.push_back(&dot);
        }
    e.Frame(0.02);
    size_t inside = 0;
    for (SceneObject* dot : dots) {
        const bool in = diamond.Contains(dot->position().xy());
        inside += in ? 1 : 0;
        EXPECT_EQ(e.contacts().Touching(gem, *dot), in)
            << dot->position().x << ", " << dot->position().y;
    }
    EXPECT_GT(inside, 0u);
    EXPECT_LT(inside, dots.size());
}

namespace {
struct Crowd {
    const char* name;
    int count;
    float spread;    // half the side of the square they stand in
    bool withLarge;  // and one box wider than the grid takes in its cells
    float offset = 0.f;
};
class ContactCrowds : public ::testing::TestWithParam<Crowd> {
  protected:
    Journal j;
    Engine e;
    std::vector<SceneObject*> all;
    std::vector<std::vector<engine::Shape*>> shapes;  // each object's, as `all` lists them

    void SetUp() override {
        e.random().Seed(5);
        const Crowd& c = GetParam();
        for (int i = 0; i < c.count; ++i) {
            SceneObject& o = e.CreateObject(std::string("o").append(std::to_string(i)));
            o.SetPosition({c.offset + e.random().Range(-c.spread, c.spread),
                           -c.offset + e.random().Range(-c.spread, c.spread), 0.f});
            if (i % 3 == 0)
                o.AddComponent<engine::BoxShape>(
                    engine::Vec2{e.random().Range(0.2f, 1.2f), e.random().Range(0.2f, 1.2f)});
            else
                o.AddComponent<engine::CircleShape>(e.random().Range(0.1f, 0.6f));
            if (i % 7 == 0) o.AddComponent<engine::CircleShape>(0.3f, engine::Vec2{0.4f, 0.f});
            all.push_back(&o);
        }
        if (c.withLarge) {
            SceneObject& big = e.CreateObject("big");
            big.AddComponent<engine::BoxShape>(engine::Vec2{c.spread * 1.5f, 0.5f});
            all.push_back(&big);
        }
        for (SceneObject* o : all) o->AddComponent<Recorder>(&j, o->name);
    }

    bool Overlap(size_t x, size_t y) {
        if (shapes.empty()) {
            shapes.resize(all.size());
            for (size_t i = 0; i < all.size(); ++i) all[i]->GetComponents(shapes[i]);
        }
        for (engine::Shape* a : shapes[x])
            for (engine::Shape* b : shapes[y])
                if (a->Overlaps(*b)) return true;
        return false;
    }
    // Every pair of active objects whose shapes overlap, found the slow way, in the order of
    // the objects' handles.
    std::vector<std::pair<SceneObject*, SceneObject*>> Touching() {
        std::vector<std::pair<SceneObject*, SceneObject*>> pairs;
        for (size_t i = 0; i < all.size(); ++i)
            for (size_t k = i + 1; k < all.size(); ++k) {
                SceneObject *x = all[i], *y = all[k];
                if (!x->activeInHierarchy() || !y->activeInHierarchy() || !Overlap(i, k)) continue;
                if (y->handle().index() < x->handle().index()) std::swap(x, y);
                pairs.emplace_back(x, y);
            }
        std::sort(pairs.begin(), pairs.end(), [](const auto& l, const auto& r) {
            return std::pair(l.first->handle().index(), l.second->handle().index()) <
                   std::pair(r.first->handle().index(), r.second->handle().index());
        });
        return pairs;
    }
    static void Tell(Journal& to, const std::pair<SceneObject*, SceneObject*>& p,
                     const char* what) {
        to.push_back(p.first->name + "." + what + ":" + p.second->name);
        to.push_back(p.second->name + "." + what + ":" + p.first->name);
    }
    // What the journal says of contacts since it was last cleared.
    Journal ContactNews() {
        Journal news;
        for (const std::string& line : j)
            if (line.find(".begins:") != std::string::npos ||
                line.find(".ends:") != std::string::npos)
                news.push_back(line);
        j.clear();
        return news;
    }
};
}  // namespace

// Whatever the crowd, the contacts found are exactly the pairs of objects whose shapes overlap,
// each once: the broad phase neither misses nor doubles one.
TEST_P(ContactCrowds, FindEveryOverlappingPairOnce) {
    e.Frame(0.02);
    size_t expected = 0;
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t k = i + 1; k < all.size(); ++k) {
            const bool overlap = Overlap(i, k);
            expected += overlap ? 1 : 0;
            ASSERT_EQ(e.contacts().Touching(*all[i], *all[k]), overlap)
                << all[i]->name << " and " << all[k]->name;
        }
    EXPECT_EQ(e.contacts().contactCount(), expected);
    EXPECT_GT(expected, 0u);
}

// Each step tells the contacts that ended, then those that began, each list in the order of
// the objects' handles and both sides of a pair in turn; switching an object off ends its
// contacts at once in that order. Checked against the slow way while the crowd moves and some
// of it goes off and on again.
TEST_P(ContactCrowds, TellEndsThenBeginsInHandleOrderWhileTheCrowdMoves) {
    const float spread = GetParam().spread;
    e.Frame(0.02);
    auto before = Touching();
    ASSERT_EQ(e.contacts().contactCount(), before.size());
    ContactNews();
    size_t told = 0;
    for (int step = 0; step < 10; ++step) {
        // A few go off (their contacts end at once), a few come back.
        for (size_t i = static_cast<size_t>(step) % 5; i < all.size(); i += 9) {
            SceneObject& o = *all[i];
            const bool on = !o.activeSelf();
            o.SetActive(on);
            if (on) continue;
            Journal expected;
            std::vector<std::pair<SceneObject*, SceneObject*>> kept;
            for (const auto& p : before) {
                if (p.first == &o || p.second == &o)
                    Tell(expected, p, "ends");
                else
                    kept.push_back(p);
            }
            before.swap(kept);
            ASSERT_EQ(ContactNews(), expected) << "switching " << o.name << " off";
            told += expected.size();
        }
        for (SceneObject* o : all) {
            const engine::Vec3 at = o->position();
            o->SetPosition({at.x + e.random().Range(-0.1f, 0.1f) * spread,
                            at.y + e.random().Range(-0.1f, 0.1f) * spread, 0.f});
        }
        e.Frame(0.02);
        const auto after = Touching();
        Journal expected;
        auto less = [](const auto& l, const auto& r) {
            return std::pair(l.first->handle().index(), l.second->handle().index()) <
                   std::pair(r.first->handle().index(), r.second->handle().index());
        };
        std::vector<std::pair<SceneObject*, SceneObject*>> ended, began;
        std::set_difference(before.begin(), before.end(), after.begin(), after.end(),
                            std::back_inserter(ended), less);
        std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                            std::back_inserter(began), less);
        for (const auto& p : ended) Tell(expected, p, "ends");
        for (const auto& p : began) Tell(expected, p, "begins");
        ASSERT_EQ(ContactNews(), expected) << "step " << step;
        told += expected.size();
        before = after;
    }
    EXPECT_GT(told, 50u);
}

INSTANTIATE_TEST_SUITE_P(Contacts, ContactCrowds,
                         ::testing::Values(Crowd{"Sparse", 200, 40.f, false},
                                           Crowd{"Dense", 200, 3.f, false},
                                           Crowd{"WithALargeBox", 150, 10.f, true},
                                           Crowd{"FarFromTheOrigin", 100, 5.f, false, 5000.f}),
                         [](const auto& info) { return std::string(info.param.name); });
