#include "ScreenPointPixel.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <mutex>

namespace {

constexpr int kReadEvent = 1;

struct State {
    std::mutex mutex;
    unsigned char* buffer = nullptr;
    // The buffer's size in bytes, as init gave it.
    std::int64_t capacity = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

State& Shared() {
    static State state;
    return state;
}

// Reads the rectangle into the buffer; called with the state locked, on the graphics context.
void ReadRectangle(State& state) {
    if (!state.buffer || state.width <= 0 || state.height <= 0) return;
    if (static_cast<std::int64_t>(state.width) * state.height * 4 > state.capacity) return;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int left = std::max(state.x, static_cast<int>(viewport[0]));
    const int bottom = std::max(state.y, static_cast<int>(viewport[1]));
    const int right = std::min(state.x + state.width, static_cast<int>(viewport[0] + viewport[2]));
    const int top = std::min(state.y + state.height, static_cast<int>(viewport[1] + viewport[3]));
    if (right <= left || top <= bottom) return;
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(left, bottom, right - left, top - bottom, GL_RGBA, GL_UNSIGNED_BYTE, state.buffer);
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
}

void OnRenderEvent(int eventId) {
    if (eventId != kReadEvent) return;
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    ReadRectangle(state);
}

}  // namespace

extern "C" {

void initScreenPointPixel(void* buffer, int x, int y, int width, int height) {
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    state.buffer = static_cast<unsigned char*>(buffer);
    state.x = x;
    state.y = y;
    state.width = std::max(width, 0);
    state.height = std::max(height, 0);
    state.capacity = static_cast<std::int64_t>(state.width) * state.height * 4;
}

void updateScreenPointPixelBufferPointer(void* buffer) {
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    state.buffer = static_cast<unsigned char*>(buffer);
}

void updateScreenPointPixelCoordinate(int x, int y) {
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    state.x = x;
    state.y = y;
}

void updateScreenPointPixelSize(int width, int height) {
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    state.width = std::max(width, 0);
    state.height = std::max(height, 0);
}

ScreenPointPixelRenderEvent GetRenderEventScreenPointPixelFunc() { return &OnRenderEvent; }
}
