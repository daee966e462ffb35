#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "sdk/analytics/bridge/VeskCallbacks.h"
#include "tests/support/Recorder.h"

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

}  // namespace blush::test
