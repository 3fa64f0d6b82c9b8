#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/anim/Animator.h"
#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/uikit/Image.h"
#include "host/uikit/Label.h"
#include "ui/DialogPack.h"

namespace ui {

class WidgetManager;

// Runs the dialog box: shows a named pack line by line with the game paused; a tap (on lines
// that wait for one) or the key W moves on; after the last line the box plays its closing
// animation while play resumes, and is hidden 0.3 s later.
class DialogManager : public engine::ComponentOf<DialogManager> {
  public:
    static constexpr float kCloseSeconds = 0.3f;
    // Its hold on time while a line shows.
    static constexpr std::string_view kHold = "dialog";

    std::vector<std::shared_ptr<const DialogPack>> dialogPacks;
    // By name; the first pack of a name wins. Filled before the first frame.
    std::unordered_map<std::string, std::shared_ptr<const DialogPack>> mappedDialogs;
    engine::Handle<uikit::Image> character;
    engine::Handle<uikit::Image> dialogWindow;  // the box's own window; never changed here
    engine::Handle<uikit::Label> TMP;
    // The speaker's name ("speaker_" and the character's name, in the string table), on a plate
    // that is its parent; a layout may have none.
    engine::Handle<uikit::Label> TMPname;
    engine::Handle<anim::Animator> animator;  // the box, with "Close"

    // Shows the pack `name` from its first line. An unknown name or a pack with no line is
    // logged and shows nothing.
    void ShowDialog(std::string_view name);

    bool showing() const { return currentDialog != nullptr; }
    int32_t dialogIndex() const { return currentDialogIndex; }

    void Handles(engine::HandleVisitor& map) override;

  protected:
    void Created() override;
    void FirstFrame() override;
    void Frame() override;
    void Destroyed() override;

  private:
    void IndexPacks();
    void NextDialog();
    void ChangeUI();
    engine::Sequence HideDialog();

    engine::Handle<WidgetManager> widgetManager;
    std::shared_ptr<const DialogPack> currentPack;
    const DialogItem* currentDialog = nullptr;  // into currentPack; null when no dialog is shown
    int32_t currentDialogIndex = 0;
    engine::SequenceId hiding;
    bool indexed = false;
};

}  // namespace ui
