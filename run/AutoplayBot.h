#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "host/engine/Engine.h"

namespace pickups {
class AbilityManager;
}
namespace spawn {
class DeathDealer;
}

namespace run {

class GameFlowManager;

// Plays the game as a cautious player would, through the same input a player gives: keys and
// swipes into the engine's input, taps to break free of a trap, and the buttons of the
// resurrection offer and the end-of-run screen. It only reads the game to decide; it never
// changes it. Restarts after each run until it has played the phases asked for.
class AutoplayBot {
  public:
    struct Settings {
        uint64_t seed = 1;
        // Phases to play over all runs; the bot stops at the end of the run that reaches them.
        uint64_t phases = 200;
        // Runs to play, the tutorial's not counted; 0: as many as the phases take. It stops at
        // the end of the last one.
        uint64_t runs = 0;
        // Now and then a player takes a side without looking; that is how runs end.
        int mistakePercent = 4;
        // Share of moves made by swiping rather than with the keys.
        int swipePercent = 30;
        // Seconds of game time without a new phase, while the run is neither over nor
        // offering a resurrection, after which the run counts as stuck.
        double stuckSeconds = 30.0;
        // Frames of the look at each tile before choosing a way, and the most added at random
        // (the first tiles of a run and of a fresh install are looked at longer).
        int lookFrames = 3;
        int lookSpreadFrames = 10;
        // Seconds from the look at a tile, on which the way is chosen, to the hop: what moved
        // meanwhile went unseen. Drawn for each hop within the spread either side; 0 hops on
        // the frame it looks.
        double reactionSeconds = 0.0;
        double reactionSpread = 0.0;
        // When no side looks safe, how long to keep looking for a gap before going out by the
        // exit anyway; 0 goes at once.
        double patienceSeconds = 0.0;
        // Frames between taps on a trap; 0 taps as fast as a key can go down.
        int tapGapFrames = 0;
        // Frames spent reading the resurrection offer before pressing one of its buttons.
        int offerFrames = 0;
        // Whether a resurrection is ever bought with stars (one by an ad is always weighed).
        bool paysStars = true;
    };

    // The bot of the soaks: sees a tile at once and taps as fast as the frames allow.
    static Settings Perfect(uint64_t seed);
    // A new player on a phone: a look of a quarter to half a second at each tile, a reaction
    // time of 250 ms (200 to 300 ms a hop) from that look to the hop, one hop in
    // fifty taken a random way, a wait of up to 1.5 s for a gap when every side looks taken,
    // swipes only, about seven taps a second on a trap, a second or two to read the
    // resurrection offer, which it takes for an ad but never for stars: a new player's balance
    // is small, and each run then plays like the first whatever the runs before it earned.
    static Settings Human(uint64_t seed);
    // "perfect" or "human"; false for any other name.
    static bool SettingsNamed(std::string_view name, uint64_t seed, Settings& out);

    struct RunReport {
        int run = 0;
        int score = 0;
        int stars = 0;
        int resurrections = 0;
        // Seconds of game time from the run's start to its end-of-run screen.
        double seconds = 0.0;
        // The first run of a fresh install, scripted by the tutorial.
        bool tutorial = false;
        // Played to its end-of-run screen (not stopped halfway or stuck).
        bool ended = false;
        std::string ending;
    };

    // The score stages of the obstacle sets: below 6, 6 to 15, 16 and above.
    static constexpr int kStages = 3;
    static int StageOf(int score) { return score < 6 ? 0 : score < 16 ? 1 : 2; }
    // What the fills placed at each stage: hazards (anything deadly, holding or turning the
    // character back), and of them those that move or leap.
    struct Placed {
        uint64_t phases = 0;
        uint64_t hazards = 0;
        uint64_t moving = 0;
        // Deaths at a score of this stage, and the seconds of game time played at it.
        uint64_t deaths = 0;
        double seconds = 0.0;
    };

    AutoplayBot(engine::Engine& engine, Settings settings);

    // Gives this frame's input; call before each engine frame. False once the bot is done.
    bool BeforeFrame();

