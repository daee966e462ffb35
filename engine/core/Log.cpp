#include "engine/core/Log.h"

#include <cstdio>

#include "engine/core/Object.h"
#include "engine/core/Printable.h"
#include "engine/core/TypeName.h"

namespace blush {

std::string_view LogTypeName(LogType type) {
    switch (type) {
        case LogType::Info: return "info";
        case LogType::Warning: return "warning";
        case LogType::Error: return "error";
        case LogType::Exception: return "exception";
    }
    return "info";
}

Logger::Logger()
    : _owner(std::this_thread::get_id()), _echo(stderr) {}

Logger::~Logger() = default;

void Logger::Info(std::string_view text, const Object* context) {
    Write(LogType::Info, text, {}, context);
}

void Logger::Warning(std::string_view text, const Object* context) {
    Write(LogType::Warning, text, {}, context);
}

void Logger::Error(std::string_view text, const Object* context) {
    Write(LogType::Error, text, {}, context);
}

void Logger::Exception(const std::exception& error, std::string_view where, const Object* context) {
    // typeid on a reference to a polymorphic type gives the dynamic type, so the line names the
    // exception actually thrown rather than std::exception.
    std::string text = TypeName(typeid(error));
    text += ": ";
    text += error.what();
    std::string stack = "at ";
    stack += where;
    Write(LogType::Exception, text, stack, context);
}

void Logger::Write(LogType type, std::string_view text, std::string_view stackTrace,
                   const Object* context) {
    // Lines carry names and texts from files and the network; whatever a terminal could act on
    // is escaped here once for the echo and every listener. Printable lines stay as they are.
    LogMessage message{type, PrintableText(text), PrintableText(stackTrace),
                       context ? PrintableText(context->Name()) : std::string()};
    Echo(message);
    if (OnOwnerThread()) {
        Deliver(message);
    } else {
        std::lock_guard lock(_pendingMutex);
        _pending.push_back(std::move(message));
    }
}

Subscription Logger::AddListener(Listener listener) { return _listeners.Add(std::move(listener)); }

void Logger::DeliverPending() {
    // Swapping the queue out keeps the lock off while listeners run. Lines queued by other threads
    // meanwhile wait for the next call.
    std::vector<LogMessage> pending;
    {
        std::lock_guard lock(_pendingMutex);
        pending.swap(_pending);
    }
    for (const LogMessage& message : pending) Deliver(message);
}

void Logger::Deliver(const LogMessage& message) {
    for (const auto& listener : _listeners.Snapshot()) {
        try {
            (*listener)(message);
        } catch (const std::exception& error) {
            // A failing listener must not feed the log back into itself.
            std::lock_guard lock(_echoMutex);
            // Printed straight to the echo stream, since Error would call the same listener again.
            // The loop then goes on to the remaining listeners.
            if (_echo) std::fprintf(_echo, "[exception] log listener failed: %s\n", error.what());
        }
    }
}

void Logger::Echo(const LogMessage& message) {
    // The comparison relies on LogType being declared in rising severity.
    if (!_echo || message.type < _echoLevel) return;
    // Held over all the prints below, so that lines from different threads do not mix.
    std::lock_guard lock(_echoMutex);
    const std::string_view name = LogTypeName(message.type);
    // A string_view need not end in NUL, hence the explicit length for the name.
    std::fprintf(_echo, "[%.*s] %s", static_cast<int>(name.size()), name.data(), message.text.c_str());
    if (!message.context.empty()) std::fprintf(_echo, " (%s)", message.context.c_str());
    std::fputc('\n', _echo);
    if (!message.stackTrace.empty() && message.type >= LogType::Error) {
        std::fprintf(_echo, "  %s\n", message.stackTrace.c_str());
    }
}

}  // namespace blush
