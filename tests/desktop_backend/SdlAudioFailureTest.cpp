#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "host/audio/sdl/SdlAudioOutput.h"
#include "tests/support/LogLines.h"

namespace {

// SDL's dummy driver has one device, the default: naming another fails to open, on any
// machine, with or without a sound card.
TEST(SdlAudioFailure, ADeviceThatFailsLeavesTheSoundSystemUpInsteadOfWaitingOnItsShutDown) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::LogCapture log;
    const auto out = audio::SdlAudioOutput::Open("no such device");
    EXPECT_EQ(out->Name(), "headless");
    EXPECT_EQ(testsupport::LinesWith(log, "No sound device"), 1);
    // Not shut down on the way out of Open (that is where the start waited).
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    // A second try opens the default device on the same, still running, system.
    const auto second = audio::SdlAudioOutput::Open();
    EXPECT_EQ(second->Name(), "sdl");
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
