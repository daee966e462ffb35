#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace blush {

class NativeObject;

// The SDK's bridge to its native controller: creates the controller through the native bridge
// and calls it. Without a controller (its creation failed, or Init has not run) every call
// degrades: no advertising id and no build number (empty texts), no alert, and posts are
// silently not sent. A failure of a call on the controller is logged and degrades the same way
// for that call. State is per engine (Engine::Statics); main thread only.
class VeskAndroidPlugin {
public:
    VeskAndroidPlugin() = delete;

    static constexpr std::string_view kControllerClass = "com.pelluce.vesksdk.VeskController";

    // Points the records' advertising id and build number (VeskBase::Native) at IDFA and
    // BuildNo, then calls "create" on the controller class with the current activity and keeps
    // the result.
    // A failure (no such class, no activity, a null or foreign result) is logged as an error
    // and leaves the controller absent. Once a controller exists, later calls keep it.
    static void Init();

    // The controller's "FetchAdId"; empty without a controller.
    static std::string FetchAdId();
    // The controller's "getBuildNumber"; empty without a controller.
    static std::string getBuildNumber();
    // The advertising id, fetched until it is not empty, then cached for the run.
    static std::string IDFA();
    // The build number, fetched until it is not empty, then cached for the run.
    static std::string BuildNo();
    // The controller's "showAlertDialog"; nothing without a controller.
    static void showAlertDialog(std::string_view title, std::string_view message);
    // The controller's "VeskPost" with the five values in this order; nothing without one.
    static void VeskPost(std::string_view url, std::string_view body, std::string_view gameID,
                         std::int32_t tryCount, std::int64_t lastTryTS);

    static bool HasController();
    // The controller; nullptr without one.
    static std::shared_ptr<NativeObject> Controller();
    // The app's current activity as read when the type was first used this run; nullptr when
    // it could not be read.
    static std::shared_ptr<NativeObject> CurrentActivity();

private:
    struct State;
    static State& Get();
};

}  // namespace blush
