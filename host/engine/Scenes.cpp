/*
 * Holds scene builders in a list whose order is the build order, and switches scenes by running
 * one. A background load records an index and closes input, and CompletePending builds it later.
 * LoadNow and BuildMidFrame build at once and drop a waiting index. All three go through Build,
 * which unloads the old scene before the new one is made.
 */
#include "host/engine/Scenes.h"

#include "host/engine/Engine.h"
#include "host/engine/Log.h"

namespace engine {

void Scenes::Register(std::string name, Builder builder) {
    for (Entry& e : scenes_) {
        if (e.name == name) {
            // Registering a known name again swaps the builder and keeps the build index.
            e.builder = std::move(builder);
            return;
        }
    }
    scenes_.push_back({std::move(name), std::move(builder)});
}

int Scenes::BuildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) return static_cast<int>(i);
    return -1;
}

const SceneLoad& Scenes::LoadInBackground(std::string_view name) {
    int index = BuildIndexOf(name);
    current_ = SceneLoad{std::string(name), false, 0.f};
    if (index < 0) {
        LogError("scene \"" + std::string(name) + "\" is not registered; nothing loaded");
        return current_;
    }
    pendingIndex_ = index;
    engine_.input().Close();
    return current_;
}

const SceneLoad& Scenes::LoadNextInBuildOrder() {
    // Before any scene is built activeIndex_ is -1, so this picks scene 0.
    int next = activeIndex_ + 1;
    if (next < 0 || next >= count()) {
        LogError("no scene follows the active one in the build order");
        current_ = SceneLoad{};
        return current_;
    }
    return LoadInBackground(scenes_[static_cast<size_t>(next)].name);
}

bool Scenes::LoadNow(std::string_view name) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        LogError("scene \"" + std::string(name) + "\" is not registered; nothing loaded");
        return false;
    }
    // Otherwise the waiting load would replace this scene at the next CompletePending.
    pendingIndex_ = -1;
    Build(index);
    engine_.input().Open();
    return true;
}

bool Scenes::CompletePending() {
    if (pendingIndex_ < 0) return false;
    int index = pendingIndex_;
    pendingIndex_ = -1;
    current_.progress = 0.9f;
    Build(index);
    current_.progress = 1.f;
    current_.isDone = true;
    return true;
}

bool Scenes::BuildMidFrame(std::string_view name) {
    const int index = BuildIndexOf(name);
    if (index < 0) return false;
    pendingIndex_ = -1;
    Build(index);
    return true;
}

void Scenes::Build(int index) {
    engine_.UnloadScene();
    engine_.time().ClearHolds();
    // Index and name are set before the listener and builder run, so both already see the new
    // scene as active.
    activeIndex_ = index;
    activeName_ = scenes_[static_cast<size_t>(index)].name;
    if (onBuild_) onBuild_(activeName_);
    // Copy: a builder may register scenes.
    Builder b = scenes_[static_cast<size_t>(index)].builder;
    if (b) b(engine_);
}

}  // namespace engine
