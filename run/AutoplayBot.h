#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/engine/Engine.h"

namespace pickups {
class AbilityManager;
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
        // Now and then a player takes a side without looking; that is how runs end.
        int mistakePercent = 4;
        // Share of moves made by swiping rather than with the keys.
        int swipePercent = 30;
        // Seconds of game time without a new phase, while the run is neither over nor
        // offering a resurrection, after which the run counts as stuck.
        double stuckSeconds = 30.0;
    };

    struct RunReport {
        int run = 0;
        int score = 0;
        int stars = 0;
        int resurrections = 0;
        std::string ending;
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
    // One line for a run and one for all of them.
    static std::string Describe(const RunReport& r);
    std::string Totals() const;

  private:
    enum class Gesture : uint8_t { None, Key, SwipeMove, SwipeUp, TapUp };

    void ReleaseLastInput();
    void StartRun(GameFlowManager& flow);
    void FinishRun(GameFlowManager& flow, std::string ending);
    void Play(GameFlowManager& flow);
    engine::Vec2 ChooseDirection(GameFlowManager& flow);
    // The swipe the tutorial's overlay on screen asks for, read from its hint; (0, 0) when no
    // lesson is showing.
    engine::Vec2 LessonOnScreen() const;
    bool AnswerLesson();
    // A dialog or a popup that pauses the run, answered after a moment's reading.
    bool AnswerPause();
    // Taps a caged animal in view; true when it did.
    bool FreeAnimal();
    bool SideIsDangerous(engine::Vec2 from, engine::Vec2 to) const;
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
