#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "host/engine/Input.h"
#include "host/engine/Random.h"
#include "host/engine/Time.h"

namespace run {

enum class AdsKind : uint8_t { Off, House, Fail, Count };

// One run as it can be played again: where the clocks, the generator and the input stood at
// the moment its scene was built, the game state it read then, and every raw input event
// since, each with its frame.
struct Replay {
    std::string version;
    uint64_t contentStamp = 0;

    engine::Random::State random;
    engine::Time::Clocks clocks;
    std::vector<uint8_t> inputState;
    int32_t screenWidth = 1080;
    int32_t screenHeight = 1920;
    // Epoch seconds of the game's clock at the start.
    int64_t clockAtStart = 0;
    // The saved record (the save file's own form) and what the state holds beside it.
    std::vector<uint8_t> record;
    int32_t energy = 0;
    int32_t lentEnergy = 0;
    int32_t maxEnergy = 0;
    int32_t runsCount = 0;
    bool isFirstRun = false;
    bool isFirstLaunch = false;
    bool wasReviewAsked = false;
    bool isRewardedAdsLoaded = false;
    bool isInterstitialAdsLoaded = false;
    // The scene was built between two frames (a start, a tool), not by a load within one.
    bool builtBetweenFrames = false;
    // The player's choices the run was played with: they change its pace, its input and its
    // texts, so a playback takes them from here, not from the watcher's settings.
    int32_t speedPercent = 100;
    bool reducedMotion = false;
    bool tapToHop = false;
    std::string locale;
    // The ads the run could show (the program's --ads): a resurrection by ad plays out on them.
    AdsKind ads = AdsKind::Off;

    // The events, in the compact form the recorder writes (see ReplayEvents).
    std::vector<uint8_t> events;

    // How the run ended: its score, the frames from its build to its end, and the fingerprint
    // of the scene at that moment.
    int32_t score = 0;
    uint64_t frames = 0;
    uint64_t fingerprint = 0;
};

// What the run was told from outside its frames, by a caller that presses the run's buttons
// itself instead of through the input (the bot of the soaks).
enum class RunCommand : uint8_t { ResurrectByAd, ResurrectByStars, Decline, Count };

// Reading and writing the compact event list: a frame (counted from the scene's build) and
// a raw event, a new frame time, a new screen size or a run command.
class ReplayEvents {
  public:
    // Appends to `out`; `lastFrame` and `lastTouch` carry what the deltas are taken from.
    struct Writer {
        uint64_t lastFrame = 0;
        engine::Vec2 lastTouch;
        void Event(std::vector<uint8_t>& out, uint64_t frame, const engine::InputEvent& e);
        void FrameTime(std::vector<uint8_t>& out, uint64_t frame, double seconds);
        void Command(std::vector<uint8_t>& out, uint64_t frame, uint8_t command);
        void ScreenSize(std::vector<uint8_t>& out, uint64_t frame, int32_t width, int32_t height);
    };
    struct Item {
        uint64_t frame = 0;
        bool isFrameTime = false;
        double frameTime = 0.0;
        bool isCommand = false;
        uint8_t command = 0;
        bool isScreenSize = false;
        int32_t width = 0, height = 0;
        engine::InputEvent event;
    };
    // Reads the next item; false at the end, or with `damaged` set on a malformed one.
    struct Reader {
        std::span<const uint8_t> bytes;
        size_t at = 0;
        uint64_t lastFrame = 0;
        engine::Vec2 lastTouch;
        bool damaged = false;
        bool Next(Item& item);
    };
};

enum class ReplayStatus { Ok, Damaged, OtherVersion };

struct ReplayRead {
    ReplayStatus status = ReplayStatus::Damaged;
    Replay replay;
    // One line for the player: what is wrong with the file.
    std::string error;
};

class ReplayFile {
  public:
    static std::vector<uint8_t> Encode(const Replay& replay);
    // Strict: every length is checked against what is left and against its bound, and the
    // whole file against its checksum. `version` and `contentStamp` are this game's: a file
    // made with others is refused as such.
    static ReplayRead Decode(std::span<const uint8_t> bytes, const std::string& version,
                             uint64_t contentStamp);
    // Bigger files are not replays of ours.
    static constexpr size_t kMaxFileBytes = size_t{1} << 20;
    static constexpr const char* kOtherVersion =
        "this replay was made with another version of the game";
};

// The game's version and a stamp of its content, as the program knows them: what every
// recording carries and every playback checks.
struct ReplayIdentity {
    std::string version = "dev";
    uint64_t contentStamp = 0;
    // The ads this program serves, for the runs it records.
    AdsKind ads = AdsKind::Off;
};
ReplayIdentity& Identity();
// A stamp of the files under `folder` that shape play (data, panels, locales): their names
// and bytes. Art and sounds do not change a run.
uint64_t ContentStamp(const std::string& folder);

}  // namespace run
