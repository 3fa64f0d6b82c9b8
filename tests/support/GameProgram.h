#pragma once

// Runs the game's own program as a player would start it, with exactly the environment given,
// and hands back its exit code and everything it printed (stdout and stderr together).

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

struct ProgramResult {
    int code = -1;
    std::string output;
};

// A program of this build: "leafhop" is the one a player starts, "leafhop-headless" the one
// built without the desktop backend.
inline std::filesystem::path GameProgram(const std::string& name = "leafhop") {
    return std::filesystem::path(LEAFHOP_BINARY_DIR) / "app" / name;
}

// `environment` is the whole environment ("NAME=value"); nothing of the test's own leaks in, so
// the run cannot find the player's folders or a real display.
inline ProgramResult RunGame(const std::vector<std::string>& args,
                             const std::vector<std::string>& environment,
                             const std::filesystem::path& outputFile,
                             const std::string& programName = "leafhop") {
    ProgramResult result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const std::string program = GameProgram(programName).string();
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return result;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ifstream in(outputFile, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    result.output = text.str();
    return result;
}

// Every file below `folder`, as paths relative to it.
inline std::vector<std::string> FilesBelow(const std::filesystem::path& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_directory(ec)) files.push_back(it->path().lexically_relative(folder).string());
    }
    return files;
}

}  // namespace testsupport
