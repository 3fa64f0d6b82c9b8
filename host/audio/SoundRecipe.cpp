/*
 * Turns recipe JSON into a list of tones, and that list into samples. ParseRecipe reads the root
 * object as a base tone, which the entries of "tones" or the words of "notes" then inherit. The
 * helpers throw on bad input, and ParseRecipe turns that into false, a message and an empty list.
 * Synthesize adds each tone into one buffer at its own start time, so tones may overlap, and
 * limits the sum at the end.
 */
#include "host/audio/SoundRecipe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <numbers>
#include <sstream>

namespace audio {
namespace {

using nlohmann::json;

// Thrown by the reading helpers and caught in ParseRecipe; a type of its own keeps a bad value
// from being reported as broken JSON.
struct Invalid {
    std::string reason;
};

// A missing key gives the fallback without a range check; a value outside the range is an error
// and is not clamped.
float Number(const json& obj, const char* key, float fallback, float lo, float hi) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_number()) throw Invalid{std::string("\"") + key + "\" is not a number"};
    const double v = it->get<double>();
    if (!(v >= lo && v <= hi)) {
        std::ostringstream s;
        s << "\"" << key << "\" is " << v << ", outside " << lo << ".." << hi;
        throw Invalid{s.str()};
    }
    return static_cast<float>(v);
}

Waveform WaveformOf(const json& obj, Waveform fallback) {
    auto it = obj.find("waveform");
    if (it == obj.end()) return fallback;
    if (it->is_string()) {
        const std::string& w = it->get_ref<const std::string&>();
        if (w == "sine") return Waveform::Sine;
        if (w == "square") return Waveform::Square;
        if (w == "triangle") return Waveform::Triangle;
        if (w == "saw") return Waveform::Saw;
        if (w == "noise") return Waveform::Noise;
    }
    // Reached both by an unknown name and by a value that is not a string.
    throw Invalid{"\"waveform\" must be sine, square, triangle, saw or noise"};
}

// Fields of obj over the inherited tone.
Tone ReadTone(const json& obj, const Tone& base) {
    if (!obj.is_object()) throw Invalid{"a tone is not an object"};
    // Starting from a copy of the base is what makes every field the object leaves out inherited.
    Tone t = base;
    t.waveform = WaveformOf(obj, base.waveform);
    if (auto it = obj.find("note"); it != obj.end()) {
        // A value that is not a string becomes 0 and fails the same test as an unknown name.
        const float f = it->is_string() ? NoteFrequency(it->get_ref<const std::string&>()) : 0.f;
        if (f <= 0) throw Invalid{"\"note\" is not a note name"};
        // Both ends are set, so a note is steady even when the base tone slides. "frequency" and
        // "frequencyEnd" are read afterwards and override it.
        t.frequency = t.frequencyEnd = f;
    }
    const bool hasStart = obj.contains("frequency");
    t.frequency = Number(obj, "frequency", t.frequency, 1, 20000);
    // A new start without an end gives a steady tone: over a base sliding 200 to 800, "frequency":
    // 300 alone yields 300 to 300. Without a new start the inherited end stays.
    t.frequencyEnd = Number(obj, "frequencyEnd", hasStart ? t.frequency : t.frequencyEnd, 1, 20000);
    t.duration = Number(obj, "duration", t.duration, 0.001f, kMaxToneSeconds);
    t.volume = Number(obj, "volume", t.volume, 0, 1);
    t.dutyCycle = Number(obj, "dutyCycle", t.dutyCycle, 0.01f, 0.99f);
    if (auto it = obj.find("envelope"); it != obj.end()) {
        if (!it->is_object()) throw Invalid{"\"envelope\" is not an object"};
        t.envelope.attack = Number(*it, "attack", t.envelope.attack, 0, kMaxToneSeconds);
        t.envelope.decay = Number(*it, "decay", t.envelope.decay, 0, kMaxToneSeconds);
        t.envelope.sustain = Number(*it, "sustain", t.envelope.sustain, 0, 1);
        t.envelope.release = Number(*it, "release", t.envelope.release, 0, kMaxToneSeconds);
    }
    return t;
}

