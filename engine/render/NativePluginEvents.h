#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

#include "engine/core/Subscription.h"

namespace blush {

class Engine;

// A native plug-in's render callback, called with the event id it was issued with.
using RenderEventCallback = void (*)(int eventId);

// The render-thread hook for native plug-ins: a component issues (callback, event id) and the
// renderer runs every issued callback on its graphics context once the frame has been drawn and
// before it is presented, in issue order, then forgets them. While a callback runs, the frame's
// framebuffer is bound for reading and the viewport covers the whole of it (a plug-in reads its
// size there). The window draws on the main thread, so that is where the callbacks run.
//
// Without a renderer (the headless hosts, most tests) nothing reads the framebuffer: issuing
// does nothing, and the first time it says so in the log.
class NativePluginEvents {
public:
    // The engine's hook.
    static NativePluginEvents& Of(Engine& engine);

    // Queues `callback(eventId)` for the renderer's next frame (any thread). A null callback is
    // ignored.
    void Issue(RenderEventCallback callback, int eventId);

    // Renderer side: from now until the returned subscription is dropped, issued events are
    // queued for this renderer (one renderer at a time); dropping it forgets what is queued.
    [[nodiscard]] Subscription AttachRenderer();
    bool RendererAttached() const;
    // Runs the queued callbacks in issue order and empties the queue; one issued while they
    // run waits for the next frame. Call on the graphics context.
    void RunIssued();
    // Events waiting for the renderer.
    std::size_t Pending() const;

private:
    struct Event {
        RenderEventCallback callback;
        int eventId;
    };

    mutable std::mutex _mutex;
    std::vector<Event> _queue;
    bool _rendererAttached = false;
    bool _droppedLogged = false;
};

}  // namespace blush
