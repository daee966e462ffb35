/*
 * Checks that a string is a plain web URL and, if it is, either starts an external program with it
 * or records it. Both openers pass through the same Accept gate, so a URL the recorder keeps is
 * one the system opener would try to launch. The system opener spawns the program directly and
 * leaves waiting for its exit to a detached thread. Process ids whose thread could not start go
 * into a list that is polled on the next accepted Open and in the destructor.
 */
#include "engine/platform/UrlOpener.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Printable.h"

namespace blush {

namespace {

static_assert(sizeof(pid_t) == sizeof(int), "process ids are kept as int");

bool IsAsciiAlphanumeric(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Folds ASCII capitals of `text` alone, so `lower` must already be lower case: "HTTP" matches
// "http", but nothing with a capital matches "HTTP".
bool EqualsIgnoringCase(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i])
            return false;
    }
    return true;
}

// A registered name: letters, digits, "-._~", percent escapes, sub-delimiters, UTF-8 bytes.
bool IsHostName(std::string_view host) {
    constexpr std::string_view kAllowed = "-._~%!$&'()*+,;=";
    for (const char c : host) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass here, which lets UTF-8 names through without decoding them.
        if (!IsAsciiAlphanumeric(byte) && byte < 0x80 &&
            kAllowed.find(c) == std::string_view::npos) {
            return false;
        }
    }
    return !host.empty();
}

// The bracketed form of an IP literal, brackets excluded: "::1", "v1.x".
bool IsIpLiteral(std::string_view literal) {
    for (const char c : literal) {
        const auto byte = static_cast<unsigned char>(c);
        if (!IsAsciiAlphanumeric(byte) && c != ':' && c != '.')
            return false;
    }
    return !literal.empty();
}

bool IsPort(std::string_view port) {
    if (port.size() > 5)
        return false;
    for (const char c : port) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}


bool Accept(Logger& log, std::string_view url) {
    if (IsOpenableUrl(url))
        return true;
    log.Error("UrlOpener: refused to open " + Printable(url) +
              "; expected an http:// or https:// URL with a host and no spaces or control "
              "characters");
    return false;
}

}  // namespace

bool IsOpenableUrl(std::string_view url) {
    if (url.size() > kMaxOpenableUrlLength)
        return false;
    // Runs over the whole URL before any splitting, so the path and query are held to the same
    // rule as the host.
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f || c == '\\')
            return false;
    }
    const std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos)
        return false;
    const std::string_view scheme = url.substr(0, schemeEnd);
    if (!EqualsIgnoringCase(scheme, "http") && !EqualsIgnoringCase(scheme, "https"))
        return false;

    const std::string_view rest = url.substr(schemeEnd + 3);
    // The authority ends at the first '/', '?' or '#'; with none of them, find_first_of gives npos
    // and substr takes all the rest.
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    const std::size_t at = authority.rfind('@');
    const std::string_view hostAndPort =
        at == std::string_view::npos ? authority : authority.substr(at + 1);

    std::string_view host;
    std::string_view afterHost;
    // A bracketed literal holds colons of its own, so its port is sought after the ']': "[::1]:80"
    // splits into "[::1]" and ":80".
    if (hostAndPort.starts_with('[')) {
        const std::size_t close = hostAndPort.find(']');
        if (close == std::string_view::npos || !IsIpLiteral(hostAndPort.substr(1, close - 1))) {
            return false;
        }
        host = hostAndPort.substr(0, close + 1);
        afterHost = hostAndPort.substr(close + 1);
    } else {
        const std::size_t colon = hostAndPort.find(':');
        host = hostAndPort.substr(0, colon);
        // The colon stays at the front of afterHost, so both branches can share the port check
        // below.
        afterHost =
            colon == std::string_view::npos ? std::string_view() : hostAndPort.substr(colon);
        if (!IsHostName(host))
            return false;
    }
    if (afterHost.empty())
        return true;
    return afterHost.front() == ':' && IsPort(afterHost.substr(1));
}

SystemUrlOpener::SystemUrlOpener(Logger& log, std::string program)
    : _log(log), _program(std::move(program)) {}

SystemUrlOpener::~SystemUrlOpener() {
    ReapFinished();
}

bool SystemUrlOpener::Open(std::string_view url) {
    if (!Accept(_log, url))
        return false;
    ReapFinished();

    // argv wants pointers to mutable, null-terminated text, which a string_view does not promise;
    // these copies live until the spawn call has returned.
    std::string program = _program;
    std::string argument(url);
    char* argv[] = {program.data(), argument.data(), nullptr};

    // The child reads nothing and writes nothing to the game's output (the headless host's trace
    // may be there); its error output stays visible. Signals the game ignores or blocks are
    // restored for it.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t noSignals;
    sigemptyset(&noSignals);
    posix_spawnattr_setsigmask(&attributes, &noSignals);
    sigset_t defaultSignals;
    sigemptyset(&defaultSignals);
    // Starting a program resets caught signals to their default, but ignored ones stay ignored
    // unless they are listed here.
    for (const int signal : {SIGPIPE, SIGCHLD, SIGINT, SIGQUIT, SIGHUP, SIGTERM}) {
        sigaddset(&defaultSignals, signal);
    }
    posix_spawnattr_setsigdefault(&attributes, &defaultSignals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t child = 0;
    // The call returns the error number itself instead of setting errno, so the message below is
    // built from `result`.
    const int result =
        ::posix_spawnp(&child, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        _log.Error("UrlOpener: could not start '" + _program + "' to open " + Printable(url) +
                   ": " + std::error_code(result, std::generic_category()).message());
        return false;
    }

    try {
        // The thread holds nothing of this object, so it may outlive it.
        std::thread([child] {
            // A signal can interrupt the wait, which is then repeated; any other failure ends the
            // thread.
            while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // The program is already running, so Open still returns true and the child is collected
        // later by ReapFinished.
        _unreaped.push_back(child);
    }
    return true;
}

// Never blocks: with WNOHANG, waitpid gives 0 for a child still running, which stays in the list.
// ECHILD means there is no such child left to wait for, so its id is dropped as well.
void SystemUrlOpener::ReapFinished() {
    std::erase_if(_unreaped, [](int child) {
        const pid_t done = ::waitpid(child, nullptr, WNOHANG);
        return done == child || (done < 0 && errno == ECHILD);
    });
}

bool RecordingUrlOpener::Open(std::string_view url) {
    if (!Accept(_log, url))
        return false;
    _opened.emplace_back(url);
    return true;
}

}  // namespace blush
