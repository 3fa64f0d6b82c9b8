#pragma once

// Builds and runs the reference peer (tests/peer/SavePeer.cs) with the mono toolchain.
// Shared by the interop tests and the save benchmark.

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

namespace peer {

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs `args` (args[0] looked up on PATH) and waits. Standard output goes to `outPath` when
// given; standard error is returned in `errText`. Returns the exit code, or -1 when the
// program could not be started.
inline int Run(const std::vector<std::string>& args, std::string& errText,
               const std::filesystem::path& outPath = {}) {
    std::string errFile = (std::filesystem::temp_directory_path() / "leafhop-peer-XXXXXX");
    const int errFd = ::mkstemp(errFile.data());
    if (errFd < 0) return -1;
    ::close(errFd);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_TRUNC, 0600);
    if (!outPath.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    }
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int code = -1;
    if (spawned == 0) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    } else {
        errText = "cannot start " + args[0] + ": " + std::strerror(spawned);
    }
    if (spawned == 0) errText = ReadText(errFile);
    ::unlink(errFile.c_str());
    return code;
}

// Compiles the peer into `folder`/Leafhop.exe unless a build of the same source is there.
// The assembly takes its name from the file, which gives the game's library identity.
// Concurrent callers (tests run in parallel) take turns through a lock file.
inline bool Build(const std::filesystem::path& source, const std::filesystem::path& folder,
                  std::filesystem::path& exe, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string code = ReadText(source);
    if (code.empty()) {
        error = "peer source not found at " + source.string();
        return false;
    }
    const int lock = ::open((folder / ".lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0) {
        error = "cannot lock " + folder.string();
        if (lock >= 0) ::close(lock);
        return false;
    }
    exe = folder / "Leafhop.exe";
    const std::filesystem::path stamp = folder / "Leafhop.exe.source";
    bool ok = std::filesystem::exists(exe) && ReadText(stamp) == code;
    if (!ok) {
        const std::filesystem::path work = folder / ("build-" + std::to_string(::getpid()));
        std::filesystem::remove_all(work, ec);
        std::filesystem::create_directories(work, ec);
        std::string errText;
        const int status = Run({"mcs", "-nologo", "-warn:0",
                                "-out:" + (work / "Leafhop.exe").string(), source.string()},
                               errText);
        if (status != 0) {
            error = status < 0 ? "the mono compiler mcs is missing (install the Debian packages "
                                 "mono-mcs and mono-runtime): " +
                                     errText
                               : "mcs failed: " + errText;
        } else {
            std::filesystem::rename(work / "Leafhop.exe", exe, ec);
            if (ec) {
                error = "cannot place the peer: " + ec.message();
            } else {
                std::ofstream(stamp, std::ios::binary) << code;
                ok = true;
            }
        }
        std::filesystem::remove_all(work, ec);
    }
    ::flock(lock, LOCK_UN);
    ::close(lock);
    return ok;
}

// Runs the built peer under mono.
inline int RunPeer(const std::filesystem::path& exe, std::vector<std::string> args,
                   std::string& errText, const std::filesystem::path& outPath = {}) {
    args.insert(args.begin(), {"mono", exe.string()});
    const int status = Run(args, errText, outPath);
    if (status < 0) {
        errText =
            "the mono runtime is missing (install the Debian package mono-runtime): " + errText;
    }
    return status;
}

}  // namespace peer
