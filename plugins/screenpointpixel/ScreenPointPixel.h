#pragma once

// ScreenPointPixel-lib: reads pixels of the frame being drawn into a caller's buffer, on the
// renderer's graphics context. A game hands it a buffer (init), says which rectangle of the
// screen to read (coordinate and size, pixels, origin bottom left), and issues the render
// callback with event id 1 through its engine's plug-in event hook; the callback reads the
// rectangle of the bound read framebuffer, clamped to the viewport (the hook's framebuffer
// size), as RGBA bytes, rows from the bottom, tightly packed, into the start of the buffer.
//
// Every entry point may be called from any thread. The state is guarded by one lock that the
// callback holds while it writes, so once updateScreenPointPixelBufferPointer (or init) returns,
// the previous buffer is never written again; with a null buffer the callback writes nothing.
// Readers of the buffer take no lock: a pixel read while it is being written may mix two frames.

// The library is built with hidden symbols; these five alone are exported.
extern "C" {

// The render callback's type; event id 1 reads the rectangle, other ids do nothing.
using ScreenPointPixelRenderEvent = void (*)(int eventId);

// Takes `buffer` (at least width x height x 4 bytes, or null) and reads the rectangle at
// (x, y) of width x height from now on. Sizes below 0 are taken as 0.
[[gnu::visibility("default")]] void initScreenPointPixel(void* buffer, int x, int y, int width, int height);
// Writes into `buffer` from now on (of the size given to init); null: writes nothing.
[[gnu::visibility("default")]] void updateScreenPointPixelBufferPointer(void* buffer);
// The rectangle's bottom-left corner, screen pixels.
[[gnu::visibility("default")]] void updateScreenPointPixelCoordinate(int x, int y);
// The rectangle's size; a rectangle larger than the buffer given to init is not read.
[[gnu::visibility("default")]] void updateScreenPointPixelSize(int width, int height);
// The address of the render callback.
[[gnu::visibility("default")]] ScreenPointPixelRenderEvent GetRenderEventScreenPointPixelFunc();
}
