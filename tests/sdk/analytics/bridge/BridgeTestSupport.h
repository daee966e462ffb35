#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "sdk/analytics/bridge/DesktopVeskController.h"
#include "sdk/analytics/bridge/VeskAndroidPlugin.h"
#include "sdk/analytics/bridge/VeskCallbacks.h"
#include "sdk/analytics/bridge/VeskOutbox.h"
#include "tests/support/Recorder.h"
#include "tests/support/TempFolder.h"

namespace blush::test {

// Stands for the SDK object: takes the four native entry points by message name and writes
// "Method" or "Method(text)" lines.
class AnswerRecorder : public Component {
public:
    explicit AnswerRecorder(std::vector<std::string>& answers) : _answers(answers) {}

    void Awake() override {
        for (const std::string_view method :
             {VeskCallbacks::kSuccessResponse, VeskCallbacks::kFailedRequest,
              VeskCallbacks::kSetConsentStatus, VeskCallbacks::kShowAlertCallBack}) {
            OnMessage(std::string(method), [this, name = std::string(method)](const MessageArg& arg) {
                const auto* text = std::get_if<std::string>(&arg);
                _answers.push_back(text ? name + "(" + *text + ")" : name);
            });
        }
    }

private:
    std::vector<std::string>& _answers;
};

// An engine with a quiet log, its lines captured, an object named as the SDK object that
// records the answers it gets, and a decoy object of another name that records them too.
class BridgeScene {
public:
    BridgeScene() : BridgeScene(QuietOptions()) {}
    explicit BridgeScene(EngineOptions options) : engine(std::move(options)), logs(engine) {
        GameObject::Create(std::string(VeskCallbacks::kObjectName))->AddComponent<AnswerRecorder>(answers);
        GameObject::Create("Decoy")->AddComponent<AnswerRecorder>(decoyAnswers);
    }

    Engine engine;
    LogCapture logs;
    std::vector<std::string> answers;
    std::vector<std::string> decoyAnswers;
};

// Beside the AnswerRecorder on the SDK object: how many outbox entries there were as each
// answer to a post was delivered.
class OutboxAtAnswer : public Component {
public:
    explicit OutboxAtAnswer(std::vector<std::size_t>& counts) : _counts(counts) {}

    void Awake() override {
        for (const std::string_view method : {VeskCallbacks::kSuccessResponse, VeskCallbacks::kFailedRequest}) {
            OnMessage(std::string(method), [this](const MessageArg&) {
                _counts.push_back(VeskOutbox::ReadAll(Engine::Current().Files()).size());
            });
        }
    }

private:
    std::vector<std::size_t>& _counts;
};

// Runs of the desktop controller over one data folder that outlives them: each run is a
// BridgeScene whose SDK object also watches the outbox, with the controller the plugin creates
// at the SDK's start-up (with its own HTTP transport unless a test replaces it).
class DesktopControllerRun : public testing::Test {
protected:
    // Frames of about a millisecond each: far more than any loopback answer takes.
    static constexpr int kFrameCap = 20'000;

    // Ends the run in progress, if any, and starts a new one over the data folder.
    void StartRun() {
        EndRun();
        EngineOptions options = QuietOptions();
        options.dataFolder = data.Path();
        scene = std::make_unique<BridgeScene>(std::move(options));
        scene->engine.Find(VeskCallbacks::kObjectName)->AddComponent<OutboxAtAnswer>(outboxAtAnswer);
        traceSink = scene->engine.Tracing().AddSink([this](const TraceRecord& record) {
            if (record.type == "http") httpTrace.push_back(record);
        });
        VeskAndroidPlugin::Init();
        controller = std::dynamic_pointer_cast<DesktopVeskController>(VeskAndroidPlugin::Controller());
        ASSERT_NE(controller, nullptr);
    }
    void TearDown() override { EndRun(); }

    // Destroys the engine, and with it the controller and its transport.
    void EndRun() {
        controller.reset();
        traceSink = {};
        scene.reset();
        httpTrace.clear();
        outboxAtAnswer.clear();
    }
    // Steps frames until the SDK object holds `count` answers; false when the cap was reached.
    bool StepUntilAnswers(std::size_t count) {
        for (int frame = 0; frame < kFrameCap && scene->answers.size() < count; ++frame) {
            scene->engine.Step();
            if (scene->answers.size() < count) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return scene->answers.size() >= count;
    }
    std::vector<VeskOutbox::Entry> Outbox() const { return VeskOutbox::ReadAll(scene->engine.Files()); }

    TempFolder data;
    std::unique_ptr<BridgeScene> scene;
    Subscription traceSink;
    std::shared_ptr<DesktopVeskController> controller;
    std::vector<TraceRecord> httpTrace;
    std::vector<std::size_t> outboxAtAnswer;
};

}  // namespace blush::test
