#include "tests/desktop/VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace desktoptest {

XServer::~XServer() {
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

namespace {

using Server = XServer;

bool OnPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string candidate = dirs.substr(start, end - start) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

void Launch(Server& s, int width, int height) {
    if (!OnPath("Xvfb")) {
        s.failure = "Xvfb is not installed (apt-get install xvfb); the window cannot be tested";
        return;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        s.failure = "no pipe for Xvfb";
        return;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        s.failure = "could not start Xvfb";
        return;
    }
    if (pid == 0) {
        close(fds[0]);
        const int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, STDOUT_FILENO);
            dup2(devnull, STDERR_FILENO);
        }
        const std::string fd = std::to_string(fds[1]);
        // -displayfd: the server picks a free display and writes its number to the pipe, so
        // tests running in parallel never collide.
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    s.pid = pid;
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (poll(&p, 1, 10000) > 0) {
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number.push_back(c);
    }
    close(fds[0]);
    if (number.empty()) {
        s.failure = "Xvfb did not start within 10 s";
        return;
    }
    s.display = ":" + number;
}

}  // namespace

std::unique_ptr<XServer> XServer::Start(int width, int height, std::string& reason) {
    auto server = std::make_unique<XServer>();
    Launch(*server, width, height);
    reason = server->failure;
    if (!reason.empty()) return nullptr;
    return server;
}

bool EnsureVirtualDisplay(std::string& reason) {
    static Server server;
    static bool started = false;
    if (!started) {
        started = true;
        Launch(server, 1280, 1280);
        if (server.failure.empty()) {
            setenv("DISPLAY", server.display.c_str(), 1);
            // The real X11 window, whatever the caller's environment asks SDL for.
            setenv("SDL_VIDEODRIVER", "x11", 1);
        }
    }
    reason = server.failure;
    return server.failure.empty();
}

}  // namespace desktoptest

// Under LeakSanitizer: SDL keeps its D-Bus connection for the life of the process (it never
// shuts libdbus down, as other libraries may share it), which is not a leak of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
