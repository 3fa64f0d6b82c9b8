#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/Hazards.h"
#include "core/Events.h"
#include "core/PoolManager.h"
#include "host/platform/HeadlessRunner.h"
#include "pickups/MoveToPoint.h"
#include "pickups/Star.h"
#include "run/AutoplayBot.h"
#include "spawn/DeathDealer.h"
#include "spawn/IntervalSpawner.h"
#include "spawn/RandomObjectSpawner.h"
#include "spawn/SpawnFewOnLine.h"
#include "spawn/StaticEnemy.h"
#include "tests/support/RunFixture.h"

using engine::SceneObject;
using pickups::AbilityTypes;

namespace {

namespace names = content::names;

const std::set<std::string> kHazardKinds{
    std::string(names::kThorns),        std::string(names::kMushroom),
    std::string(names::kStone),         std::string(names::kSnare),
    std::string(names::kBush),          std::string(names::kBurr),
    std::string(names::kClaw),          std::string(names::kSpikes),
    std::string(names::kWorm),          std::string(names::kWalker),
    std::string(names::kArrow),         std::string(names::kWasp),
    std::string(names::kSpider),        std::string(names::kThornHedge),
    std::string(names::kStarTrail),     std::string(names::kBaitedThorns),
    std::string(names::kToadstoolPatch)};
const std::set<AbilityTypes> kAbilities{AbilityTypes::Shield, AbilityTypes::DoubleCoins,
                                        AbilityTypes::Magnet, AbilityTypes::StarsRain,
                                        AbilityTypes::Turbo};

// Who holds each object the pool has in play: the spawn director's three lists, each group
// spawner in play, the tile grid and each tile's decoration.
class Ledger {
  public:
    void Clear() { owners_.clear(); }
    void Add(const engine::Handle<SceneObject>& h, const char* owner) {
        const SceneObject* o = h.Get();
        if (!o || !o->activeSelf()) return;  // given back already (a broken hazard)
        auto [it, fresh] = owners_.emplace(o, owner);
        if (!fresh) doubles_.push_back(o->name + " held by " + it->second + " and " + owner);
    }
    template <class List>
    void AddAll(const List& list, const char* owner) {
        for (const auto& h : list) Add(h, owner);
    }
    bool Holds(const SceneObject& o) const { return owners_.count(&o) > 0; }
    std::vector<std::string>& doubles() { return doubles_; }

  private:
    std::unordered_map<const SceneObject*, const char*> owners_;
    std::vector<std::string> doubles_;
};

class DeathProbe {
  public:
    engine::Engine* e = nullptr;
    int deaths = 0;
    std::vector<std::string> unexplained;
    void OnDieEvent(core::DieEvent&) {
        ++deaths;
        auto* p = e->Find<player::Player>();
        if (!p) return;
        if (p->abilityManager && p->abilityManager->activeAbility == AbilityTypes::Shield)
            unexplained.push_back("died with the shield active");
        std::vector<spawn::DeathDealer*> deadly;
        e->FindAll(deadly);
        for (spawn::DeathDealer* d : deadly)
            if (e->contacts().Touching(p->object(), d->object())) return;
        unexplained.push_back("died touching nothing deadly at score " +
                              std::to_string(e->Find<run::GameFlowManager>()->score));
    }
};

class HazardSoak : public runtest::RunFixture {
  protected:
    Ledger ledger;
    std::vector<std::string> strays;

