#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/audio/SoundClip.h"

// Sounds are made at load from a few numbers in content/sounds/<name>.json:
//
//   { "waveform": "square", "frequency": 520, "frequencyEnd": 880, "duration": 0.12,
//     "volume": 0.5, "envelope": { "attack": 0.005, "decay": 0.04, "sustain": 0.6,
//     "release": 0.05 } }
//
// "tones": [ {...}, ... ] layers or chains several tones (each inherits the fields above and
// starts where the previous ended unless it gives "at"); "notes": "C5 E5 G5 - C6" with "step"
// (seconds per note) writes a tune, '-' being a rest. "voices": [ {...}, ... ] plays several of
// these together from the start (a tune over a bass line), each voice taking the recipe's other
// fields as its defaults.
namespace audio {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

struct Envelope {
    float attack = 0.005f;  // seconds to full level
    float decay = 0.05f;    // seconds from full to sustain level
    float sustain = 0.7f;   // level held until the release
    float release = 0.05f;  // seconds fading out at the end of the tone
};

struct Tone {
    Waveform waveform = Waveform::Square;
    float frequency = 440;     // Hz at the start
    float frequencyEnd = 440;  // Hz at the end, swept exponentially
    float at = 0;              // start in the clip, seconds
    float duration = 0.2f;
    float volume = 0.5f;
    float dutyCycle = 0.5f;  // square waves only
    Envelope envelope;
};

struct SoundRecipe {
    std::vector<Tone> tones;
    double Length() const;  // seconds, end of the last tone
};

// Limits that keep a typo from allocating minutes of audio.
inline constexpr float kMaxToneSeconds = 30;
inline constexpr double kMaxClipSeconds = 120;

// Parses a recipe. On failure returns false with a short reason and leaves no tones.
bool ParseRecipe(std::string_view json, SoundRecipe& out, std::string& error);

// Frequency of a note name such as "A4" (440 Hz), "C#5" or "Bb3"; 0 when not a note.
float NoteFrequency(std::string_view note);

// Renders the recipe at the sample rate.
Clip Synthesize(const SoundRecipe& recipe, int sampleRate = kSampleRate);

}  // namespace audio
