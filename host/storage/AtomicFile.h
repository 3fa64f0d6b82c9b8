#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace storage {

// Replaces `path` with `data` so that a crash or a full disk leaves either the old file or the
// new one, never a mix: the bytes go to a temporary file in the same folder, are flushed to the
// disk, and the temporary file is renamed over `path`. Creates missing folders. On failure the
// old file is untouched, the temporary file is removed, and `error` says why. A `path` that is a
// symbolic link is written through: the link's final target is replaced, the link stays.
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> data,
                         std::string* error = nullptr);

// As WriteFileAtomically, but what `path` held at the very moment of the rename is not
// destroyed: the two are swapped, and `replaced` names where the old file now is (a temporary
// file beside it) for the caller to look at and then remove or keep. Empty when there was
// nothing to replace, and where the file system cannot swap two names, which then loses the
// old file as WriteFileAtomically does.
bool ReplaceFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> data,
                           std::filesystem::path& replaced, std::string* error = nullptr);

enum class ReadStatus { Ok, NotFound, TooLarge, Failed };

struct ReadResult {
    ReadStatus status = ReadStatus::Failed;
    std::vector<std::uint8_t> bytes;
    std::string error;
};

// Reads a whole file of at most `maxBytes` bytes.
ReadResult ReadFileLimited(const std::filesystem::path& path, std::size_t maxBytes);

// Renames `path` to `path` + `suffix`, or to `path` + `suffix` + ".N" when that name is taken,
// so an earlier copy kept aside is not lost. Returns the new path, or an empty path on failure.
std::filesystem::path MoveAside(const std::filesystem::path& path, const std::string& suffix,
                                std::string* error = nullptr);

// Where a path that may be a chain of symbolic links ends (the path itself when it is none).
std::filesystem::path FollowLinks(const std::filesystem::path& path);

// Whether `fileName` is a temporary file that WriteFileAtomically makes when writing `name`.
bool IsTemporaryOf(std::string_view fileName, std::string_view name);

// Removes the temporary files a killed write of one of `names` left in `folder`; returns how
// many. Only call it while no other writer can be at work there (under the folder's lock).
int RemoveLeftoverTemporaries(const std::filesystem::path& folder,
                              std::span<const std::string> names);

}  // namespace storage
