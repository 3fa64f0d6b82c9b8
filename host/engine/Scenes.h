#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

// A load in progress. It completes on a later frame; then the old scene is gone and the new
// one is built.
struct SceneLoad {
    std::string name;
    bool isDone = false;
    float progress = 0.f;
};

// Scenes by name and in build order. A scene is a function that builds its objects.
class Scenes {
  public:
    using Builder = std::function<void(Engine&)>;

    explicit Scenes(Engine& engine) : engine_(engine) {}

    void Register(std::string name, Builder builder);
    int count() const { return static_cast<int>(scenes_.size()); }
    int BuildIndexOf(std::string_view name) const;  // -1 when unknown
    const std::string& NameAt(int buildIndex) const { return scenes_.at(buildIndex).name; }
    const std::string& activeName() const { return activeName_; }
    int activeIndex() const { return activeIndex_; }

    // Completes on the next frame; from the request until the end of the new scene's first
    // frame, input is closed, so nothing meant for the old scene reaches the new one. An unknown
    // name logs a line and loads nothing.
    const SceneLoad& LoadInBackground(std::string_view name);
    const SceneLoad& LoadNextInBuildOrder();
    // At once, between frames: start-up and tests. Input is open afterwards.
    bool LoadNow(std::string_view name);
    bool loading() const { return pendingIndex_ >= 0; }

    // Called by the engine at the start of a frame; true when it built a scene.
    bool CompletePending();
    // Builds now, in the frame that is being played (input stays as it is). False for an
    // unknown name.
    bool BuildMidFrame(std::string_view name);

    // Told the name of each scene about to be built, once the old one is gone: the moment a
    // recording takes what the new scene will read. One listener; empty stops.
    void OnBuild(std::function<void(std::string_view)> listener) { onBuild_ = std::move(listener); }

  private:
    // Building a scene clears every hold on time: whoever took them is gone with the old scene.
    struct Entry {
        std::string name;
        Builder builder;
    };
    void Build(int index);

    Engine& engine_;
    std::vector<Entry> scenes_;
    std::string activeName_;
    int activeIndex_ = -1;
    int pendingIndex_ = -1;
    SceneLoad current_;
    std::function<void(std::string_view)> onBuild_;
};

}  // namespace engine
