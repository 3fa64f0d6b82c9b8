#include "host/storage/AtomicFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "host/storage/AfterWrite.h"

namespace storage {

namespace {

// Takes the error number as an argument so a caller can save errno before its cleanup calls
// overwrite it.
std::string Describe(const std::string& what, const std::filesystem::path& path, int err) {
    return what + " " + path.string() + ": " + std::strerror(err);
}

void SetError(std::string* error, std::string text) {
    if (error != nullptr) *error = std::move(text);
}

// Flushes the folder entry so the rename itself survives a power cut.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Not reported as a failure: the rename has already happened, only its durability is less
    // certain.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::filesystem::path FollowLinks(const std::filesystem::path& path) {
    std::filesystem::path at = path;
    // A bounded walk: a loop of links ends where the system would refuse it too.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        // A missing path is no link either, so a dangling link yields its absent target, which a
        // write then creates.
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(at, ec))) return at;
        std::filesystem::path target = std::filesystem::read_symlink(at, ec);
        if (ec) return at;
        // A relative target counts from the link's own folder: /a/link pointing to ../b/f becomes
        // /a/../b/f.
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    return at;
}

namespace {

// Renames `temp` over `path`. With `replaced`, swaps them instead, so that the old file is left
// at `temp`; `replaced` then names it, or stays empty when there was none.
bool RenameInto(const std::string& temp, const std::filesystem::path& path,
                std::filesystem::path* replaced) {
    if (replaced == nullptr) return ::rename(temp.c_str(), path.c_str()) == 0;
    replaced->clear();
#ifdef RENAME_EXCHANGE  // a C library without the call (a browser page's) only renames
    // A few turns: the path may come and go between the two calls.
    for (int turn = 0; turn < 4; ++turn) {
        if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0) {
            *replaced = temp;
            return true;
        }
        if (errno == EINVAL || errno == ENOSYS) break;  // no swapping here
        if (errno != ENOENT) return false;
        if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
            return true;
        if (errno == EINVAL || errno == ENOSYS) break;
        if (errno != EEXIST) return false;
    }
#endif
    return ::rename(temp.c_str(), path.c_str()) == 0;
}

bool Write(const std::filesystem::path& linkOrFile, std::span<const std::uint8_t> data,
           std::string* error, std::filesystem::path* replaced) {
    // Written through a link: renaming over the link itself would leave its target stale.
    const std::filesystem::path path = FollowLinks(linkOrFile);
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        SetError(error, "cannot create folder " + folder.string() + ": " + ec.message());
        return false;
    }
    // Built step by step: GCC 12 misreads "." + string as an overlapping copy (-Wrestrict).
    std::string name = ".";
    name += path.filename().string();
    name += ".tmp.XXXXXX";
    std::string temp = (folder / name).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        SetError(error, Describe("cannot create a temporary file in", folder, errno));
        return false;
    }
    const auto fail = [&](const std::string& what, int err) {
        ::close(fd);
        ::unlink(temp.c_str());
        SetError(error, Describe(what, temp, err));
        return false;
    };
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("cannot write", errno);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fchmod(fd, 0644) != 0) return fail("cannot set permissions of", errno);
    if (::fsync(fd) != 0) return fail("cannot flush", errno);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        SetError(error, Describe("cannot close", temp, err));
        return false;
    }
    if (!RenameInto(temp, path, replaced)) {
        const int err = errno;
        ::unlink(temp.c_str());
        SetError(error, Describe("cannot replace", path, err));
        return false;
    }
    SyncFolder(folder);
    RunAfterWrite(path);
    return true;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> data,
                         std::string* error) {
    return Write(path, data, error, nullptr);
}

bool ReplaceFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> data,
                           std::filesystem::path& replaced, std::string* error) {
    return Write(path, data, error, &replaced);
}

ReadResult ReadFileLimited(const std::filesystem::path& path, std::size_t maxBytes) {
    ReadResult result;
    // Non-blocking so a pipe put in place of the file cannot stall the reader; a regular file
    // reads the same either way.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        result.status = errno == ENOENT ? ReadStatus::NotFound : ReadStatus::Failed;
        result.error = Describe("cannot open", path, errno);
        return result;
    }
    struct stat info {};
    // Returns with the default status, Failed.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        result.error = "not a regular file: " + path.string();
        ::close(fd);
        return result;
    }
    // Read up to one byte past the limit so a file that grew after fstat is still caught.
    const auto expected = static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 0);
    // With a limit of 100, a 40-byte file gets 41 bytes, and the spare one lets the next read
    // report the end without growing. A 500-byte file gets 101, and filling them proves it too
    // large.
    std::vector<std::uint8_t> bytes(std::min(expected, maxBytes) + 1);
    std::size_t done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (bytes.size() > maxBytes) break;
            bytes.resize(std::min(bytes.size() * 2, maxBytes + 1));
        }
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            result.error = Describe("cannot read", path, errno);
            ::close(fd);
            return result;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (done > maxBytes) {
        result.status = ReadStatus::TooLarge;
        result.error = path.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
        return result;
    }
    bytes.resize(done);
    result.status = ReadStatus::Ok;
    result.bytes = std::move(bytes);
    return result;
}

std::filesystem::path MoveAside(const std::filesystem::path& path, const std::string& suffix,
                                std::string* error) {
    std::filesystem::path target = path;
    target += suffix;
    std::error_code ec;
    // With suffix ".bak" this tries f.bak, then f.bak.2 up to f.bak.999. symlink_status makes a
    // dangling link count as taken too.
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(target, ec)); ++n) {
        if (n > 999) {
            SetError(error, "too many copies kept aside beside " + path.string());
            return {};
        }
        target = path;
        target += suffix + "." + std::to_string(n);
    }
    if (::rename(path.c_str(), target.c_str()) != 0) {
        SetError(error, Describe("cannot move aside", path, errno));
        return {};
    }
    return target;
}

bool IsTemporaryOf(std::string_view fileName, std::string_view name) {
    // ".NAME.tmp.XXXXXX", as WriteFileAtomically makes them.
    constexpr std::string_view kTag = ".tmp.";
    // The length check also keeps the substr calls below in range. For "a.txt" it is 1 + 5 + 5 + 6
    // = 17; the last six characters may be anything.
    if (fileName.size() != 1 + name.size() + kTag.size() + 6) return false;
    if (fileName[0] != '.' || fileName.substr(1, name.size()) != name) return false;
    return fileName.substr(1 + name.size(), kTag.size()) == kTag;
}

int RemoveLeftoverTemporaries(const std::filesystem::path& folder,
                              std::span<const std::string> names) {
    int removed = 0;
    // A folder that cannot be opened gives an empty listing, hence 0 removed.
    std::error_code ec;
    // Only the names asked for, found by name: a folder holding many other files costs a
    // listing, never a look at each file.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string fileName = entry.path().filename().string();
        if (fileName.empty() || fileName[0] != '.') continue;
        for (const std::string& name : names) {
            if (!IsTemporaryOf(fileName, name)) continue;
            // Separate from ec, so one file that cannot be removed is just not counted and the
            // sweep goes on.
            std::error_code removeError;
            if (std::filesystem::remove(entry.path(), removeError)) ++removed;
            break;
        }
    }
    return removed;
}

}  // namespace storage
