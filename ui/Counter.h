#pragma once

#include <cstdint>
#include <optional>

#include "host/engine/Component.h"
#include "host/engine/Engine.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"
#include "host/uikit/Label.h"
#include "ui/NumberText.h"

namespace ui {

// The label field of most counters.
struct CounterLabel {
    engine::Handle<uikit::Label> TMP;
    engine::Handle<uikit::Label>& Label() { return TMP; }
};

// Copies one number of the component it reads (found before the first frame) into its label
// every frame; the text is rewritten only when the number moves.
template <class Source, std::int32_t Source::*Field, class LabelField = CounterLabel>
class Counter : public engine::Component, public LabelField {
  public:
    engine::Handle<Source> source;

    void Handles(engine::HandleVisitor& map) override {
        map(this->Label());
        map(source);
    }

  protected:
    void FirstFrame() override { source = engine().template Find<Source>(); }

    void Frame() override {
        const Source* from = source.Get();
        uikit::Label* label = this->Label().Get();
        if (from == nullptr || label == nullptr) return;
        ShowNumber(*label, from->*Field, shown_);
    }

  private:
    std::optional<std::int32_t> shown_;
};

}  // namespace ui
