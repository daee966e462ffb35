#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ListenerList.h"
#include "engine/platform/DeviceInfo.h"

namespace blush {

class MainThreadQueue;
class UrlOpener;

// What the game knows of the running application and its device, and its platform
// notifications: focus changes, quitting, and a request to pause play for debugging.
class Application {
public:
    Application(DeviceProfile profile, std::filesystem::path persistentDataPath,
                MainThreadQueue& queue, UrlOpener& urls);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    const DeviceProfile& Device() const { return _profile; }
    // Hosts adjust the facts that change while running (reachability, battery).
    DeviceProfile& MutableDevice() { return _profile; }
    const std::string& Identifier() const { return _profile.appIdentifier; }
    const std::string& Version() const { return _profile.appVersion; }
    const std::string& ProductName() const { return _profile.productName; }
    const std::string& EngineVersion() const { return _profile.engineVersion; }
    NetworkReachability InternetReachability() const { return _profile.internetReachability; }
    SystemLanguage Language() const { return _profile.systemLanguage; }
    const std::filesystem::path& PersistentDataPath() const { return _dataPath; }

    bool IsFocused() const { return _focused; }
    bool IsQuitting() const { return _quitting; }

    // Posts a focus change from any thread; it is delivered in the next frame's message step.
    void PostFocus(bool hasFocus);

    // Listeners of focus changes (after the components' OnApplicationFocus) and of quitting
    // (after OnApplicationQuit).
    [[nodiscard]] Subscription AddFocusListener(std::function<void(bool)> listener);
    [[nodiscard]] Subscription AddQuitListener(std::function<void()> listener);

    // Opens an http or https URL in the system's browser; anything else is refused with false.
    bool OpenURL(std::string_view url);

    // A debugging break: the host pauses play at the end of the frame.
    void RequestPause() { _pauseRequested = true; }
    // True once after each request.
    bool TakePauseRequest();

private:
    friend class Engine;

    // Called by the engine when it delivers the change.
    void SetFocused(bool focused) { _focused = focused; }
    void SetQuitting() { _quitting = true; }
    const ListenerList<void(bool)>& FocusListeners() const { return _focusListeners; }
    const ListenerList<void()>& QuitListeners() const { return _quitListeners; }

    std::function<void(bool)> _deliverFocus;  // set by the engine
    DeviceProfile _profile;
    std::filesystem::path _dataPath;
    MainThreadQueue& _queue;
    UrlOpener& _urls;
    ListenerList<void(bool)> _focusListeners;
    ListenerList<void()> _quitListeners;
    bool _focused = false;
    bool _quitting = false;
    bool _pauseRequested = false;
};

}  // namespace blush
