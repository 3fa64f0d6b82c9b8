#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "content/Hazards.h"
#include "content/PanelCheck.h"
#include "core/Events.h"
#include "core/PoolManager.h"
#include "host/platform/HeadlessRunner.h"
#include "host/render/DepthGroup.h"
#include "host/render/SceneDrawer.h"
#include "host/render/SpriteView.h"
#include "pickups/MoveToPoint.h"
#include "pickups/Star.h"
#include "run/AutoplayBot.h"
#include "run/DeathMoment.h"
#include "spawn/DeathDealer.h"
#include "spawn/EffectLifetime.h"
#include "spawn/IntervalSpawner.h"
#include "spawn/RandomObjectSpawner.h"
#include "spawn/SpawnFewOnLine.h"
#include "spawn/StaticEnemy.h"
#include "tests/support/RunFixture.h"
#include "ui/EndGameScreen.h"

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

// The depth a picture of `o` stands at: its own y, or the y of the outermost depth group above.
float DepthOf(const SceneObject& o) {
    float depth = o.position().y;
    for (const SceneObject* p = &o; p != nullptr; p = p->parent())
        if (p->GetComponent<render::DepthGroup>()) depth = p->position().y;
    return depth;
}

// Where a picture comes in the drawing order of the world: later is in front.
std::tuple<int, float, int> DrawnAt(const render::SpriteItem& s, const SceneObject& o) {
    return {s.layering.layer, -DepthOf(o), s.layering.order};
}

// Why a player could not have seen `deadly` kill the character; empty when they could: one of
// its pictures is drawn at least half opaque and at least half its size, with its middle on
// screen, in front of the character, and the character's circle reaches into the picture.
std::string NotInSight(engine::Engine& e, const SceneObject& deadly, const SceneObject& hero) {
    render::FrameView view;
    if (!render::SceneDrawer::ViewOf(e, view)) return "there is no camera";
    const render::DrawContext context = render::SceneDrawer::ContextOf(e, view);
    render::DrawList list;
    // The frontmost picture of the character.
    std::vector<render::SpriteView*> pictures;
    hero.GetComponentsInChildren(pictures);
    std::tuple<int, float, int> heroFront{INT_MIN, 0.f, INT_MIN};
    for (const render::SpriteView* picture : pictures) {
        list.Clear();
        picture->AppendTo(list, context);
        if (!list.Sprites().empty())
            heroFront = std::max(heroFront, DrawnAt(list.Sprites()[0], picture->object()));
    }
    const auto* body = hero.GetComponent<engine::CircleShape>();
    const float reach = body ? body->radius : 0.f;
    const engine::Vec2 at = hero.position().xy();
    deadly.GetComponentsInChildren(pictures);
    std::string why = "it has no picture";
    for (const render::SpriteView* picture : pictures) {
        if (!picture->isActiveAndEnabled()) {
            why = "its picture is switched off";
            continue;
        }
        list.Clear();
        picture->AppendTo(list, context);
        if (list.Sprites().empty()) {
            why = "its picture is transparent, empty or out of view";
            continue;
        }
        const render::SpriteItem& s = list.Sprites()[0];
        // The character's centre in the picture's own frame (about its pivot, unturned), and
        // the picture's box in that frame.
        const float turn = -s.rotation * 3.14159265f / 180.f;
        const engine::Vec2 d = at - s.position;
        const engine::Vec2 local{d.x * std::cos(turn) - d.y * std::sin(turn),
                                 d.x * std::sin(turn) + d.y * std::cos(turn)};
        const float w = std::abs(s.size.x * s.scale.x), h = std::abs(s.size.y * s.scale.y);
        const float px = s.scale.x < 0 ? 1 - s.pivot.x : s.pivot.x;
        const float py = s.scale.y < 0 ? 1 - s.pivot.y : s.pivot.y;
        const float dx = std::max({-px * w - local.x, local.x - (1 - px) * w, 0.f});
        const float dy = std::max({-py * h - local.y, local.y - (1 - py) * h, 0.f});
        const engine::Vec2 mid{s.position.x + (0.5f - s.pivot.x) * s.size.x * s.scale.x,
                               s.position.y + (0.5f - s.pivot.y) * s.size.y * s.scale.y};
        if (s.alpha * s.tint.a < 0.5f) {
            why = "its picture is faded to " + std::to_string(s.alpha * s.tint.a);
        } else if (std::abs(s.scale.x) < 0.5f || std::abs(s.scale.y) < 0.5f) {
            why = "its picture is shrunk to " + std::to_string(s.scale.x) + " x " +
                  std::to_string(s.scale.y);
        } else if (mid.x < context.viewMin.x || mid.x > context.viewMax.x ||
                   mid.y < context.viewMin.y || mid.y > context.viewMax.y) {
            why = "its picture is off screen";
        } else if (DrawnAt(s, picture->object()) <= heroFront) {
            why = "its picture is drawn behind the character";
        } else if (dx * dx + dy * dy > reach * reach) {
            why = "it kills from beyond its picture";
        } else {
            return "";
        }
    }
    return why;
}

