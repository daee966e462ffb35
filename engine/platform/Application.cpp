#include "engine/platform/Application.h"

#include <algorithm>

#include "engine/core/MainThreadQueue.h"
#include "engine/platform/UrlOpener.h"

namespace blush {

namespace {

template <class L, class F>
Subscription AddTo(const std::shared_ptr<L>& listeners, F listener) {
    const std::uint64_t id = listeners->nextId++;
    listeners->entries.push_back({id, std::make_shared<F>(std::move(listener))});
    std::weak_ptr<L> weak = listeners;
    return Subscription([weak, id] {
        if (auto owner = weak.lock()) {
            std::erase_if(owner->entries, [id](const auto& entry) { return entry.id == id; });
        }
    });
}

template <class L>
auto Snapshot(const L& listeners) {
    std::vector<decltype(listeners.entries.front().listener)> copy;
    copy.reserve(listeners.entries.size());
    for (const auto& entry : listeners.entries)
        copy.push_back(entry.listener);
    return copy;
}

}  // namespace

Application::Application(DeviceProfile profile, std::filesystem::path persistentDataPath,
                         MainThreadQueue& queue, UrlOpener& urls)
    : _profile(std::move(profile)),
      _dataPath(std::move(persistentDataPath)),
      _queue(queue),
      _urls(urls),
      _focusListeners(std::make_shared<Listeners<std::function<void(bool)>>>()),
      _quitListeners(std::make_shared<Listeners<std::function<void()>>>()) {}

Application::~Application() = default;

void Application::PostFocus(bool hasFocus) {
    _queue.Post([this, hasFocus] {
        if (_deliverFocus)
            _deliverFocus(hasFocus);
    });
}

Subscription Application::AddFocusListener(std::function<void(bool)> listener) {
    return AddTo(_focusListeners, std::move(listener));
}

Subscription Application::AddQuitListener(std::function<void()> listener) {
    return AddTo(_quitListeners, std::move(listener));
}

std::vector<std::shared_ptr<std::function<void(bool)>>> Application::FocusListeners() const {
    return Snapshot(*_focusListeners);
}

std::vector<std::shared_ptr<std::function<void()>>> Application::QuitListeners() const {
    return Snapshot(*_quitListeners);
}

bool Application::OpenURL(std::string_view url) {
    return _urls.Open(url);
}

bool Application::TakePauseRequest() {
    return std::exchange(_pauseRequested, false);
}

}  // namespace blush
