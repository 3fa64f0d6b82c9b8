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
// again whenever the locale changes. It finds the live Localization by type. The entry, table
// and arguments change through the setters only, so a frame compares the table's revision and
// nothing else.
class LocalizationBinding : public engine::ComponentOf<LocalizationBinding> {
  public:
    engine::Handle<uikit::Label> label;  // null: the label on this object
    // Also told the text each time it is shown, for targets other than a label.
    std::function<void(const std::string&)> onText;

    // Each of these shows the new text at once when the binding is live, else when it is
    // enabled. Setting what is already shown costs a comparison and nothing else.
    void SetEntry(std::string_view entryKey);
    void SetEntry(std::string_view tableName, std::string_view entryKey);
    void SetArguments(std::vector<std::string> values);
    void SetArguments(std::initializer_list<std::string> values) {
        SetArguments(std::vector<std::string>(values));
    }
    const std::string& table() const { return table_; }
    const std::string& entry() const { return entry_; }
    const std::vector<std::string>& arguments() const { return arguments_; }

    void Refresh();
    // What was last shown.
    const std::string& text() const { return shown_; }

    void Handles(engine::HandleVisitor& map) override { map(label); }

  protected:
    void Enabled() override { Refresh(); }
    void Frame() override;

  private:
    // A change waits to be shown (the binding was not live, or the tables were not ready).
    void Changed();

    std::string table_ = "Translates";
    std::string entry_;
    std::vector<std::string> arguments_;
    const Localization* source_ = nullptr;
    uint64_t revision_ = 0;
    std::string shown_;
    bool toldMissing_ = false;
    // What is shown is out of date: never shown yet, or changed since.
    bool pending_ = true;
};

}  // namespace text
