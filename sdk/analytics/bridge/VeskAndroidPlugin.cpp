/*
 * Reaches the native controller object and turns standard exceptions on the way into a log line
 * plus an empty or absent result. Get hands out the engine's one State; Init fills in its
 * controller, and the calling methods read it from there. Text queries run through CallController
 * and then TextOf, which covers both a throwing call and an answer of the wrong kind. IDFA and
 * BuildNo put a cache on top of FetchAdId and getBuildNumber, and Init publishes these two cached
 * forms to VeskBase::Native.
 */
#include "sdk/analytics/bridge/VeskAndroidPlugin.h"

#include <exception>

#include "engine/core/Engine.h"
#include "sdk/analytics/core/VeskBase.h"
#include "sdk/analytics/bridge/NativeBridge.h"
#include "sdk/analytics/bridge/NativeObject.h"
#include "sdk/analytics/bridge/NativeValue.h"

namespace blush {

// An empty idfa or buildNo means not fetched yet. activityRead is kept apart from currentActivity
// because a null activity can also be the outcome of a read that was already tried.
struct VeskAndroidPlugin::State {
    bool activityRead = false;
    std::shared_ptr<NativeObject> currentActivity;
    std::shared_ptr<NativeObject> veskController;
    std::string idfa;
    std::string buildNo;
};

namespace {

// Calls a method of the controller; a failure is logged and gives a null value.
NativeValue CallController(const std::shared_ptr<NativeObject>& controller, std::string_view method,
                           const NativeArgs& args) {
    try {
        return controller->Call(method, args);
    } catch (const std::exception& error) {
        Engine::Current().Log().Error("(Vesk) The native controller's " + std::string(method) +
                                      " failed: " + error.what());
        return {};
    }
}

// A text result; a null or a value of another kind (logged) gives the empty text.
std::string TextOf(const NativeValue& value, std::string_view method) {
    try {
        return value.Text(method);
    } catch (const std::exception& error) {
        Engine::Current().Log().Error("(Vesk) The native controller's answer to " + std::string(method) +
                                      " is not a text: " + error.what());
        return {};
    }
}

}  // namespace

VeskAndroidPlugin::State& VeskAndroidPlugin::Get() {
    State& state = Engine::Current().Statics<State>();
    if (!state.activityRead) {
        // Set before the read, so a read that throws is not tried again: the activity stays null
        // and the error is logged once, not on each later use.
        state.activityRead = true;
        try {
            state.currentActivity =
                NativeBridge::Current()
                    .GetStatic(NativeBridge::kPlayerClass, NativeBridge::kCurrentActivityField)
                    .Object(NativeBridge::kCurrentActivityField);
        } catch (const std::exception& error) {
            Engine::Current().Log().Error(std::string("(Vesk) Could not read the current activity: ") +
                                          error.what());
        }
    }
    return state;
}

void VeskAndroidPlugin::Init() {
    State& state = Get();
    VeskBase::NativeIdentity& identity = VeskBase::Native();
    // Set ahead of the early returns below, so the records have their two sources even when no
    // controller comes to exist.
    identity.advertisingId = &VeskAndroidPlugin::IDFA;
    identity.buildNumber = &VeskAndroidPlugin::BuildNo;
    // After a failed creation the pointer is still null, so a further Init makes a new attempt,
    // with the same activity that Get read the first time.
    if (state.veskController) {
        Engine::Current().Log().Warning("(Vesk) The native controller exists already; it is kept");
        return;
    }
    try {
        // Held in a local until both checks pass, because the other methods test veskController
        // only for null and would call a refused object.
        std::shared_ptr<NativeObject> controller =
            NativeBridge::Current()
                .CallStatic(kControllerClass, "create", {NativeValue(state.currentActivity)})
                .Object("create's result");
        if (!controller) {
            Engine::Current().Log().Error("(Vesk) Could not create the native controller: " +
                                          std::string(kControllerClass) + ".create returned null");
            return;
        }
        if (controller->ClassName() != kControllerClass) {
            Engine::Current().Log().Error("(Vesk) Could not create the native controller: " +
                                          std::string(kControllerClass) + ".create returned an object of " +
                                          controller->ClassName());
            return;
        }
        state.veskController = std::move(controller);
    } catch (const std::exception& error) {
        Engine::Current().Log().Error(std::string("(Vesk) Could not create the native controller: ") +
                                      error.what());
    }
}

std::string VeskAndroidPlugin::FetchAdId() {
    const State& state = Get();
    if (!state.veskController)
        return {};
    // After a failed call the null value from CallController becomes the empty text here, the same
    // result as without a controller.
    return TextOf(CallController(state.veskController, "FetchAdId", {}), "FetchAdId");
}

std::string VeskAndroidPlugin::getBuildNumber() {
    const State& state = Get();
    if (!state.veskController)
        return {};
    return TextOf(CallController(state.veskController, "getBuildNumber", {}), "getBuildNumber");
}

std::string VeskAndroidPlugin::IDFA() {
    State& state = Get();
    // Example: a call before Init leaves the cache empty; one after it asks the controller and
    // stores, say, "ab12"; the next returns "ab12" without a native call.
    if (state.idfa.empty())
        state.idfa = FetchAdId();
    return state.idfa;
}

std::string VeskAndroidPlugin::BuildNo() {
    State& state = Get();
    if (state.buildNo.empty())
        state.buildNo = getBuildNumber();
    return state.buildNo;
}

void VeskAndroidPlugin::showAlertDialog(std::string_view title, std::string_view message) {
    const State& state = Get();
    if (!state.veskController)
        return;
    CallController(state.veskController, "showAlertDialog", {NativeValue(title), NativeValue(message)});
}

void VeskAndroidPlugin::VeskPost(std::string_view url, std::string_view body, std::string_view gameID,
                                 std::int32_t tryCount, std::int64_t lastTryTS) {
    const State& state = Get();
    if (!state.veskController)
        return;
    // The arguments go by position, so their order must stay in step with the controller's method.
    CallController(state.veskController, "VeskPost",
                   {NativeValue(url), NativeValue(body), NativeValue(gameID), NativeValue(tryCount),
                    NativeValue(lastTryTS)});
}

bool VeskAndroidPlugin::HasController() {
    return Get().veskController != nullptr;
}

std::shared_ptr<NativeObject> VeskAndroidPlugin::Controller() {
    // The caller gets a share in the ownership, so the object lives at least as long as the
    // returned pointer is held.
    return Get().veskController;
}

std::shared_ptr<NativeObject> VeskAndroidPlugin::CurrentActivity() {
    return Get().currentActivity;
}

}  // namespace blush
