#pragma once

// Runs the real blush in the background for the stop-signal tests.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/support/RunProgram.h"

extern char** environ;

namespace blush::test {

// A blush started in the background: its own temporary directory (TMPDIR), the test's
// environment without VESK_BASE_URL plus `environment` ("NAME=value"), standard output and error
// in files of `folder`, standard input from /dev/null or from a pipe the test holds open.
class Child {
public:
    Child(const std::filesystem::path& folder, const std::vector<std::string>& args, bool holdInput = false,
          const std::vector<std::string>& environment = {})
        : _folder(folder) {
        std::filesystem::create_directories(TemporaryDirectory());
        std::vector<std::string> words{BLUSH_PROGRAM};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);

        std::vector<std::string> variables{"TMPDIR=" + TemporaryDirectory().string()};
        variables.insert(variables.end(), environment.begin(), environment.end());
        for (char** entry = environ; *entry; ++entry) {
            const std::string_view variable(*entry);
            const std::string name(variable.substr(0, variable.find('=') + 1));
            bool replaced = name == "TMPDIR=" || name == "VESK_BASE_URL=";
            for (const std::string& given : environment)
                replaced = replaced || given.starts_with(name);
            if (!replaced)
                variables.emplace_back(variable);
        }
        std::vector<char*> envp;
        for (std::string& variable : variables)
            envp.push_back(variable.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        int input[2] = {-1, -1};
        if (holdInput && ::pipe(input) == 0) {
            posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
            posix_spawn_file_actions_addclose(&actions, input[1]);
        } else {
            posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        }
        const std::string out = (folder / "out.txt").string();
        const std::string err = (folder / "err.txt").string();
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The test program may block signals of its own; blush starts with none blocked.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
        if (::posix_spawn(&_pid, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0)
            _pid = -1;
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        if (input[0] >= 0) {
            ::close(input[0]);
            _input = input[1];
        }
    }
    ~Child() {
        if (_pid > 0) {
            ::kill(_pid, SIGKILL);
            Wait();
        }
        if (_input >= 0)
            ::close(_input);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Started() const { return _pid > 0; }
    void Signal(int signal) const { ::kill(_pid, signal); }

    // The exit status (128 + N when signal N ended it), once it has ended.
    int Wait() {
        int status = 0;
        pid_t waited = 0;
        while ((waited = ::waitpid(_pid, &status, 0)) < 0 && errno == EINTR) {
        }
        _pid = -1;
        if (waited < 0)
            return -1;
        return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    }

    // Polls `ready` until it holds or the child ended; false when it ended first.
    bool WaitUntil(const std::function<bool()>& ready) const {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        while (!ready()) {
            siginfo_t info{};
            if (::waitid(P_PID, static_cast<id_t>(_pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0 ||
                std::chrono::steady_clock::now() > giveUp)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    // The stop signals are blocked in its main thread (the watcher is taking them).
    bool Watching() const {
        std::ifstream status("/proc/" + std::to_string(_pid) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (!line.starts_with("SigBlk:"))
                continue;
            const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
            const unsigned long long wanted = (1ull << (SIGINT - 1)) | (1ull << (SIGTERM - 1)) | (1ull << (SIGHUP - 1));
            return (mask & wanted) == wanted;
        }
        return false;
    }

    std::filesystem::path TemporaryDirectory() const { return _folder / "tmp"; }
    // The data folders it made in its temporary directory and left there.
    std::vector<std::string> LeftBehind() const {
        std::vector<std::string> names;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(TemporaryDirectory(), ignored))
            names.push_back(entry.path().filename().string());
        return names;
    }
    std::string Errors() const { return ReadText(_folder / "err.txt"); }

private:
    std::filesystem::path _folder;
    pid_t _pid = -1;
    int _input = -1;
};

inline std::string WriteScript(const std::filesystem::path& folder, const std::string& text) {
    const auto file = folder / "long.script";
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
}

inline bool Contains(const std::filesystem::path& file, const std::string& text) {
    return ReadText(file).find(text) != std::string::npos;
}

}  // namespace blush::test
