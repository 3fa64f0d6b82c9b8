#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "content/PanelCheck.h"
#include "content/Templates.h"
#include "core/PoolManager.h"
#include "host/engine/Log.h"
#include "host/text/Localization.h"
#include "host/text/LocalizationBinding.h"
#include "run/DeathMoment.h"
#include "spawn/DeathDealer.h"
#include "tests/support/RunFixture.h"
#include "ui/EndGameScreen.h"

namespace {

// A run on a cleared tile, with the game's texts loaded, where a hazard is put on the character.
class Death : public runtest::RunFixture {
  protected:
    void SetUp() override {
        RunFixture::SetUp();
        engine::SceneObject& holder = e.CreateObject("Localization");
        holder.KeepAcrossScenes();
        texts = &holder.AddComponent<text::Localization>(LEAFHOP_CONTENT_DIR "/locales");
        texts->InitialiseNow();
        StartRun();
        spawner().DestroySpawned();
    }
    // Hands a hazard out of the pool beside the character and puts the character on its deadly
    // part (those that circle or stop short never reach a standing character).
    engine::SceneObject& KilledBy(std::string_view kind) {
        engine::SceneObject* t = content::TemplatesFor(e).Find(kind);
        EXPECT_NE(t, nullptr) << kind;
        engine::SceneObject* placed =
            e.Find<core::PoolManager>()->Spawn(*t, playerPos() + engine::Vec2{1.5f, 0.f});
        EXPECT_NE(placed, nullptr);
        const auto* deadly = placed->GetComponentInChildren<spawn::DeathDealer>();
        EXPECT_NE(deadly, nullptr);
        EXPECT_TRUE(RunUntil(
            [&] {
                if (!player().isDead) player().object().SetPosition(deadly->object().position());
                return player().isDead;
            },
            120))
            << kind << " did not kill";
        return *placed;
    }
    run::DeathMoment& moment() { return *e.Find<run::DeathMoment>(); }
    ui::EndGameScreen& screen() { return *widgets().EndGame->GetComponent<ui::EndGameScreen>(); }
    void PlayToTheEnd() {
        ASSERT_TRUE(RunUntil([&] { return flow().isOfferOpen() || flow().isEnded(); }, 600));
        if (flow().isOfferOpen()) flow().CancelRessurectiong();
        ASSERT_TRUE(flow().isEnded());
        Frames(2);
    }

    text::Localization* texts = nullptr;
};

struct KillerCase {
    const char* placed;  // the template put on the character
    const char* entry;   // the text that names it
    friend void PrintTo(const KillerCase& c, std::ostream* os) { *os << c.placed; }
};

class Killer : public Death, public ::testing::WithParamInterface<KillerCase> {};

// Whatever kills (one that walks in, one that flies, one that lies still, one whose deadly part
// is a child that leaps) is recorded, ringed while the moment is held, and named on the
// end-of-run screen in each of the five languages.
TEST_P(Killer, IsRecordedRingedAndNamedInEveryLanguage) {
    const KillerCase c = GetParam();
    engine::SceneObject& placed = KilledBy(c.placed);
    const auto* deadly = placed.GetComponentInChildren<spawn::DeathDealer>();
    ASSERT_NE(deadly, nullptr);
    EXPECT_EQ(player().killer.Get(), &deadly->object());
    EXPECT_EQ(moment().killer(), &deadly->object());
    EXPECT_EQ(moment().killerKind(), c.placed);
    EXPECT_EQ(moment().KillerEntry(), c.entry);

    Frames(1);
    ASSERT_TRUE(moment().isHolding());
    ASSERT_TRUE(moment().isMarking());
    const engine::Vec2 ring = moment().mark->position().xy();
    const engine::Vec2 at = deadly->object().position().xy();
    EXPECT_NEAR(ring.x, at.x, 1e-4f);
    EXPECT_NEAR(ring.y, at.y, 1e-4f);

    PlayToTheEnd();
    text::LocalizationBinding* line = screen().killerLine.Get();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->object().activeInHierarchy());
    EXPECT_EQ(line->entry(), c.entry);
    const auto locales = content::panels::ReadLocaleTexts(LEAFHOP_CONTENT_DIR "/locales");
    ASSERT_EQ(locales.size(), 5u);
    for (const auto& [code, table] : locales) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(texts->SelectLocale(code));
        Frames(1);
        auto it = table.find(c.entry);
        ASSERT_NE(it, table.end()) << c.entry << " missing";
        EXPECT_EQ(line->text(), it->second);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, Killer,
                         ::testing::Values(KillerCase{"Spider", "caught_by_spider"},
                                           KillerCase{"Wasp", "caught_by_wasp"},
                                           KillerCase{"Walker", "caught_by_walker"},
                                           KillerCase{"Burr", "caught_by_burr"},
                                           KillerCase{"Thorns", "caught_by_thorns"},
                                           KillerCase{"Bush", "caught_by_bush"}));

