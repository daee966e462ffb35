#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/window/FrameTimer.h"
#include "app/window/RenderStats.h"
#include "app/window/SdlWindow.h"
#include "engine/core/Subscription.h"
#include "engine/math/Color.h"

namespace blush {

class Engine;
class FrameTarget;
class GlRenderer;

// Who feeds the engine while the window is open.
enum class WindowMode {
    // The window's drawable size is the screen; its pointer, keys and focus changes feed the
    // engine; Frame and Run step the engine.
    Play,
    // A fixed-size offscreen frame (the size asked for) is the screen and the window shows it
    // scaled; the caller (a script) steps the engine and feeds its input, the window's own
    // input and focus are ignored, and closing it asks the engine to quit.
    Scripted,
};

// The game in a window: opens the SdlWindow and the GlRenderer for one engine and draws every
// frame in the engine's Render step (frame step 10), runs the native plug-ins' render events on
// the drawn frame (NativePluginEvents), then presents it. The frame time is measured between
// presented frames and shown in the title once a second. With vsync
// refused by the driver, Play paces itself to the display's refresh rate.
//
// The engine must outlive the host. Escape or closing the window quits the engine cleanly
// (Engine::Quit: a focus loss, then the quit notifications, then settings are flushed).
class WindowHost {
public:
    explicit WindowHost(Engine& engine);
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Opens the window and its renderer and attaches drawing to the engine's Render step; false,
    // with the reason in `error`, when no window, GL context or renderer can be made.
    bool Open(const WindowSettings& settings, WindowMode mode, std::string& error);
    bool IsOpen() const { return _open; }
    // Detaches from the engine and closes the window (also done by the destructor).
    void Close();

    // Play: one frame: the window's events go to the engine (input, focus, a new screen
    // size), then Engine::Step draws and presents. On a quit request it quits the engine
    // instead. False once the engine has quit.
    bool Frame();
    // Play: frames until the engine quits.
    void Run();

    // Scripted: the last frame drawn, rows from the bottom (empty before the first frame).
    std::vector<Color32> LastFrame(int& width, int& height) const;
    // Scripted: writes the last frame as a PNG file; false, with the reason in `error`.
    bool SaveScreenshot(const std::filesystem::path& file, std::string& error) const;

    // Samples per pixel of the frame drawn: the offscreen frame's (Scripted) or the window's
    // (Play); 0 when it is not multisampled.
    int Samples() const;

    // What the renderer did in the last frame.
    const RenderStats& Stats() const;
    const FrameTimer& Timer() const { return _timer; }
    // Frames drawn since Open.
    long FramesDrawn() const { return _framesDrawn; }
    // Seconds the last frame's drawing took, presenting included (the rest of a step is the
    // game's own work).
    double LastDrawSeconds() const { return _lastDrawSeconds; }

private:
    void DrawFrame();

    Engine& _engine;
    WindowMode _mode = WindowMode::Play;
    std::string _title;
    SdlWindow _window;
    std::unique_ptr<GlRenderer> _renderer;
    std::unique_ptr<FrameTarget> _frame;
    FrameTimer _timer;
    Subscription _renderStep;
    // Native plug-in render events run on this window's context after each frame is drawn.
    Subscription _pluginEvents;
    long _framesDrawn = 0;
    double _lastDrawSeconds = 0.0;
    bool _open = false;
};

}  // namespace blush
