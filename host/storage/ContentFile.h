#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "host/storage/AtomicFile.h"

namespace storage {

// The most a file of each kind the game reads may hold. Each is far above the largest of its
// kind shipped (in brackets), so only a broken or padded file meets it, and such a file is
// refused at once rather than read and parsed through a slow start.
inline constexpr std::size_t kDataFileLimit = 256 * 1024;      // data/ (Quests.json, 5.2 KB)
inline constexpr std::size_t kPanelFileLimit = 256 * 1024;     // panels/ (DaysInRow.json, 11.7 KB)
inline constexpr std::size_t kLocaleFileLimit = 1024 * 1024;   // locales/ (ru.json, 11.3 KB)
inline constexpr std::size_t kPictureFileLimit = 256 * 1024;   // art/ (bramble_cage.svg, 4 KB)
inline constexpr std::size_t kSoundFileLimit = 64 * 1024;      // sounds/ (MenuMusic.json, 1 KB)
inline constexpr std::size_t kAdCardFileLimit = 64 * 1024;     // ads/ (1_autumn_map.json, 0.8 KB)
inline constexpr std::size_t kAnimatorFileLimit = 256 * 1024;  // animator descriptions
// A system font: DejaVuSans is 0.7 MB, a font collection for Chinese or Japanese some 20 MB.
inline constexpr std::size_t kFontFileLimit = 64 * 1024 * 1024;

struct TextRead {
    ReadStatus status = ReadStatus::Failed;
    std::string text;
    // Why it could not be read ("no such file", "larger than ... bytes"); empty when it was.
    std::string why;
    bool ok() const { return status == ReadStatus::Ok; }
};

// The whole text of a content or data file of at most `maxBytes` bytes, through
// ReadFileLimited: a larger file is refused before more than `maxBytes` of it is read.
TextRead ReadTextFile(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace storage
