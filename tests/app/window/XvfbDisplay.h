#pragma once

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

extern char** environ;

namespace blush::test {

// A virtual X display of our own for the window tests: Xvfb picks a free display number
// (-displayfd), DISPLAY points at it for the test's scope (with Mesa's software renderer and
// SDL's X11 back end), and the server is stopped by its pid at the end. Started() is false,
// with Problem() saying why, when Xvfb is missing or does not come up.
class XvfbDisplay {
public:
    XvfbDisplay() {
        int ready[2];
        if (::pipe(ready) != 0) {
            _problem = "no pipe for Xvfb's display number";
            return;
        }
        const std::string fd = std::to_string(ready[1]);
        std::vector<std::string> words{"Xvfb", "-displayfd", fd, "-screen", "0", "1280x1024x24",
                                       "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, ready[0]);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int spawned = ::posix_spawnp(&_pid, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(ready[1]);
        if (spawned != 0) {
            _pid = -1;
            ::close(ready[0]);
            _problem = "Xvfb cannot be started (is the xvfb package installed?)";
            return;
        }
        std::string number;
        pollfd wait{ready[0], POLLIN, 0};
        // Xvfb writes the number once it accepts clients; 20 s covers a loaded machine.
        while (::poll(&wait, 1, 20'000) > 0) {
            char c = 0;
            if (::read(ready[0], &c, 1) != 1 || c == '\n')
                break;
            number.push_back(c);
        }
        ::close(ready[0]);
        if (number.empty()) {
            Stop();
            _problem = "Xvfb did not come up";
            return;
        }
        _display = ":" + number;
        _environment.push_back(std::make_unique<ScopedEnvironment>("DISPLAY", _display.c_str()));
        _environment.push_back(std::make_unique<ScopedEnvironment>("WAYLAND_DISPLAY", nullptr));
        _environment.push_back(std::make_unique<ScopedEnvironment>("SDL_VIDEODRIVER", "x11"));
        _environment.push_back(std::make_unique<ScopedEnvironment>("LIBGL_ALWAYS_SOFTWARE", "1"));
        // A warm shader cache makes the driver load code after the test pinned its libraries,
        // which the leak checker then trips over at exit; every run compiles afresh instead.
        _environment.push_back(std::make_unique<ScopedEnvironment>("MESA_SHADER_CACHE_DISABLE", "true"));
        // The software rasteriser draws on the calling thread: no worker threads that may still
        // be ending when the leak checker stops the process's threads at exit.
        _environment.push_back(std::make_unique<ScopedEnvironment>("LP_NUM_THREADS", "0"));
    }
    ~XvfbDisplay() {
        _environment.clear();
        Stop();
    }
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool Started() const { return !_display.empty(); }

    // Keeps every library loaded so far in memory for the rest of the process, so that the
    // leak checker can still name the graphics drivers' own start-up allocations at exit
    // (LeakSuppressions.cpp lists them) after the window closed and they were unloaded. Call it
    // while a window is open.
    static void KeepLibrariesLoaded() {
        ::dl_iterate_phdr(
            [](dl_phdr_info* info, std::size_t, void*) {
                if (info->dlpi_name && info->dlpi_name[0] != '\0')
                    ::dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
                return 0;
            },
            nullptr);
    }
    const std::string& Problem() const { return _problem; }
    const std::string& Display() const { return _display; }

private:
    void Stop() {
        if (_pid <= 0)
            return;
        ::kill(_pid, SIGTERM);
        int status = 0;
        ::waitpid(_pid, &status, 0);
        _pid = -1;
    }

    pid_t _pid = -1;
    std::string _display;
    std::string _problem;
    std::vector<std::unique_ptr<ScopedEnvironment>> _environment;
};

}  // namespace blush::test
