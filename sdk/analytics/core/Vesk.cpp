#include "sdk/analytics/core/Vesk.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Printable.h"
#include "engine/core/Reflection.h"
#include "sdk/analytics/bridge/VeskCallbacks.h"
#include "sdk/analytics/core/RequestQueueSystem.h"
#include "sdk/analytics/core/VeskBase.h"
#include "sdk/analytics/core/VeskNetwork.h"
#include "sdk/analytics/records/VeskRequest.h"

namespace blush {

namespace {

struct VeskState {
    Ref<Vesk> instance;
    bool isInitStarted = false;
    bool isInit = false;
};

VeskState& State() { return Engine::Current().Statics<VeskState>(); }

}  // namespace

Vesk* Vesk::Instance() {
    VeskState& state = State();
    if (!state.instance) state.instance = Ref<Vesk>(Engine::Current().FindObjectOfType<Vesk>());
    return state.instance.Get();
}

bool Vesk::IsInitStarted() { return State().isInitStarted; }

bool Vesk::IsInit() { return State().isInit; }

bool Vesk::PassesGuards() {
    if (!IsInit()) Engine::Current().Log().Warning("Vesk SDK isn't init!");
    if (!Instance()) {
        Engine::Current().Log().Error("(Vesk) The SDK object is missing: no Vesk component in the loaded scenes");
        return false;
    }
    return true;
}

void Vesk::SendCustomEvent(std::string_view type, const CustomData* customData) {
    if (PassesGuards()) VeskBase::Event(type, customData);
}

void Vesk::SendCustomEvent(std::string_view type, std::string_view jsonData) {
    if (PassesGuards()) VeskBase::Event(type, jsonData);
}

void Vesk::SetInit(bool isInit) { State().isInit = isInit; }

void Vesk::SendProcessQueue(VeskRequest request) {
    Vesk* sdk = Instance();
    if (!sdk || !sdk->IsActiveAndEnabled()) {
        RequestQueueSystem::TryAddFailedRequest(std::move(request));
        return;
    }
    sdk->StartCoroutine(VeskNetwork::Post(std::move(request)));
}

void Vesk::SuccessResponse(const std::string& json) {
    Logger& log = Engine::Current().Log();
    log.Info("Post Success");
    log.Info(json);
    RequestQueueSystem::SetProcessQueues(true);
}

void Vesk::FailedRequest(const std::string& json) {
    Logger& log = Engine::Current().Log();
    log.Info("Post Error");
    RequestQueueSystem::SetProcessQueues(true);
    VeskRequest request;
    std::string error;
    if (!FromJson(json, request, error)) {
        log.Warning("(Vesk) a failed request that cannot be read is dropped (" + error + "): " + Printable(json));
        return;
    }
    request.ReCreateUrl();
    RequestQueueSystem::TryAddFailedRequest(std::move(request));
}

void Vesk::LateUpdate() { RequestQueueSystem::ProcessQueues(false); }

void Vesk::Reflect(Fields& fields) {
    // The native answers take one text; anything else is not from the native side.
    const auto answer = [this](std::string_view method, void (Vesk::*handle)(const std::string&)) {
        return [this, method, handle](const MessageArg& arg) {
            const std::string* text = std::get_if<std::string>(&arg);
            if (!text || !VeskCallbacks::Accepts(method, *text)) {
                Engine::Current().Log().Error("(Vesk) " + std::string(method) + " refused: not a native answer");
                return;
            }
            (this->*handle)(*text);
        };
    };
    fields.Method(VeskCallbacks::kSuccessResponse, answer(VeskCallbacks::kSuccessResponse, &Vesk::SuccessResponse));
    fields.Method(VeskCallbacks::kFailedRequest, answer(VeskCallbacks::kFailedRequest, &Vesk::FailedRequest));
}

}  // namespace blush
