/*
 * Registers a scene for trying out the interface and the art: a block of tiles, a particle
 * emitter, a slider, a panel to toggle and a paged gallery of the SVG sprites. Opening it prepares
 * localization, then builds the world, then the interface. The world has to come first because the
 * interface looks up its emitter by name. The gallery reads the art folder once and afterwards
 * only refills the same cells.
 */
#include "content/Testbed.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "content/Art.h"
#include "content/GameLocalization.h"
#include "content/ScenePanels.h"
#include "host/anim/Animator.h"
#include "host/engine/Log.h"
#include "host/render/ParticleEmitter.h"
#include "host/render/SpriteLibrary.h"
#include "host/uikit/Canvas.h"
#include "host/uikit/Image.h"
#include "host/uikit/Label.h"
#include "host/uikit/RectTransform.h"
#include "host/uikit/Slider.h"

namespace content {

// Walks the folder tree and returns each SVG's path relative to the root, without its extension. A
// folder that cannot be read ends the walk with a log line, not an exception, and the names found
// so far are still returned.
std::vector<std::string> ArtSpriteNames(const std::string& artRoot) {
    std::vector<std::string> names;
    std::error_code ec;
    const std::filesystem::path root(artRoot);
    for (std::filesystem::recursive_directory_iterator it(root, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".svg") continue;
        std::filesystem::path name = it->path().lexically_relative(root);
        // A file ui/star.svg under the root becomes "ui/star"; generic_string keeps the forward
        // slash on every platform.
        name.replace_extension();
        names.push_back(name.generic_string());
    }
    if (ec)
        engine::Log("testbed: the art folder " + artRoot + " could not be read: " + ec.message());
    // Directory iteration has no set order, so sorting keeps the pages the same from one run to
    // the next.
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

// The gallery's pages: twenty cells, made once, given the next twenty names at each turn.
class TestbedGallery : public engine::ComponentOf<TestbedGallery> {
  public:
    static constexpr int kColumns = 4;
    static constexpr int kRows = 5;
    static constexpr int kPerPage = kColumns * kRows;

    std::vector<std::string> names;
    std::vector<engine::Handle<engine::SceneObject>> cells;
    engine::Handle<uikit::Label> TMPpage;
    int page = 0;

    // Rounds up, with at least one page: 41 names give (41 + 19) / 20 = 3, 40 give 2, and none
    // gives 0, raised to 1 so that Turn never divides by zero.
    int pageCount() const {
        return std::max(1, (static_cast<int>(names.size()) + kPerPage - 1) / kPerPage);
    }
    void Turn(int by) {
        // Wraps at both ends. Adding the count keeps the remainder from going negative: from page
        // 0 of 3, a step of -1 gives (0 - 1 + 3) % 3 = 2.
        page = (page + by + pageCount()) % pageCount();
        Show();
    }
    void Show() {
        for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
            engine::SceneObject* cell = cells[static_cast<size_t>(i)].Get();
            if (cell == nullptr) continue;
            // The cell's place in the whole list: cell 5 on page 2 shows name 2 * 20 + 5 = 45.
            // Cells past the last name are switched off.
            const size_t at = static_cast<size_t>(page * kPerPage + i);
            cell->SetActive(at < names.size());
            if (at >= names.size()) continue;
            if (engine::SceneObject* p = cell->FindChild("Picture"))
                if (auto* image = p->GetComponent<uikit::Image>()) image->SetSprite(names[at]);
            if (engine::SceneObject* n = cell->FindChild("TMPname"))
                if (auto* label = n->GetComponent<uikit::Label>()) label->SetText(names[at]);
        }
        if (uikit::Label* label = TMPpage.Get())
            label->SetText(std::to_string(page + 1) + " / " + std::to_string(pageCount()));
    }

    // Visits every handle the component keeps; a new handle member belongs here too.
    void Handles(engine::HandleVisitor& map) override {
        for (auto& c : cells) map(c);
        map(TMPpage);
    }

  protected:
    // The arrow keys (or a pad) turn the pages as the buttons do.
    void Frame() override {
        const engine::Input& in = engine().input();
        if (in.ActionDown(engine::Action::Right)) Turn(1);
        if (in.ActionDown(engine::Action::Left)) Turn(-1);
    }
};

void BuildTestbedGallery(panels::ScenePanels& panels) {
    engine::SceneObject* grid = panels.Find("Testbed", "Gallery/Grid");
    if (grid == nullptr) return;
    auto& gallery = grid->AddComponent<TestbedGallery>();
    gallery.names = ArtSpriteNames(render::Sprites().ArtRoot());
    gallery.TMPpage = panels.Get<uikit::Label>("Testbed", "Gallery/TMPpage");
    for (int i = 0; i < TestbedGallery::kPerPage; ++i) {
        engine::SceneObject* cell = panels.AddRow("Testbed", "Gallery/Grid/Cell");
        if (cell == nullptr) break;
        if (auto* rt = cell->GetComponent<uikit::RectTransform>()) {
            const engine::Vec2 size = rt->sizeDelta;
            // Fills row by row, with y going down as negative: cell 6 is in column 2, row 1, so it
            // sits at (2 * width, -height).
            rt->anchoredPosition = {static_cast<float>(i % TestbedGallery::kColumns) * size.x,
                                    -static_cast<float>(i / TestbedGallery::kColumns) * size.y};
        }
        gallery.cells.push_back(cell->handle());
    }
    gallery.Show();
    engine::Handle<TestbedGallery> g = &gallery;
    panels.Register("NextPage", [g] {
        if (TestbedGallery* p = g.Get()) p->Turn(1);
    });
    panels.Register("PreviousPage", [g] {
        if (TestbedGallery* p = g.Get()) p->Turn(-1);
    });
}

void BuildWorld(engine::Engine& e) {
    engine::SceneObject& cam = e.CreateObject("Camera");
    cam.AddComponent<engine::Camera>().size = 13.f;
    // A block of tiles at the game's pitch, the diagonal kind on the corners.
    for (int y = -1; y <= 1; ++y) {
        for (int x = -1; x <= 1; ++x) {
            // True when neither coordinate is zero, which picks four of the nine tiles.
            bool corner = x != 0 && y != 0;
            engine::SceneObject& t = e.CreateObject("Tile");
            t.SetPosition({x * 4.f, y * 4.f + 2.f, 0.f});
            t.AddComponent<Art>(corner ? "tile_meadow_diagonal" : "tile_meadow", kTileOrder,
                                kGroundLayer);
        }
    }
    engine::SceneObject& sparks = e.CreateObject("Sparks");
    sparks.SetPosition({0.f, 2.f, 0.f});
    sparks.AddComponent<render::ParticleEmitter>();
}

void BuildInterface(engine::Engine& e) {
    engine::SceneObject& canvas = e.CreateObject("Interface");
    canvas.AddComponent<uikit::Canvas>();
    auto& panels = canvas.AddComponent<panels::ScenePanels>();
    panels.AdoptCanvas(canvas);
    panels.Build("Testbed");
    BuildTestbedGallery(panels);

    engine::Handle<uikit::Label> valueLabel = panels.Get<uikit::Label>("Testbed", "Value");
    if (auto* slider = panels.Get<uikit::Slider>("Testbed", "Slider")) {
        slider->onValueChanged = [valueLabel](float v) {
            if (!valueLabel) return;
            // Adding 0.5 before the cut to int rounds to the nearest percent: 0.996 gives 100, not
            // 99.
            valueLabel->text = "Volume " + std::to_string(static_cast<int>(v * 100.f + 0.5f)) + "%";
        };
    }
    engine::Handle<anim::Animator> panelAnimator = panels.Get<anim::Animator>("Testbed", "Panel");
    // Null if BuildWorld has not made the emitter; the panel then still toggles, without a burst.
    engine::SceneObject* sparks = e.FindObject("Sparks");
    render::ParticleEmitter* emitter =
        sparks ? sparks->GetComponent<render::ParticleEmitter>() : nullptr;
    panels.Register("TogglePanel", [panelAnimator, emitter] {
        if (!panelAnimator) return;
        panelAnimator->SetBool("appear", !panelAnimator->GetBool("appear"));
        if (emitter) emitter->Burst();
    });
    panels.BindActions();
}

}  // namespace

void RegisterTestbedScene(engine::Engine& engine) {
    engine.scenes().Register("Testbed", [](engine::Engine& e) {
        EnsureLocalization(e);
        BuildWorld(e);
        BuildInterface(e);
    });
}

}  // namespace content
