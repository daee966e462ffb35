#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/WallClock.h"
#include "sdk/analytics/SdkTypes.h"
#include "sdk/analytics/bridge/VeskCallbacks.h"
#include "sdk/analytics/bridge/VeskPostTransport.h"
#include "sdk/analytics/core/Vesk.h"
#include "tests/support/Recorder.h"

namespace blush::test {

// A quiet engine with the SDK's types registered, the fixed device profile and a simulated wall
// clock, and a capture of its log.
// The example service address of the SDK tests; nothing listens there.
inline constexpr const char* kExampleServiceUrl = "https://api.vesk.pelluce.example";

// Quiet options whose SDK has a service address.
inline EngineOptions WithServiceAddress(std::string url = kExampleServiceUrl) {
    EngineOptions options = QuietOptions();
    options.analyticsUrl = std::move(url);
    return options;
}

// A desktop controller's transport that keeps the posts instead of sending them.
class RecordingTransport final : public VeskPostTransport {
public:
    explicit RecordingTransport(std::vector<VeskPostCall>& sent) : _sent(sent) {}
    void Send(const VeskPostCall& call, const VeskCallbacks&) override { _sent.push_back(call); }

private:
    std::vector<VeskPostCall>& _sent;
};

struct SdkEngine {
    explicit SdkEngine(EngineOptions options = QuietOptions())
        : engine(std::make_unique<Engine>(std::move(options))), log(*engine) {
        RegisterSdkTypes(engine->Types());
    }
    // The log capture listens through its own address.
    SdkEngine(SdkEngine&&) = delete;
    SdkEngine& operator=(SdkEngine&&) = delete;

    SimulatedWallClock& Clock() { return dynamic_cast<SimulatedWallClock&>(engine->Wall()); }
    // Puts the SDK object into the active scene; it starts the SDK by itself only when
    // `startsByItself` (otherwise it waits for Init, and tests drive the pieces they test).
    Vesk* AddSdkObject(bool startsByItself = false) {
        if (!engine->ActiveScene()) engine->SetActiveScene(engine->CreateScene("Main"));
        // Start, which reads initManually, comes in the next frame.
        Vesk* sdk = engine->CreateObject(std::string(VeskCallbacks::kObjectName))->AddComponent<Vesk>();
        sdk->initManually = !startsByItself;
        return sdk;
    }
    std::vector<std::string> Lines(LogType type) const {
        std::vector<std::string> found;
        for (const LogMessage& line : log.lines) {
            if (line.type == type) found.push_back(line.text);
        }
        return found;
    }

    std::unique_ptr<Engine> engine;
    LogCapture log;
};

}  // namespace blush::test
