#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Events.h"
#include "host/engine/Engine.h"

namespace progress {
class EnchantedAnimal;
}

namespace run {

class GameFlowManager;

// Presses anything, anywhere: random keys, taps (on the buttons on screen and elsewhere),
// swipes and pad buttons from its own seeded generator, into the engine's input as a player's
// hands would. After every frame it checks what must hold whatever the player does:
//  - never two of the pause menu, the end-of-run screen, the ad card and the resurrection card
//    take input at once;
//  - a menu with no popup open runs at full speed and shows a Play button that can be pressed;
//  - no hop is made and no animal freed under a popup (the pause menu, a dialog, a lesson, the
//    reward popups, the countdown, the ad card, the end-of-run screen or the resurrection card);
//  - time is not held, nor input closed, for long with nothing on screen that holds it.
class Monkey {
  public:
    struct Settings {
        uint64_t seed = 1;
        // Frames a menu may take to bring its Play button in after it opened, and after its
        // last popup closed (it fades out).
        int menuGraceFrames = 90;
        int popupGraceFrames = 30;
        // Frames time may stay held, or input closed, with nothing on screen that explains it
        // (the reward popups wait 1.5 s between them).
        int holdGraceFrames = 180;
    };

    Monkey(engine::Engine& engine, Settings settings);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    // Checks the frame just played, then gives the next frame's input. False once a fault was
    // found: the first one stops it, with the frame and what was on screen.
    bool BeforeFrame();

    const std::vector<std::string>& faults() const { return faults_; }
    uint64_t frames() const { return frames_; }
    // What the soak went through: scene loads, runs ended, pauses, ad cards and the menu frames
    // in which Play was checked.
    uint64_t sceneLoads() const { return sceneLoads_; }
    uint64_t runsEnded() const { return runsEnded_; }
    uint64_t pauses() const { return pauses_; }
    uint64_t adCards() const { return adCards_; }
    uint64_t menuChecks() const { return menuChecks_; }
    uint64_t inputs() const { return inputs_; }
    std::string Totals() const;

    void OnPlayerMoveEvent(core::PlayerMoveEvent& evt);

  private:
    enum class Gesture : uint8_t { None, Key, Pad, TapUp, SwipeMove, SwipeUp };
    enum class Mood : uint8_t { Hop, Buttons, Anything };
    struct Screen {
        bool pauseMenu = false;
        bool endGame = false;
        bool resurrection = false;
        bool adCard = false;
        // Anything that takes the run's input from it, those above included.
        bool popup = false;
        // Anything on screen that holds time by design.
        bool holdsTime = false;
        // A popup of the menu is open.
        bool menuPopup = false;
        bool covered = false;
        // Caged animals on the tiles that have been freed.
        int animalsFreed = 0;
        std::string names;
    };

    Screen Look() const;
    void Check(const Screen& now);
    void CheckPopupStack(const Screen& now);
    void Fault(const std::string& what, const Screen& now);
    void Give();
    void Release();
    void Follow();
    uint32_t Next();
    int Percent() { return static_cast<int>(Next() % 100u); }

    engine::Engine& engine_;
    Settings settings_;
    uint64_t rng_;
    Gesture gesture_ = Gesture::None;
    engine::Key key_ = engine::Key::W;
    engine::PadButton pad_ = engine::PadButton::A;
    engine::Vec2 at_;
    engine::Vec2 way_;
    Mood mood_ = Mood::Anything;
    int moodFrames_ = 0;

    // What was on screen when the last frame's input went in.
    Screen before_;
    bool havePrevious_ = false;
    engine::Handle<GameFlowManager> flow_;
    mutable std::vector<progress::EnchantedAnimal*> animals_;
    bool listening_ = false;
    int movesThisFrame_ = 0;
    std::string sceneSeen_;
    bool loadingSeen_ = false;
    int menuFrames_ = 0;
    int menuQuietFrames_ = 0;
    int heldFrames_ = 0;
    int closedFrames_ = 0;
    bool endGameSeen_ = false;
    bool pauseSeen_ = false;
    bool adSeen_ = false;

    std::vector<std::string> faults_;
    uint64_t frames_ = 0;
    uint64_t sceneLoads_ = 0;
    uint64_t runsEnded_ = 0;
    uint64_t pauses_ = 0;
    uint64_t adCards_ = 0;
    uint64_t menuChecks_ = 0;
    uint64_t inputs_ = 0;
};

}  // namespace run
