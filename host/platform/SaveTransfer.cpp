/*
 * Keeps one process-wide pair of callbacks, empty until installed, that the export and import
 * calls go through.
 */
#include "host/platform/SaveTransfer.h"

#include <utility>

namespace platform {

namespace {

SaveTransfer& InstalledTransfer() {
    static SaveTransfer transfer;
    return transfer;
}

}  // namespace

SaveTransfer InstallSaveTransfer(SaveTransfer transfer) {
    return std::exchange(InstalledTransfer(), std::move(transfer));
}

bool SaveTransferAvailable() {
    // Half a pair counts as none: with only exportSave set, ExportSave does nothing either.
    return InstalledTransfer().exportSave && InstalledTransfer().importSave;
}

void ExportSave() {
    if (SaveTransferAvailable()) InstalledTransfer().exportSave();
}

void ImportSave() {
    if (SaveTransferAvailable()) InstalledTransfer().importSave();
}

}  // namespace platform