    const std::vector<RunReport>& runs() const { return runs_; }
    uint64_t phases() const { return phases_; }
    bool stuck() const { return stuck_; }
    // Whether a run is being played right now (from its first fill to its end); the
    // benchmark measures the steady state in these stretches only.
    bool inPlay() const { return inPlay_; }
    // Moves asked for, bounces off a blocking obstacle and traps broken free of, over all runs.
    uint64_t movesMade() const { return moves_; }
    uint64_t bounces() const { return bounces_; }
    uint64_t trapsEscaped() const { return traps_; }
    // Coins paid for resurrections over all runs.
    int64_t starsSpent() const { return starsSpent_; }
    // Tutorial lessons that came on screen, over all runs (each answered, or the bot is stuck).
    uint64_t lessonsAnswered() const { return lessons_; }
    // Caged animals the bot tapped free, and the popups (dialog lines, reward, next goal) it
    // tapped on past, over all runs.
    uint64_t animalsFreed() const { return animals_; }
    uint64_t popupsAnswered() const { return popups_; }
    const std::array<Placed, kStages>& placed() const { return placed_; }
    // Deaths by the name of what the character touched ("unseen" when nothing deadly was).
    const std::map<std::string, int>& deathsBy() const { return deathsBy_; }
    // One line for a run and one for all of them.
    static std::string Describe(const RunReport& r);
    std::string Totals() const;

  private:
    enum class Gesture : uint8_t { None, Key, SwipeMove, SwipeUp, TapUp };

    void ReleaseLastInput();
    void StartRun(GameFlowManager& flow);
    void FinishRun(GameFlowManager& flow, std::string ending);
    void Play(GameFlowManager& flow);
    // `anySafe` tells whether some side looked clear (a random slip counts as one).
    engine::Vec2 ChooseDirection(GameFlowManager& flow, bool& anySafe);
    void CountPlaced(int score);
    void NoteDeath();
    // The swipe the tutorial's overlay on screen asks for, read from its hint; (0, 0) when no
    // lesson is showing.
    engine::Vec2 LessonOnScreen() const;
    bool AnswerLesson();
    // A dialog or a popup that pauses the run, answered after a moment's reading.
    bool AnswerPause();
    // Taps a caged animal in view; true when it did.
    bool FreeAnimal();
    // For each of the four ways from `from` (to `to[i]`): a critter, trap, blocker or bush
    // across it. One look over the stock serves all four.
    void FindDangerousSides(engine::Vec2 from, const engine::Vec2 (&to)[4],
                            bool (&dangerous)[4]) const;
    // An ability pick-up (while `abilities` has none active) or a freed animal's diamond.
    bool SideHasPickup(engine::Vec2 from, engine::Vec2 to,
                       const pickups::AbilityManager* abilities) const;
    void Move(engine::Vec2 dir);
    void Tap();
    void TapAt(engine::Vec2 screenPx);
    uint32_t Next();
    int Percent() { return static_cast<int>(Next() % 100u); }

    engine::Engine& engine_;
    Settings settings_;
    uint64_t rng_;

    std::vector<RunReport> runs_;
    RunReport current_;
    engine::Handle<GameFlowManager> flow_;
    bool reported_ = false;
    bool inPlay_ = false;
    bool stuck_ = false;
    bool done_ = false;
    uint64_t phases_ = 0;
    uint64_t moves_ = 0;
    uint64_t bounces_ = 0;
    uint64_t traps_ = 0;
    int64_t starsSpent_ = 0;
    uint64_t lessons_ = 0;
    uint64_t animals_ = 0;
    uint64_t popups_ = 0;
    int pauseFrames_ = -1;
    int tapWait_ = 0;
    bool offerSeen_ = false;
    bool deathNoted_ = false;
    uint64_t countedRuns_ = 0;
    double runStart_ = 0.0;
    double lastFrame_ = 0.0;
    // A way chosen, to be taken once the reaction time is over; and since when no side looked
    // safe on this tile (negative: not waiting).
    bool decided_ = false;
    engine::Vec2 pending_;
    double pressAt_ = 0.0;
    double waitingSince_ = -1.0;
    std::array<Placed, kStages> placed_{};
    std::map<std::string, int> deathsBy_;
    std::vector<spawn::DeathDealer*> deadly_;
    int lastScore_ = 0;
    double lastProgress_ = 0.0;
    int waitFrames_ = 0;
    bool wasBouncing_ = false;
    bool declined_ = false;
    bool thinking_ = false;
    bool movedThisRun_ = false;
    bool wasTrapped_ = false;
    bool tapWithKey_ = true;
    // Reading a lesson: frames left before the answer, and frames it has been up.
    int readFrames_ = -1;
    int lessonFrames_ = 0;
    // The way the last lesson answered taught, to be taken next.
    engine::Vec2 taught_;

    Gesture gesture_ = Gesture::None;
    engine::Key heldKey_ = engine::Key::W;
    engine::Vec2 swipeFrom_;
    engine::Vec2 swipeDir_;
};

}  // namespace run
