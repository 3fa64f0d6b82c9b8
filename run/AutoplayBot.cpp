/*
 * Plays the game through its input and the offer and restart calls of the game flow, one decision
 * per frame, and keeps a report of each run and running totals. Each BeforeFrame call first
 * finishes the press begun earlier, then handles a new, ended or offered run, and otherwise lets
 * Play act. Gestures are a small state machine: one call presses, later calls move and release,
 * and no new input starts in between. Waits are counted in frames through the shared waitFrames_,
 * while reaction, patience and the stuck check use the engine's scaled time.
 */
#include "run/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/PoolManager.h"
#include "host/text/LocalizationBinding.h"
#include "pickups/Ability.h"
#include "pickups/AbilityManager.h"
#include "player/BaseMovement.h"
#include "player/Player.h"
#include "progress/AnimalDiamond.h"
#include "progress/EnchantedAnimal.h"
#include "progress/MainManager.h"
#include "run/GameFlowManager.h"
#include "spawn/Blocking.h"
#include "spawn/Bush.h"
#include "spawn/CircularEnemy.h"
#include "spawn/DeathDealer.h"
#include "spawn/IntervalSpawner.h"
#include "spawn/MoveToPlayer.h"
#include "spawn/SpawnFewOnLine.h"
#include "spawn/SpawnManager.h"
#include "spawn/StaticEnemy.h"
#include "spawn/Trap.h"
#include "ui/DialogManager.h"
#include "ui/WidgetManager.h"
#include "world/TileManager.h"

