// Runs the real blush and stops it with signals: the first one takes the quit path at the end of
// a frame, a second one (or one before any run began) ends the process at once; the temporary
// data folder is gone either way.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/StopSignalSupport.h"
#include "tests/support/TempFolder.h"

namespace blush {
namespace {

using test::Child;
using test::Contains;
using test::ReadText;
using test::TempFolder;
using test::WriteScript;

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
