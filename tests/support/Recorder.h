#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace blush::test {

// The hooks a Recorder saw, as "label.Hook" lines in call order.
using HookLog = std::vector<std::string>;

// An instrumented component: records each hook it receives, and can run an action in one.
class Recorder : public Component {
public:
    Recorder(HookLog& log, std::string label) : _log(log), _label(std::move(label)) {}

    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void Update() override { Record("Update"); }
    void LateUpdate() override { Record("LateUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }
    void OnApplicationFocus(bool focus) override { Record(focus ? "Focus(True)" : "Focus(False)"); }
    void OnApplicationQuit() override { Record("Quit"); }
    void OnGUI() override { Record("OnGUI"); }

    // Runs `action` (once) when the named hook is next received, after recording it.
    void When(std::string hook, std::function<void(Recorder&)> action) {
        _when = std::move(hook);
        _action = std::move(action);
    }

private:
    void Record(const char* hook) {
        _log.push_back(_label + "." + hook);
        if (_action && _when == hook) {
            auto action = std::move(_action);
            _action = nullptr;
            action(*this);
        }
    }

    HookLog& _log;
    std::string _label;
    std::string _when;
    std::function<void(Recorder&)> _action;
};

// Options for a quiet test engine (no echo of log lines).
inline EngineOptions QuietOptions() {
    EngineOptions options;
    options.echoLog = false;
    return options;
}

// Collects every log line of an engine.
class LogCapture {
public:
    explicit LogCapture(Engine& engine)
        : _subscription(engine.Log().AddListener([this](const LogMessage& m) { lines.push_back(m); })) {}

    bool Contains(LogType type, const std::string& fragment) const {
        for (const auto& line : lines) {
            if (line.type == type && (line.text.find(fragment) != std::string::npos ||
                                      line.stackTrace.find(fragment) != std::string::npos)) {
                return true;
            }
        }
        return false;
    }
    int Count(LogType type) const {
        int count = 0;
        for (const auto& line : lines) count += line.type == type ? 1 : 0;
        return count;
    }

    std::vector<LogMessage> lines;

private:
    Subscription _subscription;
};

}  // namespace blush::test