// The moment holds the world nearly still for a moment of real time without touching the time
// scale, the ring beats meanwhile, and only then does the end of the run go on at its pace.
TEST_F(Death, TheMomentIsHeldInRealTimeAndTheEndWaitsForIt) {
    KilledBy("Spider");
    const double realStart = e.time().realTime();
    const double scaledStart = e.time().scaledTime();
    float smallest = 10.f, largest = 0.f;
    while (e.time().realTime() - realStart < run::DeathMoment::kHoldSeconds - 0.05) {
        Frames(1);
        EXPECT_FLOAT_EQ(e.time().scale(), 1.f) << "the hold is not the time scale";
        EXPECT_FALSE(flow().leavesAppearing) << "covered during the held moment";
        EXPECT_TRUE(moment().isMarking());
        smallest = std::min(smallest, moment().mark->localScale.x);
        largest = std::max(largest, moment().mark->localScale.x);
    }
    const double realHeld = e.time().realTime() - realStart;
    const double scaledHeld = e.time().scaledTime() - scaledStart;
    EXPECT_NEAR(scaledHeld, realHeld * run::DeathMoment::kHoldRate, 0.02)
        << "the world barely moves while held";
    EXPECT_GT(largest - smallest, 0.1f) << "the ring beats in real time";

    // Past the hold the world runs at full pace again and the end's own delay starts.
    ASSERT_TRUE(RunUntil([&] { return !moment().isHolding(); }, 20));
    Frames(1);
    const double before = e.time().scaledTime();
    Frames(6);
    EXPECT_NEAR(e.time().scaledTime() - before, 6 * runtest::kFrameTime, 1e-6);
    ASSERT_TRUE(RunUntil([&] { return flow().leavesAppearing; }, 600));
    EXPECT_GE(e.time().realTime() - realStart,
              run::DeathMoment::kHoldSeconds + flow().delayBeforeEndGameScreen - 0.02);
    EXPECT_TRUE(moment().isMarking()) << "the ring stays on until the run lets go of the killer";
    PlayToTheEnd();
    EXPECT_FALSE(moment().isMarking()) << "the killer went back to the pool, the ring with it";
}

// A deadly thing of a kind that has no text of its own is named by the generic line, with a
// log line; a death with nothing recorded as its cause shows no line at all.
TEST_F(Death, AnUnknownKillerGetsTheGenericLineAndNoKillerNoLine) {
    engine::SceneObject& nettle = e.CreateObject("Nettle");
    nettle.AddComponent<engine::CircleShape>(0.4f);
    nettle.AddComponent<spawn::DeathDealer>();
    nettle.SetPosition({playerPos().x, playerPos().y, 0.f});
    ASSERT_TRUE(RunUntil([&] { return player().isDead; }, 60));
    EXPECT_EQ(moment().killerKind(), "Nettle");
    engine::LogCapture log;
    PlayToTheEnd();
    EXPECT_EQ(screen().killerLine->entry(), run::kUnknownKillerEntry);
    EXPECT_TRUE(log.Contains("Nettle")) << log.text();
    EXPECT_EQ(screen().killerLine->text(), texts->Get("Translates", run::kUnknownKillerEntry));
}

TEST_F(Death, WithNothingRecordedTheEndOfRunShowsNoKillerLine) {
    player().onDie();
    EXPECT_EQ(moment().killer(), nullptr);
    EXPECT_FALSE(moment().isMarking());
    PlayToTheEnd();
    EXPECT_FALSE(screen().killerLine->object().activeSelf());
}

}  // namespace
