#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"
#include "host/uikit/Label.h"

namespace text {

class Localization;

// Shows an entry of a string table, formatted with its arguments, in a label, and shows it
// again whenever the locale changes. It finds the live Localization by type.
class LocalizationBinding : public engine::ComponentOf<LocalizationBinding> {
  public:
    std::string table = "Translates";
    std::string entry;
    std::vector<std::string> arguments;
    engine::Handle<uikit::Label> label;  // null: the label on this object
    // Also told the text each time it is shown, for targets other than a label.
    std::function<void(const std::string&)> onText;

    // Each of these shows the new text at once when the binding is live.
    void SetEntry(std::string_view entryKey);
    void SetEntry(std::string_view tableName, std::string_view entryKey);
    void SetArguments(std::vector<std::string> values);
    void SetArguments(std::initializer_list<std::string> values) {
        SetArguments(std::vector<std::string>(values));
    }

    void Refresh();
    // What was last shown.
    const std::string& text() const { return shown_; }

    void RemapReferences(engine::Remapper& map) override { map(label); }

  protected:
    void Enabled() override { Refresh(); }
    void Frame() override;

  private:
    // The entry, table or arguments differ from what was last shown.
    bool Stale() const;

    const Localization* source_ = nullptr;
    uint64_t revision_ = 0;
    std::string shown_;
    bool toldMissing_ = false;
    bool shownOnce_ = false;
    std::string shownEntry_;
    std::string shownTable_;
    std::vector<std::string> shownArguments_;
};

}  // namespace text
