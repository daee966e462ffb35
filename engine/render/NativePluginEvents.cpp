#include "engine/render/NativePluginEvents.h"

#include <utility>

#include "engine/core/Engine.h"

namespace blush {

NativePluginEvents& NativePluginEvents::Of(Engine& engine) { return engine.Statics<NativePluginEvents>(); }

void NativePluginEvents::Issue(RenderEventCallback callback, int eventId) {
    if (!callback) return;
    {
        std::lock_guard lock(_mutex);
        if (_rendererAttached) {
            _queue.push_back(Event{callback, eventId});
            return;
        }
        if (std::exchange(_droppedLogged, true)) return;
    }
    if (Engine* engine = Engine::CurrentOrNull()) {
        engine->Log().Info("Native plug-in render events are ignored: no renderer draws this run's frames");
    }
}

Subscription NativePluginEvents::AttachRenderer() {
    {
        std::lock_guard lock(_mutex);
        _rendererAttached = true;
        _queue.clear();
    }
    return Subscription([this] {
        std::lock_guard lock(_mutex);
        _rendererAttached = false;
        _queue.clear();
    });
}

bool NativePluginEvents::RendererAttached() const {
    std::lock_guard lock(_mutex);
    return _rendererAttached;
}

void NativePluginEvents::RunIssued() {
    std::vector<Event> issued;
    {
        std::lock_guard lock(_mutex);
        issued.swap(_queue);
    }
    for (const Event& event : issued) event.callback(event.eventId);
}

std::size_t NativePluginEvents::Pending() const {
    std::lock_guard lock(_mutex);
    return _queue.size();
}

}  // namespace blush