    // Everything the pool has in play must be held by exactly one holder, or be flying to the
    // counter after being taken.
    void Audit() {
        ledger.Clear();
        if (auto* s = e.Find<spawn::SpawnManager>()) {
            ledger.AddAll(s->spawnedObjects, "the fill");
            ledger.AddAll(s->spawnedInstant, "the instant step");
            ledger.AddAll(s->oldSpawnedInstant, "the previous instant step");
        }
        auto* pool = e.Find<core::PoolManager>();
        auto* grid = e.Find<world::TileManager>();
        if (!pool || !grid) return;
        for (const auto& row : grid->tilesMap) ledger.AddAll(row, "the block");
        ledger.AddAll(grid->toDestroy, "the row left behind");
        const SceneObject& stock = pool->object();
        for (size_t i = 0; i < stock.childCount(); ++i) {
            const SceneObject& o = stock.child(i);
            if (!o.activeSelf()) continue;
            if (auto* g = o.GetComponent<spawn::StaticEnemy>())
                ledger.AddAll(g->spawnedObjects, "a pair");
            if (auto* g = o.GetComponent<spawn::IntervalSpawner>())
                ledger.AddAll(g->spawnedObjects, "a row");
            if (auto* g = o.GetComponent<spawn::SpawnFewOnLine>())
                ledger.AddAll(g->spawnedObjects, "a line");
            if (auto* t = o.GetComponent<world::Tile>())
                if (t->flowers) ledger.Add(t->flowers->spawned, "a tile");
        }
        for (size_t i = 0; i < stock.childCount(); ++i) {
            const SceneObject& o = stock.child(i);
            if (!o.activeSelf() || ledger.Holds(o)) continue;
            const auto* star = o.GetComponent<pickups::Star>();
            const auto* flight = o.GetComponent<pickups::MoveToPoint>();
            if ((star && star->isCollected) || (flight && flight->isCollected)) continue;
            strays.push_back(o.name + " in play with no holder");
        }
    }
};

}  // namespace

// Autoplayed runs over several seeds: every hazard kind and every ability turns up, everything
// in play has one holder (nothing leaks, the pool never takes back what is still out), every
// death has something deadly touching the character, and the shield never lets one through.
TEST_F(HazardSoak, EveryKindTurnsUpNothingLeaksAndEveryDeathIsExplained) {
    std::set<std::string> kindsSeen;
    std::set<AbilityTypes> abilitiesSeen;
    int deaths = 0;
    main->energy = 100000;
    for (uint64_t seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        e.random().Seed(seed);
        e.scenes().LoadNow("Game");
        run::AutoplayBot::Settings settings;
        settings.seed = seed;
        settings.phases = 200;
        run::AutoplayBot bot(e, settings);
        DeathProbe probe;
        probe.e = &e;
        engine::Handle<run::GameFlowManager> flow;
        platform::HeadlessRunner::Settings rs;
        rs.frames = 200000;
        platform::HeadlessRunner runner(e, rs);
        runner.Run(nullptr, [&](uint64_t frame) {
            const bool go = bot.BeforeFrame();
            auto* f = e.Find<run::GameFlowManager>();
            if (f && flow != f) {
                // A restart clears the bus: subscribe again for the new run.
                flow = f;
                core::EventManager::AddListener(&probe, &DeathProbe::OnDieEvent);
            }
            if (auto* a = e.Find<pickups::AbilityManager>())
                if (a->activeAbility != AbilityTypes::None) abilitiesSeen.insert(a->activeAbility);
            if (frame % 7 == 0 && bot.inPlay()) {
                Audit();
                if (auto* pool = e.Find<core::PoolManager>())
                    for (size_t i = 0; i < pool->object().childCount(); ++i) {
                        const SceneObject& o = pool->object().child(i);
                        if (o.activeSelf() && kHazardKinds.count(o.name)) kindsSeen.insert(o.name);
                    }
            }
            return go;
        });
        core::EventManager::RemoveListener(&probe, &DeathProbe::OnDieEvent);
        EXPECT_FALSE(bot.stuck()) << bot.Totals();
        for (const std::string& why : probe.unexplained) ADD_FAILURE() << why;
        deaths += probe.deaths;
    }
    for (const std::string& d : ledger.doubles()) ADD_FAILURE() << d;
    for (size_t i = 0; i < strays.size() && i < 10; ++i) ADD_FAILURE() << strays[i];
    EXPECT_TRUE(strays.empty()) << strays.size() << " strays";
    for (const std::string& kind : kHazardKinds) EXPECT_TRUE(kindsSeen.count(kind)) << kind;
    for (AbilityTypes a : kAbilities)
        EXPECT_TRUE(abilitiesSeen.count(a)) << "ability " << static_cast<int>(a);
    EXPECT_GT(deaths, 0) << "the runs ended somehow";
}
