// Runs the real blush and stops it with signals: the first one takes the quit path at the end of
// a frame, a second one (or one before any run began) ends the process at once; the temporary
// data folder is gone either way.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace blush {
namespace {

using test::ReadText;
using test::TempFolder;

// A blush started in the background: its own temporary directory (TMPDIR), standard output and
// error in files, standard input from /dev/null or from a pipe the test holds open.
class Child {
public:
    Child(const std::filesystem::path& folder, const std::vector<std::string>& args, bool holdInput = false)
        : _folder(folder) {
        std::filesystem::create_directories(TemporaryDirectory());
        std::vector<std::string> words{BLUSH_PROGRAM};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);

        std::vector<std::string> variables{"TMPDIR=" + TemporaryDirectory().string()};
        for (char** entry = environ; *entry; ++entry) {
            const std::string_view variable(*entry);
            if (!variable.starts_with("TMPDIR=") && !variable.starts_with("VESK_BASE_URL="))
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

std::string WriteScript(const std::filesystem::path& folder, const std::string& text) {
    const auto file = folder / "long.script";
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
}

bool Contains(const std::filesystem::path& file, const std::string& text) {
    return ReadText(file).find(text) != std::string::npos;
}

// A line logged at 0.25 s of game time, well after the analytics SDK finished its start (a few
// frames): from then on it has a session, which the quit path's focus loss queues and saves.
constexpr const char* kSdkStarted = "Social SDK: initialised";
// What the focus loss saves: the queue, the session request in it.
constexpr const char* kQueueSaved = "QUEUE -> {\\\"queue\\\":[{\\\"url\\\":\\\"/dev/v1/session";

struct StopCase {
    const char* name;
    std::vector<std::string> command;  // the words before --trace; a script is added for sim
    int signal;
    bool ownData;  // --data DIR: the saved queue is checked on disk
};

class FirstStopSignal : public ::testing::TestWithParam<StopCase> {};

TEST_P(FirstStopSignal, QuitsThroughTheQuitPathAndRemovesTheTemporaryFolder) {
    const StopCase& param = GetParam();
    TempFolder folder;
    const auto trace = folder.Path() / "trace.jsonl";
    const auto data = folder.Path() / "data";
    std::vector<std::string> args = param.command;
    args.insert(args.end(), {"--trace", trace.string()});
    if (param.ownData)
        args.insert(args.end(), {"--data", data.string()});
    if (args.front() == "sim")
        args.push_back(WriteScript(folder.Path(), "wait 500\n"));
    Child child(folder.Path(), args);
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(child.WaitUntil([&] { return Contains(trace, kSdkStarted); })) << child.Errors();

    child.Signal(param.signal);
    EXPECT_EQ(child.Wait(), 128 + param.signal);
    EXPECT_NE(child.Errors().find(std::string("stopped by SIG") + sigabbrev_np(param.signal)), std::string::npos)
        << child.Errors();
    EXPECT_TRUE(Contains(trace, kQueueSaved)) << "the focus loss of the quit path saves the queue";
    if (param.ownData) {
        EXPECT_NE(ReadText(data / "VESK_REQUEST_QUEUE").find("/dev/v1/session"), std::string::npos);
        EXPECT_TRUE(std::filesystem::exists(data / "settings.db"));
    }
    EXPECT_EQ(child.LeftBehind(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    StopSignals, FirstStopSignal,
    ::testing::Values(StopCase{"SimTerm", {"sim"}, SIGTERM, false}, StopCase{"SimInt", {"sim"}, SIGINT, true},
                      StopCase{"SimHup", {"sim"}, SIGHUP, false},
                      StopCase{"AutoplayTerm", {"autoplay", "--levels", "1000"}, SIGTERM, false},
                      StopCase{"AutoplayHup", {"autoplay", "--levels", "1000"}, SIGHUP, true}),
    [](const ::testing::TestParamInfo<StopCase>& stopCase) { return std::string(stopCase.param.name); });

// A loopback port that takes connections and reads requests but never answers, so a run on the
// network lockstep waits inside a frame.
class SilentServer {
public:
    SilentServer() {
        _socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (_socket < 0 || ::bind(_socket, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(_socket, 8) != 0 || ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        _port = ntohs(address.sin_port);
    }
    ~SilentServer() {
        for (const int connection : _connections)
            ::close(connection);
        if (_socket >= 0)
            ::close(_socket);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    int Port() const { return _port; }

    // True once a whole request head has arrived on some connection (polls for a moment).
    bool RequestArrived() {
        pollfd listening{_socket, POLLIN, 0};
        if (::poll(&listening, 1, 0) > 0) {
            const int connection = ::accept(_socket, nullptr, nullptr);
            if (connection >= 0)
                _connections.push_back(connection);
        }
        for (const int connection : _connections) {
            pollfd readable{connection, POLLIN, 0};
            char buffer[4096];
            if (::poll(&readable, 1, 0) > 0) {
                const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
                if (n > 0)
                    _received.append(buffer, static_cast<std::size_t>(n));
            }
        }
        return _received.find("\r\n\r\n") != std::string::npos;
    }

private:
    int _socket = -1;
    int _port = 0;
    std::vector<int> _connections;
    std::string _received;
};

TEST(StopSignals, ASecondSignalEndsAFrameThatWaitsAtOnce) {
    TempFolder folder;
    SilentServer server;
    ASSERT_NE(server.Port(), 0);
    const auto trace = folder.Path() / "trace.jsonl";
    Child child(folder.Path(), {"sim", "--vesk-url", "http://127.0.0.1:" + std::to_string(server.Port()), "--trace",
                                trace.string(), WriteScript(folder.Path(), "wait 500\n")});
    ASSERT_TRUE(child.Started());
    // The start-up request is out: the next frame waits for its answer, which never comes.
    ASSERT_TRUE(child.WaitUntil([&] { return server.RequestArrived(); })) << child.Errors();

    // Two different signals, as the same one twice may arrive as one; SIGINT is taken first
    // whenever both are pending, so SIGTERM is the second either way. The quit path would exit
    // with SIGINT's status once the frame's wait for the answer ended; SIGTERM's status shows
    // the second signal ended the process.
    child.Signal(SIGINT);
    child.Signal(SIGTERM);
    EXPECT_EQ(child.Wait(), 128 + SIGTERM);
    EXPECT_NE(child.Errors().find("SIGTERM: stopped at once"), std::string::npos) << child.Errors();
    EXPECT_EQ(child.LeftBehind(), std::vector<std::string>{});
}

TEST(StopSignals, ASignalBeforeTheRunBeganEndsAtOnce) {
    TempFolder folder;
    // The script comes from standard input, which stays open: no run has begun.
    Child child(folder.Path(), {"sim", "-"}, true);
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(child.WaitUntil([&] { return child.Watching(); }));

    child.Signal(SIGHUP);
    EXPECT_EQ(child.Wait(), 128 + SIGHUP);
    EXPECT_NE(child.Errors().find("SIGHUP: stopped at once"), std::string::npos) << child.Errors();
    EXPECT_EQ(child.LeftBehind(), std::vector<std::string>{});
}

}  // namespace
}  // namespace blush
