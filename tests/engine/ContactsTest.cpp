#include <gtest/gtest.h>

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

namespace {
struct Crowd {
    const char* name;
    int count;
    float spread;    // half the side of the square they stand in
    bool withLarge;  // and one box wider than the grid takes in its cells
    float offset = 0.f;
};
class ContactCrowds : public ::testing::TestWithParam<Crowd> {};
}  // namespace

// Whatever the crowd, the contacts found are exactly the pairs of objects whose shapes overlap,
// each once: the broad phase neither misses nor doubles one.
TEST_P(ContactCrowds, FindEveryOverlappingPairOnce) {
    Engine e;
    e.random().Seed(5);
    const Crowd& c = GetParam();
    std::vector<SceneObject*> all;
    for (int i = 0; i < c.count; ++i) {
        SceneObject& o = e.CreateObject("o" + std::to_string(i));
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
    e.Frame(0.02);
    std::vector<engine::Shape*> shapes;
    size_t expected = 0;
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t k = i + 1; k < all.size(); ++k) {
            bool overlap = false;
            std::vector<engine::Shape*> other;
            all[i]->GetComponents(shapes);
            all[k]->GetComponents(other);
            for (engine::Shape* a : shapes)
                for (engine::Shape* b : other) overlap = overlap || a->Overlaps(*b);
            expected += overlap ? 1 : 0;
            ASSERT_EQ(e.contacts().Touching(*all[i], *all[k]), overlap)
                << all[i]->name << " and " << all[k]->name;
        }
    EXPECT_EQ(e.contacts().contactCount(), expected);
    EXPECT_GT(expected, 0u);
}

INSTANTIATE_TEST_SUITE_P(Contacts, ContactCrowds,
                         ::testing::Values(Crowd{"Sparse", 200, 40.f, false},
                                           Crowd{"Dense", 200, 3.f, false},
                                           Crowd{"WithALargeBox", 150, 10.f, true},
                                           Crowd{"FarFromTheOrigin", 100, 5.f, false, 5000.f}),
                         [](const auto& info) { return std::string(info.param.name); });
