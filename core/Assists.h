#pragma once

namespace core {

// The player's accessibility choices, kept in the settings file with the language. One set
// for the whole process: the settings popup changes it, the game's components read it.
struct Assists {
    // The game speeds the assist offers, in percent of the normal speed.
    static constexpr int kSpeeds[] = {100, 85, 70};

    // A calmer screen: no camera swings, no swaying scenery, fewer particles, no flashes and
    // popups that come in without bouncing.
    bool reducedMotion = false;
    // A tap on a side of the play area hops that way.
    bool tapToHop = false;
    // 100, 85 or 70.
    int speedPercent = 100;
    // Texts on plates of their own: light ones on near black, dark ones on near white.
    bool highContrast = false;

    float SpeedRate() const { return static_cast<float>(speedPercent) / 100.f; }
    bool SpeedAssisted() const { return speedPercent != 100; }
    // The next speed of the cycle 100, 85, 70, 100, ...
    int NextSpeed() const;
    // The nearest offered speed: a value the file holds that we do not offer.
    static int ClampSpeed(int percent);

    // Larger text: every label of the interface at this percent of its size (100, 125, 150).
    static constexpr int kTextSizes[] = {100, 125, 150};
    int textSizePercent = 100;
    float TextScale() const { return static_cast<float>(textSizePercent) / 100.f; }
    int NextTextSize() const;
    // An offered text size, or 0 for a value we do not offer.
    static int OfferedTextSize(int percent);

    bool operator==(const Assists&) const = default;
};

// The set in force; a test that changes it puts it back (UseAssists({})).
const Assists& CurrentAssists();
// Puts a set in force, the engine layer's calmer-screen switch and text size with it.
void UseAssists(const Assists& assists);

}  // namespace core
