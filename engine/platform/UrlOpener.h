#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace blush {

class Logger;

inline constexpr std::size_t kMaxOpenableUrlLength = 8192;

// Whether a URL may be handed to the system: an http:// or https:// scheme (any case), a
// non-empty host, an optional numeric port, at most kMaxOpenableUrlLength bytes, and no spaces,
// backslashes or control characters anywhere.
bool IsOpenableUrl(std::string_view url);

// Opens web pages outside the game (store pages, privacy policy).
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // True when the URL was accepted and handed on; a refused URL logs an error and gives false.
    virtual bool Open(std::string_view url) = 0;

protected:
    UrlOpener() = default;
    UrlOpener(const UrlOpener&) = default;
    UrlOpener& operator=(const UrlOpener&) = default;
};

// Opens the URL with the desktop's handler: runs `xdg-open <url>` directly (no shell), with
// standard input and output on /dev/null, and reaps it on a detached thread. True means the
// program was started, not that a browser showed the page.
class SystemUrlOpener final : public UrlOpener {
public:
    // `program` is looked up in PATH; tests pass a harmless one.
    explicit SystemUrlOpener(Logger& log, std::string program = "xdg-open");
    // Reaps what it can of children whose reaping thread could not be started.
    ~SystemUrlOpener() override;
    bool Open(std::string_view url) override;

private:
    void ReapFinished();

    Logger& _log;
    std::string _program;
    std::vector<int> _unreaped;  // process ids
};

// Validates like the system opener and keeps the accepted URLs instead of opening them.
class RecordingUrlOpener final : public UrlOpener {
public:
    explicit RecordingUrlOpener(Logger& log) : _log(log) {}
    bool Open(std::string_view url) override;

    // The accepted URLs, oldest first.
    const std::vector<std::string>& Opened() const { return _opened; }
    void Clear() { _opened.clear(); }

private:
    Logger& _log;
    std::vector<std::string> _opened;
};

}  // namespace blush