namespace run {
namespace {

// Up, down, left, right. The index is shared by the ends, dangerous and safe arrays of the
// direction choice, so the order here must match across them.
constexpr engine::Vec2 kDirections[4] = {{0.f, 1.f}, {0.f, -1.f}, {-1.f, 0.f}, {1.f, 0.f}};
// Length of a swipe from its press point: a swipe right begun at (400, 300) is moved to and
// released at (460, 300).
constexpr float kSwipePixels = 60.f;
// How close to the path a hazard may stand before the side counts as taken.
constexpr float kCaution = 1.0f;
// A lesson left unanswered this long (frames, the game standing still) means the bot is stuck.
constexpr int kLessonPatience = 600;

// What each of the tutorial's hints asks for.
struct LessonHint {
    // Matched against the hint's localization entry, not its displayed text, so the language in
    // use does not matter.
    std::string_view entry;
    engine::Vec2 way;
};
constexpr LessonHint kLessonHints[] = {{"tutorial_swipe_up", {0.f, 1.f}},
                                       {"tutorial_swipe_left", {-1.f, 0.f}},
                                       {"tutorial_swipe_right", {1.f, 0.f}}};

// The vertical axis is tested first, and whatever passes no test, a zero vector included, falls
// through to D.
engine::Key KeyFor(engine::Vec2 dir) {
    if (dir.y > 0.5f) return engine::Key::W;
    if (dir.y < -0.5f) return engine::Key::S;
    if (dir.x < -0.5f) return engine::Key::A;
    return engine::Key::D;
}

// Projects p onto the segment and clamps to its ends. For p (1, 3), a (0, 0), b (0, 2), t is 6 /
// 4, clamped to 1, so the nearest point is (0, 2) and the distance about 1.41. When a equals b, t
// stays 0, which avoids a division by zero.
float DistanceToSegment(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b) {
    engine::Vec2 ab = b - a;
    float len2 = ab.SqrLength();
    float t = len2 > 0.f ? std::clamp(engine::Dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
    return engine::Distance(p, a + ab * t);
}

// A subset of what Harms accepts, so CountPlaced can count an object as a hazard and then, by this
// test, as a moving one too.
bool Moves(const engine::SceneObject& o) {
    return o.GetComponent<spawn::MoveToPlayer>() || o.GetComponent<spawn::CircularEnemy>() ||
           o.GetComponent<spawn::Bush>();
}

bool Harms(const engine::SceneObject& o) {
    return Moves(o) || o.GetComponent<spawn::DeathDealer>() || o.GetComponent<spawn::Trap>() ||
           o.GetComponent<spawn::Blocking>();
}

// Works on any list of handles; a handle whose object is gone yields null and is skipped.
template <class List>
bool AnyHarms(const List& placed) {
    for (const auto& h : placed)
        if (const engine::SceneObject* o = h.Get(); o && Harms(*o)) return true;
    return false;
}

// A group spawner counts as a hazard when it placed one (a row of stars does not).
bool IsHazard(const engine::SceneObject& o) {
    if (Harms(o)) return true;
    if (const auto* g = o.GetComponent<spawn::StaticEnemy>()) return AnyHarms(g->spawnedObjects);
    if (const auto* g = o.GetComponent<spawn::IntervalSpawner>())
        return AnyHarms(g->spawnedObjects);
    if (const auto* g = o.GetComponent<spawn::SpawnFewOnLine>()) return AnyHarms(g->spawnedObjects);
    return false;
}

}  // namespace

// Changes nothing but the seed, so this player is whatever the defaults of Settings describe.
AutoplayBot::Settings AutoplayBot::Perfect(uint64_t seed) {
    Settings s;
    s.seed = seed;
    return s;
}

// Slower and less exact: looks of 15 to 32 frames (15 plus 0 to 17), moves by swipe, a reaction of
// 0.20 to 0.30 seconds, and up to 1.5 seconds of waiting when every side is taken.
AutoplayBot::Settings AutoplayBot::Human(uint64_t seed) {
    Settings s;
    s.seed = seed;
    s.mistakePercent = 2;
    s.lookFrames = 15;
    s.lookSpreadFrames = 18;
    s.swipePercent = 100;
    s.reactionSeconds = 0.25;
    s.reactionSpread = 0.05;
    s.patienceSeconds = 1.5;
    s.tapGapFrames = 8;
    s.offerFrames = 60;
    s.paysStars = false;
    return s;
}

// An unknown name returns false and leaves out untouched.
bool AutoplayBot::SettingsNamed(std::string_view name, uint64_t seed, Settings& out) {
    if (name == "perfect") {
        out = Perfect(seed);
        return true;
    }
    if (name == "human") {
        out = Human(seed);
        return true;
    }
    return false;
}

// The generator's state must not be zero, since xorshift would then stay at zero; the added 1
// gives seed 0 a state of 1.
AutoplayBot::AutoplayBot(engine::Engine& engine, Settings settings)
    : engine_(engine), settings_(settings), rng_(settings.seed * 0x9E3779B97F4A7C15ull + 1) {}

uint32_t AutoplayBot::Next() {
    // xorshift64*: the bot's own choices, apart from the game's generator.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    // The upper half of the product is taken because its low bits are the weaker ones, and callers
    // reduce the result with a remainder.
    return static_cast<uint32_t>((rng_ * 0x2545F4914F6CDD1Dull) >> 32);
}

// Returns true while the bot wants another frame and false once it is finished; after that each
// call returns false at once.
bool AutoplayBot::BeforeFrame() {
    if (done_) return false;
    // Comes before every early return below, so a key or pointer pressed in an earlier call is let
    // go even while a scene loads or a run has ended.
    ReleaseLastInput();
    GameFlowManager* flow = engine_.Find<GameFlowManager>();
    if (!flow) {
        inPlay_ = false;
        return true;  // a scene is loading
    }
    // A different flow manager than the remembered one means a new scene, and so a new run.
    if (flow_ != flow) StartRun(*flow);
    const double now = engine_.time().scaledTime();
    // Runs before the score is compared, so the time since the last call goes to the stage of the
    // score as it stands now.
    if (!current_.tutorial && !flow->isEnded())
        placed_[static_cast<size_t>(StageOf(flow->score))].seconds += now - lastFrame_;
    lastFrame_ = now;
    if (flow->score != lastScore_) {
        // A score going from 7 to 9 adds 2 phases. A falling score adds none but is still
        // remembered, so a later rise is measured from the new value.
        if (flow->score > lastScore_) {
            phases_ += static_cast<uint64_t>(flow->score - lastScore_);
            CountPlaced(flow->score);
        }
        lastScore_ = flow->score;
        lastProgress_ = now;
        // The phases asked for are played: stop here, mid-run, after this frame.
        if (phases_ >= settings_.phases && !flow->isEnded()) {
            inPlay_ = false;
            FinishRun(*flow, "stopped after " + std::to_string(settings_.phases) + " phases");
            done_ = true;
            return false;
        }
    }

    if (flow->isEnded()) {
        inPlay_ = false;
        // An ended run passes here for many frames; the flag lets it be reported once.
        if (!reported_) {
            std::string ending;
            if (declined_)
                ending = "declined the resurrection";
            else if (flow->ressurectsCount > 3)
                ending = "died with no resurrection left";
            else
                ending = "died before a resurrection could be offered";
            // Must be set before FinishRun, which copies the report and counts the run by this
            // flag.
            current_.ended = true;
            FinishRun(*flow, ending);
        }
        // Catches a phase target reached in the very frame the run ended, which the check above
        // leaves to this branch. A runs setting of 0 means no limit on runs.
        if (phases_ >= settings_.phases || (settings_.runs > 0 && countedRuns_ >= settings_.runs)) {
            done_ = true;
            return false;
        }
        // FinishRun set this to 30, so thirty calls pass here before the restart.
        if (waitFrames_-- > 0) return true;
        auto* main = engine_.Find<progress::MainManager>();
        if (main && main->energy <= 0) {
            // The list cannot be empty here, as FinishRun has just stored this run's report.
            runs_.back().ending += "; out of energy, no restart";
            done_ = true;
            return false;
        }
        // The ended run may still be found for some frames after this; the huge wait below keeps
        // the button from being pressed again, and StartRun clears it.
        flow->RestartLevel();   // the end-of-run screen's restart button
        waitFrames_ = 1000000;  // until the new run's scene is there
        return true;
    }

    if (flow->isOfferOpen()) {
        inPlay_ = false;
        // Time spent on the offer is no sign of being stuck, so the progress clock is moved along.
        lastProgress_ = now;
        // Arms the wait once per offer: with offerFrames at 60 it lasts 60 to 119 frames. The flag
        // is cleared when the wait is over, ready for the next offer.
        if (settings_.offerFrames > 0 && !offerSeen_) {
            offerSeen_ = true;
            waitFrames_ = settings_.offerFrames + static_cast<int>(Next() % 60u);
        }
        if (waitFrames_-- > 0) return true;
        offerSeen_ = false;
        auto* main = engine_.Find<progress::MainManager>();
        // The resurrection panel's buttons, as a player would weigh them.
        if (flow->ressurectsCount == 0 && Percent() < 70) {
            flow->BuyHeartForAdd();
        } else if (settings_.paysStars && main && main->stars >= flow->priceForHeart &&
                   Percent() < 60) {
            // Counted before the purchase, so the price added is the one just compared with the
            // stars held.
            starsSpent_ += flow->priceForHeart;
            flow->buyHeartForDiamonds();
        } else {
            declined_ = true;
            flow->CancelRessurectiong();
        }
        waitFrames_ = 0;
        return true;
    }

    Play(*flow);
    // Play sets this when a lesson outlasts its patience. That needs a frame count of its own,
    // because scaled time stands still while the game is paused and the check below would not
    // fire.
    if (stuck_) {
        FinishRun(*flow, "stuck: a tutorial lesson left unanswered");
        done_ = true;
        return false;
    }
    auto* p = engine_.Find<player::Player>();
    if (p && p->isDead) {
        lastProgress_ = now;
        // The player stays dead for several frames; the flag, cleared once alive again, makes each
        // death count once.
        if (!deathNoted_) NoteDeath();
        deathNoted_ = true;
    } else {
        deathNoted_ = false;
    }
    // A new score, an open offer or a dead player moves lastProgress_ along, so this measures time
    // alive without any of them.
    if (now - lastProgress_ > settings_.stuckSeconds) {
        stuck_ = true;
        FinishRun(*flow, "stuck: no new phase for " +
                             std::to_string(static_cast<int>(settings_.stuckSeconds)) + " s");
        done_ = true;
        return false;
    }
    return true;
}

// Clears what belongs to one run and leaves the totals alone. The score is taken as the starting
// point, so whatever the run begins with is not counted as phases.
void AutoplayBot::StartRun(GameFlowManager& flow) {
    flow_ = &flow;
    current_ = RunReport{};
    current_.run = static_cast<int>(runs_.size()) + 1;
    reported_ = false;
    declined_ = false;
    lastScore_ = flow.score;
    lastProgress_ = engine_.time().scaledTime();
    runStart_ = lastFrame_ = lastProgress_;
    const auto* main = engine_.Find<progress::MainManager>();
    // Read once at the start: a run that began as the tutorial stays one in the statistics even if
    // the tutorial is completed along the way.
    current_.tutorial = main && !main->tutorialCompleted;
    waitFrames_ = 0;
    readFrames_ = -1;
    lessonFrames_ = 0;
    movedThisRun_ = false;
    taught_ = {};
    thinking_ = false;
    decided_ = false;
    waitingSince_ = -1.0;
    offerSeen_ = deathNoted_ = false;
    wasTrapped_ = wasBouncing_ = false;
}

void AutoplayBot::FinishRun(GameFlowManager& flow, std::string ending) {
    current_.score = flow.score;
    current_.stars = flow.stars;
    current_.resurrections = flow.ressurectsCount;
    current_.seconds = engine_.time().scaledTime() - runStart_;
    current_.ending = std::move(ending);
    // Runs that were stopped or got stuck, and tutorial runs, are reported but not counted. With
    // runs set to 3 and a tutorial first, four reports are made.
    if (current_.ended && !current_.tutorial) ++countedRuns_;
    runs_.push_back(current_);
    reported_ = true;
    waitFrames_ = 30;  // a moment to read the end-of-run screen
}

// The order of the checks is the order of urgency: a trap, an unfinished gesture, a popup, a
// lesson, a blocked player, a move already decided, and last a new look and choice.
void AutoplayBot::Play(GameFlowManager& flow) {
    auto* p = engine_.Find<player::Player>();
    if (!p) return;
    // A dialog or a popup pausing the run is no play: it may make its rows and lines.
    inPlay_ = p->canHandleInput && !p->isDead && engine_.time().scale() != 0.f;
    // Compares with the previous frame so that a bounce lasting many frames counts once.
    if (p->isBouncing() && !wasBouncing_) ++bounces_;
    wasBouncing_ = p->isBouncing();
    // Being trapped overrides everything else; a press is made only when the previous one has been
    // released.
    if (p->inTrap) {
        wasTrapped_ = true;
        if (gesture_ == Gesture::None) {
            if (tapWait_ > 0) {
                --tapWait_;
            } else {
                Tap();
                // With tapGapFrames at 8 the gap is 6 to 10 frames.
                if (settings_.tapGapFrames > 0)
                    tapWait_ = settings_.tapGapFrames - 2 + static_cast<int>(Next() % 5u);
            }
        }
        return;
    }
    // First frame out of the trap: an escape, unless the player left it by dying.
    if (wasTrapped_) {
        wasTrapped_ = false;
        if (!p->isDead) ++traps_;
    }
    if (gesture_ != Gesture::None) return;
    if (AnswerPause()) return;
    if (AnswerLesson()) return;
    // Drops a look or decision in progress, as it was made for a tile the player may be leaving;
    // the next chance to move starts with a fresh look.
    if (!p->CanHandleInput()) {
        thinking_ = false;
        decided_ = false;
        waitingSince_ = -1.0;
        return;
    }
    if (decided_) {
        // The reaction delay is still running; the direction stays the one chosen when it began.
        if (engine_.time().scaledTime() < pressAt_) return;
        decided_ = false;
        Move(pending_);
        return;
    }
    if (!thinking_) {
        // A caged animal on the tile is freed first; the look at the tile follows.
        if (FreeAnimal()) return;
        // A short look at the tile before moving, as a person takes; a longer one at the start
        // of a run, taking in the new forest, and on every tile of the first run, new to the
        // game (long enough for the tutorial's lesson to come up first).
        thinking_ = true;
        // 30 frames before a run's first move, 24 on the other tiles of the first run, lookFrames
        // after that, plus a random part. The lower bound of 1 keeps the remainder from dividing
        // by zero.
        const int look = !movedThisRun_ ? 30 : runs_.empty() ? 24 : settings_.lookFrames;
        waitFrames_ = look + static_cast<int>(Next() % static_cast<uint32_t>(std::max(
                                                           1, settings_.lookSpreadFrames)));
    }
    if (waitFrames_-- > 0) return;
    thinking_ = false;
    // Just taught a way, a player takes it.
    bool anySafe = true;
    // A taught way skips the danger check, so anySafe stays true and the waiting below does not
    // apply.
    const engine::Vec2 dir = taught_ != engine::Vec2{} ? taught_ : ChooseDirection(flow, anySafe);
    const double now = engine_.time().scaledTime();
    if (!anySafe && settings_.patienceSeconds > 0.0) {
        // Every side taken: look again in a moment, for a while, for a gap.
        if (waitingSince_ < 0.0) waitingSince_ = now;
        if (now - waitingSince_ < settings_.patienceSeconds) {
            // Leaves the bot in its look, so after 4 to 8 frames it chooses again with the hazards
            // where they are by then. Once patience runs out, the fallback direction is taken
            // despite the danger.
            thinking_ = true;
            waitFrames_ = 4 + static_cast<int>(Next() % 5u);
            return;
        }
    }
    waitingSince_ = -1.0;
    movedThisRun_ = true;
    taught_ = {};
    if (settings_.reactionSeconds > 0.0) {
        // Maps a draw of 0 to 1000 onto -1 to 1. With a spread of 0.05, a draw of 750 gives 0.5,
        // thus 0.025 seconds added.
        const double spread = settings_.reactionSpread * (2.0 * (Next() % 1001u) / 1000.0 - 1.0);
        decided_ = true;
        pending_ = dir;
        pressAt_ = now + std::max(0.0, settings_.reactionSeconds + spread);
        return;
    }
    Move(dir);
}

// Looks for the first active overlay under the highlight whose hint has a known entry and returns
// its way. A zero vector means no such lesson is up, whichever step of the search failed.
engine::Vec2 AutoplayBot::LessonOnScreen() const {
    const auto* widgets = engine_.Find<ui::WidgetManager>();
    const engine::SceneObject* panel = widgets ? widgets->Tutorial.Get() : nullptr;
    const engine::SceneObject* highlight = panel ? panel->FindChild("Highlight") : nullptr;
    if (!highlight || !highlight->activeInHierarchy()) return {};
    for (size_t i = 0; i < highlight->childCount(); ++i) {
        const engine::SceneObject& overlay = highlight->child(i);
        if (!overlay.activeInHierarchy()) continue;
        const engine::SceneObject* hint = overlay.FindChild("Hint");
        const engine::SceneObject* text = hint ? hint->FindChild("TMPswipe") : nullptr;
        const auto* binding = text ? text->GetComponent<text::LocalizationBinding>() : nullptr;
        if (!binding) continue;
        for (const LessonHint& h : kLessonHints)
            if (binding->entry() == h.entry) return h.way;
    }
    return {};
}

// Returning true tells Play that the lesson has this frame, so no ordinary move is made. It is
// called each free frame and keeps its place in readFrames_ and lessonFrames_.
bool AutoplayBot::AnswerLesson() {
    const engine::Vec2 asked = LessonOnScreen();
    if (asked == engine::Vec2{}) {
        readFrames_ = -1;
        lessonFrames_ = 0;
        return false;
    }
    thinking_ = false;
    // The frame count is zero only on a lesson's first frame, so each one is counted once however
    // often it is answered.
    if (lessonFrames_ == 0) ++lessons_;
    if (++lessonFrames_ > kLessonPatience) {
        stuck_ = true;
        return true;
    }
    // The reading time is 20 to 59 frames.
    if (readFrames_ < 0) {
        // The time a person takes to read the hint.
        readFrames_ = 20 + static_cast<int>(Next() % 40u);
        return true;
    }
    if (readFrames_-- > 0) return true;
    // If the hint is still up after this answer, it is read and answered again; lessonFrames_ runs
    // on, so repeated failures still end in stuck_.
    readFrames_ = -1;
    // Now and then the wrong way, which the lesson must shrug off.
    if (Percent() < settings_.mistakePercent * 2) {
        Move(kDirections[Next() % 4u]);
        return true;
    }
    // Kept for Play, which takes the same way in its next ordinary choice once the hint is gone.
    taught_ = asked;
    Move(asked);
    return true;
}

// Prefers a safe side with a pick-up, then the exit, then a random safe side. anySafe turns false
// only when all four sides are dangerous, which is what lets Play wait.
engine::Vec2 AutoplayBot::ChooseDirection(GameFlowManager& flow, bool& anySafe) {
    anySafe = true;
    // A mistake leaves anySafe true, so it is acted on without waiting.
    if (Percent() < settings_.mistakePercent) return kDirections[Next() % 4u];
    world::TileManager* grid = flow.tileManager.Get();
    engine::SceneObject* current = grid ? grid->currentTile.Get() : nullptr;
    if (!current) return kDirections[0];
    const engine::Vec2 from = current->position().xy();
    const float pitch = static_cast<float>(grid->distanceToSpawnNewTile);
    // Snapped to an axis so that it can be compared exactly with kDirections; if none matches,
    // exitIndex stays -1.
    const engine::Vec2 exit = player::SnapToAxis(grid->exitDirection);
    engine::Vec2 ends[4];
    for (int i = 0; i < 4; ++i) ends[i] = from + kDirections[i] * pitch;
    bool dangerous[4];
    FindDangerousSides(from, ends, dangerous);
    bool safe[4];
    int safeCount = 0;
    int exitIndex = -1;
    for (int i = 0; i < 4; ++i) {
        safe[i] = !dangerous[i];
        safeCount += safe[i] ? 1 : 0;
        if (kDirections[i] == exit) exitIndex = i;
    }
    // An ability pick-up on a safe side is worth the detour while no ability is active, and a
    // freed animal's diamond always is.
    const auto* abilities = flow.abilityManager.Get();
    for (int i = 0; i < 4; ++i)
        if (safe[i] && SideHasPickup(from, from + kDirections[i] * pitch, abilities))
            return kDirections[i];
    anySafe = safeCount > 0;
    if (exitIndex >= 0 && safe[exitIndex]) return exit;
    if (safeCount > 0) {
        // Counts down over the safe sides alone. With sides 0, 2 and 3 safe and pick at 1, side 0
        // lowers it to 0, side 1 is skipped without lowering it, and side 2 is returned.
        int pick = static_cast<int>(Next() % static_cast<uint32_t>(safeCount));
        for (int i = 0; i < 4; ++i)
            if (safe[i] && pick-- == 0) return kDirections[i];
    }
    // Nowhere is safe: head for the exit if it is known, since it at least leads onward.
    return exitIndex >= 0 ? exit : kDirections[0];
}

// Marks a side when an active hazard stands, or is heading, within kCaution of the straight way to
// it. Without a pool all sides stay unmarked.
void AutoplayBot::FindDangerousSides(engine::Vec2 from, const engine::Vec2 (&to)[4],
                                     bool (&dangerous)[4]) const {
    for (bool& d : dangerous) d = false;
    auto* pool = engine_.Find<core::PoolManager>();
    if (!pool) return;
    const engine::SceneObject& stock = pool->object();
    for (size_t i = 0; i < stock.childCount(); ++i) {
        const engine::SceneObject& o = stock.child(i);
        if (!o.activeInHierarchy()) continue;
        // Where it is first, what it is after: most of the stock is far from every way, and
        // looking a component up costs more than a distance.
        const engine::Vec2 at = o.position().xy();
        const player::BaseMovement* mover = nullptr;
        bool moverLooked = false;
        bool near[4] = {};
        bool nearAny = false;
        for (int side = 0; side < 4; ++side) {
            // A side already taken needs no second test; its near entry stays false and the merge
            // below keeps the earlier mark.
            if (dangerous[side]) continue;
            near[side] = DistanceToSegment(at, from, to[side]) < kCaution;
            if (!near[side]) {
                // A critter on its way in counts where it is heading, as a person watching it
                // would.
                if (!moverLooked) {
                    // Looked up at most once per object, and not at all if the object is near each
                    // side still in question.
                    mover = o.GetComponent<player::BaseMovement>();
                    moverLooked = true;
                }
                near[side] =
                    mover && DistanceToSegment(mover->desiredPosition, from, to[side]) < kCaution;
            }
            nearAny = nearAny || near[side];
        }
        // A bush is its tripwire across the road: the leaper itself waits beside it.
        if (!nearAny || (!o.GetComponent<spawn::DeathDealer>() && !o.GetComponent<spawn::Trap>() &&
                         !o.GetComponent<spawn::Blocking>() && !o.GetComponent<spawn::Bush>()))
            continue;
        for (int side = 0; side < 4; ++side) dangerous[side] = dangerous[side] || near[side];
        // Nothing more can change once all four are taken, so the rest of the stock is skipped.
        if (dangerous[0] && dangerous[1] && dangerous[2] && dangerous[3]) return;
    }
}

bool AutoplayBot::SideHasPickup(engine::Vec2 from, engine::Vec2 to,
                                const pickups::AbilityManager* abilities) const {
    // Without an ability manager the pick-up counts as wanted; with one, only while no ability is
    // active.
    const bool abilityWanted =
        !abilities || abilities->activeAbility == pickups::AbilityTypes::None;
    auto* pool = engine_.Find<core::PoolManager>();
    if (!pool) return false;
    const engine::SceneObject& stock = pool->object();
    for (size_t i = 0; i < stock.childCount(); ++i) {
        const engine::SceneObject& o = stock.child(i);
        if (!o.activeInHierarchy() || DistanceToSegment(o.position().xy(), from, to) >= kCaution)
            continue;
        if (abilityWanted && o.GetComponent<pickups::Ability>()) return true;
        const auto* gem = o.GetComponent<progress::AnimalDiamond>();
        if (gem && !gem->isCollected()) return true;
    }
    return false;
}

// Makes only the press. ReleaseLastInput completes it in the following calls, which is why callers
// first make sure no gesture is under way.
void AutoplayBot::Move(engine::Vec2 dir) {
    ++moves_;
    engine::Input& in = engine_.input();
    if (Percent() < settings_.swipePercent) {
        swipeFrom_ = {engine_.screenWidth() * 0.5f, engine_.screenHeight() * 0.5f};
        swipeDir_ = dir;
        in.PointerDown(swipeFrom_);
        gesture_ = Gesture::SwipeMove;
        return;
    }
    heldKey_ = KeyFor(dir);
    in.KeyPressed(heldKey_);
    gesture_ = Gesture::Key;
}

bool AutoplayBot::AnswerPause() {
    const auto* dialogs = engine_.Find<ui::DialogManager>();
    const auto* widgets = engine_.Find<ui::WidgetManager>();
    auto open = [](const ui::WidgetManager::Panel& panel) {
        const engine::SceneObject* o = panel.Get();
        const auto* animator = o ? o->GetComponent<anim::Animator>() : nullptr;
        // A panel can be active yet already on its way out, so where there is an animator its flag
        // decides; without one, being active is enough.
        return o && o->activeSelf() && (!animator || animator->GetBool("appear"));
    };
    const bool asked = (dialogs && dialogs->showing()) ||
                       (widgets && (open(widgets->CollectedItem) || open(widgets->NewGoal)));
    // A popup asks for an answer only while it holds the game's time at zero; otherwise the
    // reading wait is reset for the next one.
    if (!asked || engine_.time().scale() != 0.f) {
        pauseFrames_ = -1;
        return false;
    }
    thinking_ = false;
    // 25 to 59 frames, drawn once per popup because the value is then no longer negative.
    if (pauseFrames_ < 0) pauseFrames_ = 25 + static_cast<int>(Next() % 35u);  // reading it
    if (pauseFrames_-- > 0) return true;
    pauseFrames_ = -1;
    ++popups_;
    // A tap anywhere or W goes on, as on a phone or a keyboard.
    if (Percent() < 50) {
        TapAt({engine_.screenWidth() * 0.5f, engine_.screenHeight() * 0.5f});
    } else {
        heldKey_ = engine::Key::W;
        engine_.input().KeyPressed(heldKey_);
        gesture_ = Gesture::Key;
    }
    return true;
}

// Taps the first caged animal visible on screen and returns. Play has not begun its look by then,
// so the next free frame searches again before any move is considered.
bool AutoplayBot::FreeAnimal() {
    auto* pool = engine_.Find<core::PoolManager>();
    const engine::Camera* camera = engine_.mainCamera();
    if (!pool || !camera) return false;
    const engine::SceneObject& stock = pool->object();
    for (size_t i = 0; i < stock.childCount(); ++i) {
        const engine::SceneObject& o = stock.child(i);
        if (!o.activeInHierarchy()) continue;
        const auto* animal = o.GetComponent<progress::EnchantedAnimal>();
        if (!animal || animal->isResqued) continue;
        const engine::Vec2 at = camera->WorldToScreen(o.position());
        // The tap is a screen position, so an animal outside the view cannot be reached and is
        // passed over.
        if (at.x < 0.f || at.y < 0.f || at.x > static_cast<float>(engine_.screenWidth()) ||
            at.y > static_cast<float>(engine_.screenHeight()))
            continue;
        ++animals_;
        TapAt(at);
        return true;
    }
    return false;
}

void AutoplayBot::TapAt(engine::Vec2 screenPx) {
    // Remembered because the release must come at the same point as the press to be a tap.
    swipeFrom_ = screenPx;
    engine_.input().PointerDown(swipeFrom_);
    gesture_ = Gesture::TapUp;
}

void AutoplayBot::Tap() {
    engine::Input& in = engine_.input();
    // Alternates between the space key and the pointer, so both ways out of a trap get used.
    tapWithKey_ = !tapWithKey_;
    if (tapWithKey_) {
        heldKey_ = engine::Key::Space;
        in.KeyPressed(heldKey_);
        gesture_ = Gesture::Key;
        return;
    }
    swipeFrom_ = {engine_.screenWidth() * 0.5f, engine_.screenHeight() * 0.3f};
    in.PointerDown(swipeFrom_);
    gesture_ = Gesture::TapUp;
}

// Advances the gesture by one step per call: a key or tap is released in the call after its press,
// while a swipe takes two, first the move and then the release at the same point.
void AutoplayBot::ReleaseLastInput() {
    engine::Input& in = engine_.input();
    switch (gesture_) {
        case Gesture::None:
            break;
        case Gesture::Key:
            in.KeyReleased(heldKey_);
            gesture_ = Gesture::None;
            break;
        case Gesture::SwipeMove:
            in.PointerMove(swipeFrom_ + swipeDir_ * kSwipePixels);
            gesture_ = Gesture::SwipeUp;
            break;
        case Gesture::SwipeUp:
            in.PointerUp(swipeFrom_ + swipeDir_ * kSwipePixels);
            gesture_ = Gesture::None;
            break;
        case Gesture::TapUp:
            in.PointerUp(swipeFrom_);
            gesture_ = Gesture::None;
            break;
    }
}

void AutoplayBot::CountPlaced(int score) {
    const auto* spawner = engine_.Find<spawn::SpawnManager>();
    // The tutorial's fills are scripted: no stage of the curve.
    if (!spawner || current_.tutorial) return;
    // Tallied by stage of the score, in the same table that holds the time and deaths, so the
    // figures of a stage can be set against each other.
    Placed& at = placed_[static_cast<size_t>(StageOf(score))];
    ++at.phases;
    // The fill of the tile just reached, and the hazard dropped on it on the way in.
    for (const auto* list : {&spawner->spawnedObjects, &spawner->spawnedInstant})
        for (const auto& h : *list) {
            const engine::SceneObject* o = h.Get();
            // Pooled objects may still be listed while switched off, and fills can be harmless, so
            // both are left out.
            if (!o || !o->activeSelf() || !IsHazard(*o)) continue;
            ++at.hazards;
            if (Moves(*o)) ++at.moving;
        }
}

// Charges the death to the first DeathDealer in contact with the player and stops there, so one
// death gives one name. Tutorial deaths are left out, as in CountPlaced.
void AutoplayBot::NoteDeath() {
    auto* p = engine_.Find<player::Player>();
    const auto* flow = flow_.Get();
    if (!p || !flow || current_.tutorial) return;
    ++placed_[static_cast<size_t>(StageOf(flow->score))].deaths;
    engine_.FindAll(deadly_);
    for (const spawn::DeathDealer* d : deadly_) {
        if (!engine_.contacts().Touching(p->object(), d->object())) continue;
        // A leaper's name is its bush's.
        const engine::SceneObject* o = &d->object();
        if (o->parent() && o->parent()->GetComponent<spawn::Bush>()) o = o->parent();
        ++deathsBy_[o->name];
        return;
    }
    // No deadly object was touching the player any more; recording it keeps the sum over all names
    // equal to the deaths counted.
    ++deathsBy_["unseen"];
}

std::string AutoplayBot::Describe(const RunReport& r) {
    return "run " + std::to_string(r.run) + ": score " + std::to_string(r.score) + ", stars " +
           std::to_string(r.stars) + ", " + std::to_string(r.resurrections) +
           (r.resurrections == 1 ? " resurrection, " : " resurrections, ") + r.ending;
}

// Stars, resurrections and best score are summed from finished reports, while phases, moves and
// the other counters run live, so a run still in progress shows in the latter alone.
std::string AutoplayBot::Totals() const {
    long stars = 0, resurrections = 0;
    int best = 0;
    for (const RunReport& r : runs_) {
        stars += r.stars;
        resurrections += r.resurrections;
        best = std::max(best, r.score);
    }
    return std::to_string(runs_.size()) + " runs, " + std::to_string(phases_) + " phases, " +
           std::to_string(stars) + " stars, " + std::to_string(resurrections) +
           " resurrections, best score " + std::to_string(best) + ", " + std::to_string(moves_) +
           " moves, " + std::to_string(bounces_) + " bounces, " + std::to_string(traps_) +
           " traps escaped, " + std::to_string(lessons_) + " lessons, " + std::to_string(animals_) +
           " animals freed, " + std::to_string(popups_) + " dialog lines and popups" +
           (stuck_ ? ", STUCK" : "");
}

}  // namespace run
