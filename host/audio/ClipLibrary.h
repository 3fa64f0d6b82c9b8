#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "host/audio/SoundClip.h"

namespace audio {

// Clips by name, each synthesized once from <folder>/<name>.json. A missing or broken recipe is
// one log line naming the file and gives a silent clip, so play goes on.
class ClipLibrary {
  public:
    explicit ClipLibrary(std::string folder = "content/sounds", int sampleRate = kSampleRate);

    void SetFolder(std::string dir);
    const std::string& Folder() const { return folder; }

    ClipPtr Load(std::string_view name);

    // Makes a clip from recipe text; `origin` names it in the log line if the text is bad.
    ClipPtr FromRecipe(std::string_view name, std::string_view recipeJson, std::string_view origin);

    void Clear() { clips.clear(); }

    // Clips longer than this many seconds are made on a worker, so loading one (the music)
    // does not hold up the frame; 0 (the default) makes every clip at once.
    void MakeInBackgroundAbove(double seconds) { backgroundAbove = seconds; }

  private:
    std::string folder;
    int sampleRate;
    double backgroundAbove = 0;
    std::unordered_map<std::string, ClipPtr> clips;
};

}  // namespace audio
