/*
 * Turns a sound name into a shared clip: Load looks in the cache, then reads the recipe file, and
 * FromRecipe parses and synthesizes it, on a worker when it is long. A failed read or parse is
 * logged and yields an empty clip, not null.
 */
#include "host/audio/ClipLibrary.h"

#include <future>

#include "host/audio/SoundRecipe.h"
#include "host/engine/Log.h"
#include "host/engine/Threads.h"
#include "host/storage/ContentFile.h"

#ifdef __linux__
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace audio {
namespace {

ClipPtr SilentClip(std::string_view name, int rate) {
    auto clip = std::make_shared<Clip>();
    clip->name = name;
    clip->sampleRate = rate;
    return clip;
}

}  // namespace

ClipLibrary::ClipLibrary(std::string dir, int rate) : sampleRate(rate) {
    SetFolder(std::move(dir));
}

// Cached clips are dropped because their names referred to the old folder; clips already handed
// out live on with their holders. A lone "/" is kept as the root.
void ClipLibrary::SetFolder(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    folder = std::move(dir);
    clips.clear();
}

ClipPtr ClipLibrary::Load(std::string_view name) {
    if (auto it = clips.find(std::string(name)); it != clips.end()) return it->second;
    const std::string path = folder + "/" + std::string(name) + ".json";
    ClipPtr clip;
    const storage::TextRead file = storage::ReadTextFile(path, storage::kSoundFileLimit);
    if (file.status == storage::ReadStatus::NotFound) {
        engine::LogWarning("Sound file not found: " + path + " (it stays silent)");
        clip = SilentClip(name, sampleRate);
    } else if (!file.ok()) {
        engine::LogWarning("Sound file cannot be read: " + path + " (" + file.why +
                           "; it stays silent)");
        clip = SilentClip(name, sampleRate);
    } else {
        clip = FromRecipe(name, file.text, path);
    }
    clips.emplace(std::string(name), clip);
    return clip;
}

ClipPtr ClipLibrary::FromRecipe(std::string_view name, std::string_view recipeJson,
                                std::string_view origin) {
    SoundRecipe recipe;
    std::string error;
    if (!ParseRecipe(recipeJson, recipe, error)) {
        engine::LogWarning("Sound recipe " + std::string(origin) + " is broken: " + error +
                           " (it stays silent)");
        return SilentClip(name, sampleRate);
    }
    // The limit itself still counts as short: with backgroundAbove at 5, a 5 s recipe is made here
    // and a 5.1 s one on a worker.
    if (backgroundAbove > 0 && engine::ThreadsAvailable() && recipe.Length() > backgroundAbove) {
        auto clip = std::make_shared<Clip>();
        clip->name = name;
        clip->sampleRate = sampleRate;
        // The clip outlives its worker: destroying it waits on `making` first.
        Clip* making = clip.get();
        // A local copy keeps `this` out of the lambda, so the worker does not depend on the
        // library.
        const int rate = sampleRate;
        clip->making = std::async(std::launch::async, [making, recipe = std::move(recipe), rate] {
#ifdef __linux__
                           // Behind the frames being drawn meanwhile (the first ones): the
                           // music is wanted a little later, the pictures now. Idle priority
                           // runs it only while the frame waits, so even on one core the first
                           // frame does not share its time with it.
                           sched_param idle{};
                           // On Linux, pid 0 means the calling thread, so only the worker is
                           // demoted. If the idle policy is refused, a nice value of 10 is tried
                           // instead.
                           if (sched_setscheduler(0, SCHED_IDLE, &idle) != 0)
                               setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
#endif
                           making->samples = Synthesize(recipe, rate).samples;
                       }).share();
        return clip;
    }
    auto clip = std::make_shared<Clip>(Synthesize(recipe, sampleRate));
    clip->name = name;
    return clip;
}

}  // namespace audio
