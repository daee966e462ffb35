#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/ListenerList.h"

namespace blush {

class Object;

enum class LogType { Info, Warning, Error, Exception };

// "info", "warning", "error", "exception".
std::string_view LogTypeName(LogType type);

struct LogMessage {
    LogType type = LogType::Info;
    std::string text;
    std::string stackTrace;
    std::string context;  // name of the context object, empty when none
};

// The engine's log. Lines go to the echo stream (standard error unless changed) at once and to
// the listeners: at once when written on the main thread, in the next frame's message step when
// written on another thread. Texts are written as PrintableText shows them (control bytes and
// bytes that are not UTF-8 as \xNN).
class Logger {
public:
    using Listener = std::function<void(const LogMessage&)>;

    Logger();
    ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    void Info(std::string_view text, const Object* context = nullptr);
    void Warning(std::string_view text, const Object* context = nullptr);
    void Error(std::string_view text, const Object* context = nullptr);
    // Logs a caught exception: its type and what(), and where it was caught.
    void Exception(const std::exception& error, std::string_view where,
                   const Object* context = nullptr);
    void Write(LogType type, std::string_view text, std::string_view stackTrace = {},
               const Object* context = nullptr);

    // Listeners run in registration order; one added or removed while a line is delivered
    // takes effect from the next line.
    [[nodiscard]] Subscription AddListener(Listener listener);

    // Delivers the lines written on other threads since the last call (main thread only).
    void DeliverPending();

    // Where lines are echoed; nullptr silences the echo. Default: standard error.
    void SetEcho(std::FILE* stream) { _echo = stream; }
    // Lines below this level are not echoed (they still reach the listeners).
    void SetEchoLevel(LogType minimum) { _echoLevel = minimum; }

    // The thread that owns the log (the one that created it).
    bool OnOwnerThread() const { return std::this_thread::get_id() == _owner; }

private:
    void Deliver(const LogMessage& message);
    void Echo(const LogMessage& message);

    std::thread::id _owner;
    ListenerList<void(const LogMessage&)> _listeners;
    std::mutex _pendingMutex;
    std::vector<LogMessage> _pending;
    std::mutex _echoMutex;
    std::FILE* _echo;
    LogType _echoLevel = LogType::Info;
};

}  // namespace blush