void ReadNotes(const json& root, const Tone& base, std::vector<Tone>& out) {
    const auto& notes = root.at("notes");
    if (!notes.is_string()) throw Invalid{"\"notes\" is not a string"};
    const float step = Number(root, "step", 0.25f, 0.01f, 10);
    // noteLength is a fraction of the step: the defaults sound for 0.9 * 0.25 = 0.225 s and leave
    // a gap of 0.025 s before the next note.
    const float length = Number(root, "noteLength", 0.9f, 0.05f, 1) * step;
    std::istringstream words(notes.get<std::string>());
    std::string word;
    float at = base.at;
    while (words >> word) {
        if (word != "-") {
            const float f = NoteFrequency(word);
            if (f <= 0) throw Invalid{"\"" + word + "\" in \"notes\" is not a note name"};
            Tone t = base;
            t.frequency = t.frequencyEnd = f;
            t.at = at;
            t.duration = length;
            out.push_back(t);
        }
        // A rest moves time on as well, so in "C4 - E4" the E4 starts two steps after the C4.
        at += step;
    }
    // Catches an empty string and one of rests only; it relies on the caller passing an empty
    // list.
    if (out.empty()) throw Invalid{"\"notes\" holds no note"};
}

}  // namespace

double SoundRecipe::Length() const {
    double end = 0;
    for (const Tone& t : tones) end = std::max(end, static_cast<double>(t.at) + t.duration);
    return end;
}

// Accepts a capital letter A to G, an optional # or b, and one octave digit 0 to 8; anything else
// returns 0, which callers take as "not a note". Pitches are equal-tempered semitones from A4 =
// 440 Hz: C4 is 9 below, about 261.6 Hz.
float NoteFrequency(std::string_view note) {
    if (note.size() < 2) return 0;
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    const char letter = note[0];
    if (letter < 'A' || letter > 'G') return 0;
    int semitone = kSemitone[letter - 'A'];
    std::size_t i = 1;
    if (note[i] == '#') {
        ++semitone;
        ++i;
    } else if (note[i] == 'b') {
        // May go below 0, which still works out: Cb4 gives -1 - 9 = -10 semitones from A4, the
        // same as B3.
        --semitone;
        ++i;
    }
    // The length test comes first because "C#" leaves i at the end of the text, where note[i] must
    // not be read.
    if (i + 1 != note.size() || note[i] < '0' || note[i] > '8') return 0;
    const int octave = note[i] - '0';
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    return 440.f * std::pow(2.f, static_cast<float>(fromA4) / 12.f);
}

bool ParseRecipe(std::string_view text, SoundRecipe& out, std::string& error) {
    out.tones.clear();
    try {
        const json root = json::parse(text);
        if (!root.is_object()) throw Invalid{"the recipe is not an object"};
        const Tone base = ReadTone(root, Tone{});
        // "tones" wins when both lists are present; with neither, the root itself is the single
        // tone.
        if (root.contains("tones")) {
            const auto& tones = root.at("tones");
            if (!tones.is_array() || tones.empty())
                throw Invalid{"\"tones\" is not a list of tones"};
            float next = 0;
            for (const auto& t : tones) {
                Tone tone = ReadTone(t, base);
                // Without "at" an entry starts where the one listed before it ends: after a tone
                // at 0 lasting 0.5 s, the next starts at 0.5. Giving the same "at" to several
                // entries makes a chord.
                tone.at = Number(t, "at", next, 0, static_cast<float>(kMaxClipSeconds));
                next = tone.at + tone.duration;
                out.tones.push_back(tone);
            }
        } else if (root.contains("notes")) {
            ReadNotes(root, base, out.tones);
        } else {
            out.tones.push_back(base);
        }
        // Checked on the whole, since tones within their own limits can still add up past it; this
        // also bounds the buffer Synthesize allocates.
        if (out.Length() > kMaxClipSeconds) throw Invalid{"the sound is longer than 120 s"};
        return true;
    } catch (const Invalid& e) {
        error = e.reason;
    } catch (const json::exception& e) {
        error = std::string("not valid JSON (") + e.what() + ")";
    }
    // Drops the tones read before the failure, so a caller never sees half a recipe.
    out.tones.clear();
    return false;
}

