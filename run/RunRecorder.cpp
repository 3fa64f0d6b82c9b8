/*
 * Records one run from the building of its scene to RunEnded. SceneBuilt copies the starting state
 * into current_; Heard, Commanded and Frame then append to its events through writer_, with frames
 * counted from startFrame_. RunEnded completes the replay, copies it to last_ and hands it to
 * ReplayShelf. recording_ gates all of this, so calls outside a run change nothing.
 */
#include "run/RunRecorder.h"

#include <cstring>
#include <string>

#include "core/Assists.h"
#include "host/engine/Log.h"
#include "host/text/Localization.h"
#include "progress/MainManager.h"
#include "progress/PlayerData.h"
#include "progress/SaveFileCodec.h"
#include "run/ReplayShelf.h"

namespace run {
namespace {

// Folds v into h along with shifted copies of h, so the order of the values matters too. Changing
// this changes every fingerprint, and those in replays already kept would no longer match.
void Mix(uint64_t& h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
}

// Depth first, parent before children; an inactive object ends the walk for its whole branch.
void Walk(const engine::SceneObject& o, uint64_t& h) {
    if (!o.activeInHierarchy()) return;
    const engine::Vec3 p = o.position();
    for (float f : {p.x, p.y, p.z}) {
        // The raw bits are hashed, so the smallest difference in position counts, even 0.0 against
        // -0.0.
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        Mix(h, bits);
    }
    // Without the cast, bytes from 0x80 up would hash differently where char is signed.
    for (char c : o.name) Mix(h, static_cast<unsigned char>(c));
    for (size_t i = 0; i < o.childCount(); ++i) Walk(o.child(i), h);
}

}  // namespace

uint64_t RunRecorder::SceneFingerprint(const engine::Engine& engine) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < engine.rootCount(); ++i)
        if (!engine.root(i).keptAcrossScenes()) Walk(engine.root(i), h);
    return h;
}

void RunRecorder::Created() {
    current_.events.reserve(kEventBytes);
    engine().input().Listen(this);
    engine().scenes().OnBuild([this](std::string_view name) { SceneBuilt(name); });
}

void RunRecorder::Destroyed() {
    // Both hooks lead back to this object, so they must be gone before it is.
    engine().input().Listen(nullptr);
    engine().scenes().OnBuild({});
}

void RunRecorder::SceneBuilt(std::string_view name) {
    // Cleared before the name is checked: building any scene abandons a run that has not ended,
    // and the early returns leave recording off.
    recording_ = false;
    if (name != kRunScene) return;
    progress::MainManager* state = engine().Find<progress::MainManager>();
    if (!state) return;
    engine::Engine& e = engine();
    current_.version = Identity().version;
    current_.contentStamp = Identity().contentStamp;
    current_.random = e.random().state();
    current_.clocks = e.time().clocks();
    current_.inputState.clear();
    e.input().SaveState(current_.inputState);
    current_.screenWidth = e.screenWidth();
    current_.screenHeight = e.screenHeight();
    current_.clockAtStart = state->Now();
    current_.record = progress::SaveFileCodec::Encode(progress::PlayerData(*state));
    current_.energy = state->energy;
    current_.lentEnergy = state->lentEnergy;
    current_.maxEnergy = state->maxEnergy;
    current_.runsCount = state->runsCount;
    current_.isFirstRun = state->isFirstRun;
    current_.isFirstLaunch = state->isFirstLaunch;
    current_.wasReviewAsked = state->wasReviewAsked;
    current_.isRewardedAdsLoaded = state->isRewardedAdsLoaded;
    current_.isInterstitialAdsLoaded = state->isInterstitialAdsLoaded;
    current_.builtBetweenFrames = !e.inFrame();
    const core::Assists& assists = core::CurrentAssists();
    current_.speedPercent = assists.speedPercent;
    current_.reducedMotion = assists.reducedMotion;
    current_.tapToHop = assists.tapToHop;
    current_.ads = Identity().ads;
    current_.locale.clear();
    if (const text::Localization* texts = e.Find<text::Localization>()) {
        const text::LocaleInfo* shown = texts->selectedLocale();
        // With no locale selected, the start locale is recorded; without a Localization the field
        // stays empty.
        current_.locale = shown ? shown->code : texts->startLocale;
    }
    current_.events.clear();
    writer_ = {};
    // Frame 0 of the replay. If this is 500, input heard after frame 507 is stamped 507 + 1 - 500
    // = 8, the same number Frame uses while frame 508 runs.
    startFrame_ = e.time().frameCount();
    lastDelta_ = e.time().realDeltaExact();
    lastWidth_ = current_.screenWidth;
    lastHeight_ = current_.screenHeight;
    recording_ = true;
}

void RunRecorder::Heard(const engine::InputEvent& event) {
    if (!recording_) return;
    // Reported between frames: the next frame latches it.
    writer_.Event(current_.events, engine().time().frameCount() + 1 - startFrame_, event);
}

void RunRecorder::Commanded(RunCommand command) {
    // A press inside a frame is already recorded as input; writing the command as well would play
    // it twice.
    if (!recording_ || engine().inFrame()) return;
    writer_.Command(current_.events, engine().time().frameCount() + 1 - startFrame_,
                    static_cast<uint8_t>(command));
}

void RunRecorder::Frame() {
    if (!recording_) return;
    engine::Engine& e = engine();
    // A resized window: set before this frame began, so the playback sets it before it too.
    if (e.screenWidth() != lastWidth_ || e.screenHeight() != lastHeight_) {
        lastWidth_ = e.screenWidth();
        lastHeight_ = e.screenHeight();
        writer_.ScreenSize(current_.events, e.time().frameCount() - startFrame_, lastWidth_,
                           lastHeight_);
    }
    const double delta = engine().time().realDeltaExact();
    // Only changes are written: deltas of 16, 16 and 17 ms after a 16 ms start give one entry. The
    // comparison is exact on purpose, as a rounded delta would let the playback drift.
    if (delta == lastDelta_) return;
    lastDelta_ = delta;
    writer_.FrameTime(current_.events, engine().time().frameCount() - startFrame_, delta);
}

void RunRecorder::RunEnded(int32_t score) {
    if (!recording_) return;
    // A second call for the same run stops at the check above.
    recording_ = false;
    current_.score = score;
    current_.frames = engine().time().frameCount() - startFrame_;
    current_.fingerprint = SceneFingerprint(engine());
    // Copied, not moved, so current_ keeps its reserved buffer for the next run.
    last_ = current_;
    hasLast_ = true;
    ++runsEnded_;
    if (!keeps) return;
    std::string error;
    // A failed write costs only the file: last_ still holds the run.
    if (!ReplayShelf::Keep(last_, &error))
        engine::LogWarning("replay: this run was not kept: " + error);
}

RunRecorder& AddRunRecorder(engine::SceneObject& gameState) {
    if (RunRecorder* r = gameState.GetComponent<RunRecorder>()) return *r;
    return gameState.AddComponent<RunRecorder>();
}

}  // namespace run