class DeathProbe {
  public:
    engine::Engine* e = nullptr;
    const content::panels::LocaleTexts* locales = nullptr;
    int deaths = 0;
    int heldFramesSeen = 0;
    int namedEndsSeen = 0;
    std::vector<std::string> unexplained;
    void OnDieEvent(core::DieEvent&) {
        ++deaths;
        auto* p = e->Find<player::Player>();
        if (!p) return;
        const std::string score = std::to_string(e->Find<run::GameFlowManager>()->score);
        if (p->abilityManager && p->abilityManager->activeAbility == AbilityTypes::Shield)
            unexplained.push_back("died with the shield active");
        // What the run holds up as the killer must be what touched, in sight.
        killer_ = p->killer;
        named_ = false;
        const SceneObject* killer = killer_.Get();
        if (!killer || !killer->GetComponent<spawn::DeathDealer>() ||
            !e->contacts().Touching(p->object(), *killer))
            unexplained.push_back("the recorded killer is not something deadly touching it");
        else if (const std::string why = NotInSight(*e, *killer, p->object()); !why.empty())
            unexplained.push_back("the recorded killer " + killer->name + " could not be seen (" +
                                  why + ")");
        std::vector<spawn::DeathDealer*> deadly;
        e->FindAll(deadly);
        std::string unseen;
        for (spawn::DeathDealer* d : deadly) {
            if (!e->contacts().Touching(p->object(), d->object())) continue;
            const std::string why = NotInSight(*e, d->object(), p->object());
            if (why.empty()) return;
            unseen += " " + d->object().name + " (" + why + ")";
        }
        if (unseen.empty())
            unexplained.push_back("died touching nothing deadly at score " + score);
        else
            unexplained.push_back("died at score " + score +
                                  " touching only what could not be seen:" + unseen);
    }
    // Every frame: while the moment of a death is held, its killer stays in sight and ringed;
    // the end-of-run screen names it, in every language.
    void Watch() {
        auto* moment = e->Find<run::DeathMoment>();
        auto* p = e->Find<player::Player>();
        const SceneObject* killer = killer_.Get();
        if (!moment || !p || !killer) return;
        if (moment->isHolding()) {
            ++heldFramesSeen;
            const SceneObject* mark = moment->mark.Get();
            if (moment->killer() != killer)
                unexplained.push_back("the held moment is not of the recorded killer");
            else if (const std::string why = NotInSight(*e, *killer, p->object()); !why.empty())
                unexplained.push_back("while held, " + killer->name + " could not be seen (" + why +
                                      ")");
            else if (!mark || !mark->activeInHierarchy() ||
                     (mark->position().xy() - killer->position().xy()).Length() > 0.01f)
                unexplained.push_back("while held, " + killer->name + " is not ringed");
        }
        auto* widgets = e->Find<ui::WidgetManager>();
        const SceneObject* end = widgets ? widgets->EndGame.Get() : nullptr;
        if (named_ || !end || !end->activeInHierarchy()) return;
        named_ = true;
        ++namedEndsSeen;
        const auto* line = end->GetComponent<ui::EndGameScreen>()->killerLine.Get();
        const std::string entry = moment->KillerEntry();
        if (!line || !line->object().activeInHierarchy() || line->entry() != entry)
            unexplained.push_back("the end of the run does not name " + moment->killerKind());
        for (const auto& [code, texts] : *locales)
            if (!texts.count(entry)) unexplained.push_back(entry + " has no " + code + " text");
    }

  private:
    engine::Handle<SceneObject> killer_;
    bool named_ = true;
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
            // A burst holds itself: it goes back once it has played.
            if (o.GetComponent<spawn::EffectLifetime>()) continue;
            strays.push_back(o.name + " in play with no holder");
        }
    }
};

}  // namespace

// Autoplayed runs over several seeds: every hazard kind and every ability turns up, everything
// in play has one holder (nothing leaks, the pool never takes back what is still out), every
// death has something deadly touching the character, and the shield never lets one through.
// The killer the run records is what touched and could be seen, it stays in sight and ringed
// through the held moment, and the end of the run names it.
TEST_F(HazardSoak, EveryKindTurnsUpNothingLeaksAndEveryDeathIsExplained) {
    std::set<std::string> kindsSeen;
    std::set<AbilityTypes> abilitiesSeen;
    int deaths = 0, heldFrames = 0, namedEnds = 0;
    const auto locales = content::panels::ReadLocaleTexts(LEAFHOP_CONTENT_DIR "/locales");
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
        probe.locales = &locales;
        engine::Handle<run::GameFlowManager> flow;
        platform::HeadlessRunner::Settings rs;
        rs.frames = 200000;
        platform::HeadlessRunner runner(e, rs);
        runner.Run(nullptr, [&](uint64_t frame) {
            const bool go = bot.BeforeFrame();
            probe.Watch();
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
        heldFrames += probe.heldFramesSeen;
        namedEnds += probe.namedEndsSeen;
    }
    for (const std::string& d : ledger.doubles()) ADD_FAILURE() << d;
    for (size_t i = 0; i < strays.size() && i < 10; ++i) ADD_FAILURE() << strays[i];
    EXPECT_TRUE(strays.empty()) << strays.size() << " strays";
    for (const std::string& kind : kHazardKinds) EXPECT_TRUE(kindsSeen.count(kind)) << kind;
    for (AbilityTypes a : kAbilities)
        EXPECT_TRUE(abilitiesSeen.count(a)) << "ability " << static_cast<int>(a);
    EXPECT_GT(deaths, 0) << "the runs ended somehow";
    EXPECT_GT(heldFrames, deaths) << "each death's held moment was watched";
    EXPECT_GT(namedEnds, 0) << "the end-of-run screen was seen";
}
