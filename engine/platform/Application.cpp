/*
 * Carries platform notifications and requests between the host, the engine and the game. Focus
 * changes go through the main thread queue, while listeners and URLs are handed straight to the
 * objects that handle them.
 */
#include "engine/platform/Application.h"

#include "engine/core/MainThreadQueue.h"
#include "engine/platform/UrlOpener.h"

namespace blush {


Application::Application(DeviceProfile profile, std::filesystem::path persistentDataPath,
                         MainThreadQueue& queue, UrlOpener& urls)
    : _profile(std::move(profile)),
      _dataPath(std::move(persistentDataPath)),
      _queue(queue),
      _urls(urls) {}

Application::~Application() = default;

void Application::PostFocus(bool hasFocus) {
    _queue.Post([this, hasFocus] {
        // Tested on delivery, not when posting, so a change that arrives while no handler is set
        // is dropped.
        if (_deliverFocus)
            _deliverFocus(hasFocus);
    });
}

Subscription Application::AddFocusListener(std::function<void(bool)> listener) {
    return _focusListeners.Add(std::move(listener));
}

Subscription Application::AddQuitListener(std::function<void()> listener) {
    return _quitListeners.Add(std::move(listener));
}

bool Application::OpenURL(std::string_view url) {
    return _urls.Open(url);
}

bool Application::TakePauseRequest() {
    // Reads and clears in one go, so several requests made before this call count as one.
    return std::exchange(_pauseRequested, false);
}

}  // namespace blush