Clip Synthesize(const SoundRecipe& recipe, int sampleRate) {
    Clip clip;
    clip.sampleRate = sampleRate;
    // Rounded, not ceiled: a float 0.1 s is 4410.00004 samples.
    clip.samples.assign(static_cast<std::size_t>(std::llround(recipe.Length() * sampleRate)), 0.f);
    const double rate = sampleRate;
    // A fixed seed makes a recipe give the same samples each time. It must not be zero, as the
    // xorshift steps below would then stay at zero. The state runs on from tone to tone, so two
    // noise tones differ.
    std::uint32_t noise = 0x12345678u;
    for (const Tone& t : recipe.tones) {
        const auto first = static_cast<std::size_t>(std::llround(t.at * rate));
        const auto count = static_cast<std::size_t>(std::llround(t.duration * rate));
        const double ratio = static_cast<double>(t.frequencyEnd) / t.frequency;
        const Envelope& e = t.envelope;
        // The release ends the tone; attack and decay never run past it.
        const double releaseAt = std::max(0.0, static_cast<double>(t.duration) - e.release);
        double phase = 0;
        float held = 0;
        // Start and count are rounded apart from the total, so they can overshoot by a sample
        // (10.5 + 10.5 rounds to 22, the total to 21); the second test keeps writes inside the
        // buffer.
        for (std::size_t i = 0; i < count && first + i < clip.samples.size(); ++i) {
            const double time = static_cast<double>(i) / rate;
            const double progress = t.duration > 0 ? time / t.duration : 0;
            // The slide is even in pitch, not in hertz: 200 to 800 passes 400 halfway, as 4 to the
            // power 0.5 is 2.
            const double freq = t.frequency * std::pow(ratio, progress);
            const double before = phase;
            // Phase counts cycles from 0 to 1 and is accumulated, so the wave has no jumps while
            // the frequency changes.
            phase += freq / rate;
            phase -= std::floor(phase);
            float v = 0;
            switch (t.waveform) {
                case Waveform::Sine:
                    v = static_cast<float>(std::sin(2 * std::numbers::pi * phase));
                    break;
                case Waveform::Square:
                    v = phase < t.dutyCycle ? 1.f : -1.f;
                    break;
                case Waveform::Triangle:
                    v = static_cast<float>(phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase);
                    break;
                case Waveform::Saw:
                    v = static_cast<float>(2 * phase - 1);
                    break;
                case Waveform::Noise:
                    // A fresh random level each cycle: the frequency sets the noise's colour.
                    if (phase < before || i == 0) {
                        noise ^= noise << 13;
                        noise ^= noise >> 17;
                        noise ^= noise << 5;
                        // The upper 24 bits divided by 2^23 span 0 to just under 2, shifted here
                        // to [-1, 1).
                        held = static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.f;
                    }
                    v = held;
                    break;
            }
            double level;
            // An attack or decay of 0 never enters its branch, so neither division is by zero.
            if (time < e.attack) {
                level = time / e.attack;
            } else if (time < e.attack + e.decay) {
                // Falls in a line from 1 to sustain: with sustain 0.5, halfway through the decay
                // the level is 0.75.
                level = 1 - (1 - e.sustain) * (time - e.attack) / e.decay;
            } else {
                level = e.sustain;
            }
            // The release scales whatever level the tone has reached, even mid-attack: a 1 s tone
            // with release 0.2 is at half that level at 0.9 s.
            if (time > releaseAt && e.release > 0) {
                level *= std::max(0.0, (t.duration - time) / e.release);
            }
            clip.samples[first + i] += v * t.volume * static_cast<float>(level);
        }
    }
    // Limited only after all tones are added, so a peak that a later tone cancels is not cut
    // early; a sum of 1.6 becomes 1.
    for (float& s : clip.samples) s = std::clamp(s, -1.f, 1.f);
    return clip;
}

}  // namespace audio
