#pragma once

#include <functional>

namespace platform {

// Taking the save out of the game and bringing one in, where the machine offers a way to pick
// a file (the browser's download and upload). Where it offers none, nothing is installed and
// the settings leave the row out; the command line's `save show` and `save import` serve there.
struct SaveTransfer {
    std::function<void()> exportSave;
    std::function<void()> importSave;
};

// Installs the machine's way (empty: none) and hands back the previous one.
SaveTransfer InstallSaveTransfer(SaveTransfer transfer);
bool SaveTransferAvailable();
// Each does nothing when no way is installed.
void ExportSave();
void ImportSave();

}  // namespace platform
