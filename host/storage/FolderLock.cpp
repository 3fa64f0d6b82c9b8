/*
 * Guards a folder by holding a non-blocking system lock on a file inside it. Take creates the
 * folder, opens the file, locks it and only then writes the process id, which a later contender
 * reads for its message. The descriptor stands for the lock: moves hand it over and leave -1
 * behind, and the last owner closes it.
 */
#include "host/storage/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace storage {

namespace {

// The process id the holder wrote into the lock file, for the message; empty when unknown.
std::string HolderOf(int fd) {
    // One byte is kept back so the zeroed buffer stays terminated, and just the leading digits are
    // used, so "4321\n" yields "4321".
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return {};
    std::string pid;
    for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i) pid.push_back(text[i]);
    return pid;
}

}  // namespace

std::optional<FolderLock> FolderLock::Take(const std::filesystem::path& folder,
                                           std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot use the data folder " + folder.string() + ": " + ec.message();
        return std::nullopt;
    }
    const std::filesystem::path file = folder / kFileName;
    // The open does not truncate, because a contender would otherwise wipe the holder's process id
    // before finding the lock taken. O_CLOEXEC keeps a program started from here from inheriting
    // the descriptor and with it the lock, and O_NOFOLLOW refuses a symbolic link in the file's
    // place.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error = "cannot lock the data folder " + folder.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // Saved first, because the read in HolderOf and the close below may both change errno.
        const int err = errno;
        const std::string holder = err == EWOULDBLOCK ? HolderOf(fd) : std::string();
        ::close(fd);
        if (err == EWOULDBLOCK) {
            error = "the data folder " + folder.string() + " is in use by another Leafhop" +
                    (holder.empty() ? std::string() : " (process " + holder + ")") +
                    "; close it first";
        } else {
            error = "cannot lock the data folder " + folder.string() + ": " + std::strerror(err);
        }
        return std::nullopt;
    }
    // Ours now: whatever a dead holder wrote is replaced by our process id.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // A failure here is ignored: the lock is already held, and the id serves only the message.
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
    return FolderLock(folder, fd);
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : folder_(std::move(other.folder_)), fd_(std::exchange(other.fd_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        // Lets go of the lock this object held before taking over the other's descriptor.
        if (fd_ >= 0) ::close(fd_);
        folder_ = std::move(other.folder_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FolderLock::~FolderLock() {
    // Closing the file lets the lock go; the file stays, harmless to the next game.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace storage
