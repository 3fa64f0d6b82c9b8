// Feeds arbitrary bytes to the save file reader. Whatever it accepts must survive a write and a
// second read unchanged; anything else it must refuse without crashing, hanging or reading out
// of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "content/GameScenes.h"
#include "progress/PlayerDataJson.h"
#include "progress/RecordValidation.h"
#include "progress/SaveFileCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using progress::SaveFileCodec;
    const SaveFileCodec::Result result = SaveFileCodec::Decode(std::span(data, size));
    if (result.status != SaveFileCodec::Status::Ok) return 0;
    const SaveFileCodec::Result again =
        SaveFileCodec::Decode(SaveFileCodec::Encode(*result.record));
    if (again.status != SaveFileCodec::Status::Ok || !(*again.record == *result.record)) {
        std::abort();
    }
    // The save tool shows what it read as the cloud text; that must parse back too.
    if (!progress::PlayerDataJson::FromJson(progress::PlayerDataJson::ToJson(*result.record))
             .record) {
        std::abort();
    }
    // The game repairs what it loads once and for good: a second look changes nothing, and the
    // repaired record is one the game reads back.
    static const progress::RecordLimits limits = content::SavedRecordLimits();
    progress::PlayerData repaired = *result.record;  // shares its lists: the last use of them
    (void)progress::ValidateRecord(repaired, limits);
    if (!progress::ValidateRecord(repaired, limits).empty() ||
        SaveFileCodec::Decode(SaveFileCodec::Encode(repaired)).status !=
            SaveFileCodec::Status::Ok) {
        std::abort();
    }
    return 0;
}
