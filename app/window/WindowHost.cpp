#include "app/window/WindowHost.h"

#include <fstream>
#include <thread>

#include "app/window/FrameTarget.h"
#include "app/window/GlRenderer.h"
#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/render/NativePluginEvents.h"
#include "engine/render/Texture2D.h"

namespace blush {

WindowHost::WindowHost(Engine& engine) : _engine(engine), _renderer(std::make_unique<GlRenderer>()) {}

WindowHost::~WindowHost() {
    Close();
}

bool WindowHost::Open(const WindowSettings& settings, WindowMode mode, std::string& error) {
    Close();
    _mode = mode;
    _title = settings.title;
    WindowSettings window = settings;
    if (mode == WindowMode::Scripted) {
        window.vsync = false;
        // The offscreen frame is the multisampled one; the window only shows it, and a copy
        // into a multisampled framebuffer is not allowed.
        window.samples = 0;
    }
    if (!_window.Init(window, error))
        return false;
    if (!_renderer->Init(_engine.Log(), error)) {
        _window.Shutdown();
        return false;
    }
    if (mode == WindowMode::Scripted) {
        _frame = std::make_unique<FrameTarget>();
        if (!_frame->Create(settings.width, settings.height, settings.samples, error)) {
            _frame.reset();
            _renderer->Shutdown();
            _window.Shutdown();
            return false;
        }
        _engine.ScreenInfo().SetSize(settings.width, settings.height);
    } else {
        _engine.ScreenInfo().SetSize(_window.DrawableWidth(), _window.DrawableHeight());
        _engine.ScreenInfo().SetDpi(_window.Dpi());
    }
    _renderStep = _engine.AddPhaseHandler(FramePhase::Render, [this] { DrawFrame(); });
    _pluginEvents = NativePluginEvents::Of(_engine).AttachRenderer();
    _timer = FrameTimer{};
    _framesDrawn = 0;
    _open = true;
    return true;
}

void WindowHost::Close() {
    _renderStep = Subscription{};
    _pluginEvents = Subscription{};
    if (!_open)
        return;
    _open = false;
    _renderer->Shutdown();
    _frame.reset();
    _window.Shutdown();
}

void WindowHost::DrawFrame() {
    if (!_open)
        return;
    const auto started = FrameTimer::Clock::now();
    RenderTarget target{0, _window.DrawableWidth(), _window.DrawableHeight()};
    if (_frame)
        target = RenderTarget{_frame->Framebuffer(), _frame->Width(), _frame->Height()};
    _renderer->Render(_engine, target);
    if (_frame) {
        _frame->Resolve();
        target.framebuffer = _frame->ResolvedFramebuffer();
    }
    // Native plug-ins read the finished frame, before the window shows it.
    _renderer->RunPluginEvents(_engine, target);
    if (_frame)
        _frame->PresentTo(_window.DrawableWidth(), _window.DrawableHeight());
    _window.Present();
    const auto presented = FrameTimer::Clock::now();
    _lastDrawSeconds = std::chrono::duration<double>(presented - started).count();
    ++_framesDrawn;
    if (_timer.FramePresented(presented))
        _window.SetTitle(_title + " - " + FrameTimer::Describe(_timer.Last()));
    if (_mode == WindowMode::Scripted && _window.NewFrame(nullptr).quit)
        _engine.RequestQuit();
}

bool WindowHost::Frame() {
    if (_engine.HasQuit())
        return false;
    const auto started = FrameTimer::Clock::now();
    if (_open && _mode == WindowMode::Play) {
        const SdlWindow::Events events = _window.NewFrame(&_engine.InputState());
        for (const bool focused : events.focus)
            _engine.App().PostFocus(focused);
        if (events.resized)
            _engine.ScreenInfo().SetSize(_window.DrawableWidth(), _window.DrawableHeight());
        // Quitting returns before Step, so no further frame is drawn.
        if (events.quit) {
            _engine.Quit();
            return false;
        }
    }
    _engine.Step();
    if (_open && _mode == WindowMode::Play && !_window.VsyncActive()) {
        // Counted from the frame's start: at 60 Hz the period is 16,666,666 ns, so 10 ms of work
        // sleeps about 6.7 ms and an overlong frame does not sleep.
        const auto period = std::chrono::nanoseconds(1'000'000'000 / _window.RefreshRate());
        std::this_thread::sleep_until(started + period);
    }
    return !_engine.HasQuit();
}

void WindowHost::Run() {
    while (Frame()) {
    }
}

int WindowHost::Samples() const {
    if (!_open)
        return 0;
    return _frame ? _frame->Samples() : _window.Samples();
}

std::vector<Color32> WindowHost::LastFrame(int& width, int& height) const {
    width = height = 0;
    if (!_open || !_frame || _framesDrawn == 0)
        return {};
    width = _frame->Width();
    height = _frame->Height();
    return _frame->Read();
}

bool WindowHost::SaveScreenshot(const std::filesystem::path& file, std::string& error) const {
    int width = 0, height = 0;
    const std::vector<Color32> pixels = LastFrame(width, height);
    if (pixels.empty()) {
        error = "no frame was drawn in a scripted window";
        return false;
    }
    Texture2D image(width, height);
    image.SetPixels32(pixels);
    const std::vector<std::uint8_t> png = image.EncodeToPNG();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (png.empty() || !out) {
        error = "cannot write \"" + file.string() + "\"";
        return false;
    }
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    out.close();
    // Checked after close, because buffered bytes may reach the disk, and fail, only then.
    if (!out) {
        error = "cannot write \"" + file.string() + "\"";
        return false;
    }
    return true;
}

const RenderStats& WindowHost::Stats() const {
    return _renderer->Stats();
}

}  // namespace blush
