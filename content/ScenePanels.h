#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "content/PanelFile.h"
#include "host/engine/Component.h"
#include "host/engine/Engine.h"
#include "host/engine/Handle.h"
#include "host/uikit/Label.h"

namespace content::panels {

// The panel files of the content, each read the first time it is asked for (a start reads only
// what its first screen shows) and all again on demand.
class PanelLibrary {
  public:
    // The content's own files (content/panels).
    static PanelLibrary& Game();
    explicit PanelLibrary(std::string folder);

    // Reads Shapes.json and every panel file again; each fault is one log line.
    void Reload();
    // The panel of this stem ("PauseMenu"), read now if it was not yet; one with `error` set
    // when there is no such file. It stays where it is until the next Reload.
    const PanelFile& Panel(std::string_view stem) const;
    // Every panel file, in the order they were first read.
    const std::deque<PanelFile>& Panels() const;
    const Look& look() const { return look_; }
    const std::string& folder() const { return folder_; }

  private:
    void ReadShapes();
    // Reads one panel file into the library (a fault is one log line).
    const PanelFile& ReadOne(const std::string& path) const;

    std::string folder_;
    Look look_;
    // A deque: reading another file keeps the ones handed out where they are.
    mutable std::deque<PanelFile> panels_;
    mutable bool allRead_ = false;
    mutable PanelFile missing_;
};

// How a panel file is turned into scene objects.
struct BuildOptions {
    bool animate = true;   // off for the layout check: rectangles where they rest
    bool localize = true;  // off for the layout check, which reads every locale itself
};

// Builds a file's elements under `parent`; returns the top objects. A file that could not be
// read is built as a "broken panel" card naming the fault.
std::vector<engine::SceneObject*> BuildPanel(engine::Engine& e, engine::SceneObject& parent,
                                             const PanelFile& file, BuildOptions options = {});
// Sets what the edited file says of an element (place, size, look, text) on an existing
// object and its children, matched by name; a value the game has changed since `before` was
// applied stays. False when the elements differ from the objects.
bool ApplyLayout(const ElementDef& def, const ElementDef& before, engine::SceneObject& object);

// The panels of the open scene: built from their files onto their canvases, their elements
// found by name, their buttons bound to the scene's named operations. F5 reads the files again
// and applies them in place.
class ScenePanels : public engine::ComponentOf<ScenePanels> {
  public:
    using Operation = std::function<void()>;

    // Panels that name this canvas go on it (a scene that made its canvas itself).
    void AdoptCanvas(engine::SceneObject& canvas) {
        canvases_.insert_or_assign(canvas.name, &canvas);
    }
    // Builds the panel of this stem on its canvas (made the first time it is named).
    void Build(std::string_view stem);
    // The element at this path of the panel ("Card/Resume"; a plain name is searched depth
    // first). A missing one is one log line and null.
    engine::SceneObject* Find(std::string_view stem, std::string_view path);
    template <class T>
    T* Get(std::string_view stem, std::string_view path) {
        engine::SceneObject* o = Find(stem, path);
        T* c = o ? o->GetComponent<T>() : nullptr;
        if (o && !c) LogMissing(stem, path, "the component the game expects there");
        return c;
    }
    // Whether the panel of this stem was built in this scene.
    bool HasPanel(std::string_view stem) const {
        for (const auto& b : built_)
            if (b.stem == stem) return true;
        return false;
    }
    // Without a log line: for elements a scene may leave out.
    engine::SceneObject* FindOptional(std::string_view path) const;

    // A copy of the row template at this path, shown, after the rows already in its parent
    // (a stack lines them up). Buttons in it run what the template's ran when it was bound.
    engine::SceneObject* AddRow(std::string_view stem, std::string_view templatePath);

    // The table of operations the panels' buttons name.
    void Register(std::string name, Operation operation);
    // Binds every built button and toggle to its operation; each action no code registered is
    // one log line. Call once the scene's code has registered its operations.
    void BindActions();

    // F5: the files again, applied to the open panels.
    void ReloadFromFiles();
    // What the last load and bind reported, a line each; the tests read it.
    const std::vector<std::string>& problems() const { return problems_; }

    std::string_view LibraryFolder() const { return library_->folder(); }
    void UseLibrary(PanelLibrary& library) { library_ = &library; }

  protected:
    void Frame() override;

  private:
    struct Built {
        std::string stem;
        std::vector<engine::Handle<engine::SceneObject>> tops;
    };
    engine::SceneObject& CanvasFor(const PanelFile& file);
    void LogMissing(std::string_view stem, std::string_view path, std::string_view what);
    void Problem(std::string line);
    void BindIn(const std::string& stem, const ElementDef& def, engine::SceneObject& object);
    // Moves and sizes the built boxes that grow with the text when the text size changed.
    void FollowTextScale();
    // The labels of one "even" group, at the size the smallest of them fits at.
    void CollectEven(const std::string& prefix, const ElementDef& def, engine::SceneObject& o);
    void EvenOut();

    PanelLibrary* library_ = &PanelLibrary::Game();
    std::vector<Built> built_;
    // Each open panel's file as last built or applied: F5 compares the edit with it.
    std::map<std::string, PanelFile, std::less<>> applied_;
    std::map<std::string, engine::Handle<engine::SceneObject>, std::less<>> canvases_;
    std::map<std::string, Operation, std::less<>> operations_;
    std::vector<std::string> problems_;
    engine::Handle<engine::SceneObject> brokenCanvas_;
    float builtAtScale_ = 1.f;
    std::vector<std::pair<std::string, engine::Handle<uikit::Label>>>
        evens_;  // group, label  // the text size the built boxes were last sized for
};

}  // namespace content::panels
