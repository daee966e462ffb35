#include "app/window/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <tuple>

#include "engine/core/Printable.h"
#include "engine/input/Input.h"
#include "engine/math/Vector2.h"

namespace blush {

// Everything the back end keeps between calls.
struct SdlWindow::State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoStarted = false;
    bool vsync = false;
    int samples = 0;
    // The button and keys last reported to Input as down. ReleaseHeld needs them because the
    // matching up events may go to another window once focus is lost.
    bool pointerPressed = false;
    std::set<std::string> heldKeys;
};

namespace {

// Heights of title bars and frames that the desktop adds around a window.
constexpr int kDecorationAllowance = 48;

// Call this straight after the failing SDL call and before Shutdown, since SDL keeps just its
// latest message.
std::string SdlError(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

// Mouse positions come in window units from the top-left, which differ from pixels on a high-DPI
// display. In a 360x640 window with a 720x1280 drawable, (0, 0) becomes x = 0.5 * 2 = 1 and y =
// 639.5 * 2 = 1279. Sizes are raised to at least 1 so the divisions cannot be by zero.
Vector2 ToDrawablePixels(SDL_Window* window, int x, int y) {
    int windowWidth = 1, windowHeight = 1, drawableWidth = 1, drawableHeight = 1;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    windowWidth = std::max(windowWidth, 1);
    windowHeight = std::max(windowHeight, 1);
    // The centre of the point under the cursor, counted from the bottom.
    const float px = (static_cast<float>(x) + 0.5f) * static_cast<float>(drawableWidth) /
                     static_cast<float>(windowWidth);
    const float py = (static_cast<float>(windowHeight - y) - 0.5f) *
                     static_cast<float>(drawableHeight) / static_cast<float>(windowHeight);
    return {px, py};
}

// Lets go of what a lost focus leaves held, so no finger or key sticks.
void ReleaseHeld(Input* input, bool& pointerPressed,
                 std::set<std::string>& heldKeys) {
    // Without an Input there is nobody to tell, and the records of held keys stay as they are.
    if (!input)
        return;
    if (pointerPressed)
        input->SetPointerPressed(false);
    pointerPressed = false;
    for (const std::string& key : heldKeys)
        input->SetKey(key, false);
    heldKeys.clear();
}

// Mouse and window events count only if they carry this window's ID. A null input still lets quit,
// resize and focus changes through.
void ProcessEvent(SdlWindow::State& state, const SDL_Event& event, Input* input,
                  SdlWindow::Events& events) {
    switch (event.type) {
        case SDL_QUIT:
            events.quit = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.windowID != SDL_GetWindowID(state.window))
                break;
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    events.quit = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    events.resized = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    events.focus.push_back(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    events.focus.push_back(false);
                    // Input gets its releases during this pump, before the caller sees the focus
                    // change in events.
                    ReleaseHeld(input, state.pointerPressed, state.heldKeys);
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEMOTION:
            if (input && event.motion.windowID == SDL_GetWindowID(state.window))
                input->SetPointerPosition(ToDrawablePixels(state.window, event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (!input || event.button.button != SDL_BUTTON_LEFT ||
                event.button.windowID != SDL_GetWindowID(state.window))
                break;
            // The position goes in before the press, so a click without a preceding motion event
            // lands where the button went down.
            input->SetPointerPosition(ToDrawablePixels(state.window, event.button.x, event.button.y));
            state.pointerPressed = event.type == SDL_MOUSEBUTTONDOWN;
            input->SetPointerPressed(state.pointerPressed);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Escape is handled ahead of the input check, so it quits even with a null input and
            // is not passed on as a key.
            if (event.key.keysym.sym == SDLK_ESCAPE) {
                if (event.type == SDL_KEYDOWN)
                    events.quit = true;
                break;
            }
            // Auto-repeat events are dropped, so holding a key gives Input one press and not a
            // stream of them.
            if (!input || event.key.repeat != 0)
                break;
            const std::string name = SdlWindow::KeyName(SDL_GetKeyName(event.key.keysym.sym));
            // SDL gives an empty name for keys it has no name for, and Input could not tell those
            // apart.
            if (name.empty())
                break;
            const bool down = event.type == SDL_KEYDOWN;
            input->SetKey(name, down);
            if (down)
                state.heldKeys.insert(name);
            else
                state.heldKeys.erase(name);
            break;
        }
        default:
            break;
    }
}

}  // namespace

// State is incomplete in the header, and unique_ptr needs the full type to delete it, so the
// constructor and destructor are defined here. The pointer is set from the start, which is why the
// methods use it unchecked.
SdlWindow::SdlWindow() : _state(std::make_unique<State>()) {}

SdlWindow::~SdlWindow() {
    Shutdown();
}

namespace {

// Why no window can open when SDL found no display driver, in the user's words: the display
// the environment names answers nowhere.
std::string UnreachableDisplay() {
    const char* x = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    std::string reason;
    if (x && x[0] != '\0') reason = "the X display " + Printable(x) + " (DISPLAY) does not answer";
    if (wayland && wayland[0] != '\0')
        reason += (reason.empty() ? "" : " and ") + std::string("the Wayland display ") + Printable(wayland) +
                  " (WAYLAND_DISPLAY) does not answer";
    if (reason.empty()) return "no display to open a window on";
    return "cannot open a window: " + reason + " (is its server running?)";
}

// Opens the window and makes its GL context current with the attributes set; false, with the
// reason in `error`, leaving neither open.
bool OpenWindowAndContext(SdlWindow::State& state, const std::string& title, int width, int height, Uint32 flags,
                          std::string& error) {
    state.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!state.window) {
        error = SdlError("cannot open a window");
        return false;
    }
    state.context = SDL_GL_CreateContext(state.window);
    if (!state.context)
        error = SdlError("cannot make an OpenGL 3.3 core context");
    else if (SDL_GL_MakeCurrent(state.window, state.context) != 0)
        error = SdlError("cannot use the OpenGL context");
    else
        return true;
    if (state.context)
        SDL_GL_DeleteContext(state.context);
    SDL_DestroyWindow(state.window);
    state.context = nullptr;
    state.window = nullptr;
    return false;
}

}  // namespace

bool SdlWindow::Init(const WindowSettings& settings, std::string& error) {
    Shutdown();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SdlError("cannot start the video system");
        return false;
    }
    _state->videoStarted = true;
    // Without a reachable display SDL falls back to drivers that show nothing (offscreen,
    // KMSDRM from a terminal); only a driver asked for by name is taken as it is.
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    if ((!chosen || chosen[0] == '\0') && driver != "x11" && driver != "wayland") {
        error = UnreachableDisplay();
        Shutdown();
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    int width = std::max(settings.width, 1);
    int height = std::max(settings.height, 1);
    if (settings.fitToDesktop) {
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            const int areaHeight = usable.h > 2 * kDecorationAllowance ? usable.h - kDecorationAllowance : usable.h;
            std::tie(width, height) = FitToArea(width, height, usable.w, areaHeight);
        }
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    // The samples asked for, then half as many down to 2, then a plain framebuffer: a display
    // that cannot multisample as asked still opens.
    for (int samples = settings.samples >= 2 ? settings.samples : 0;; samples = samples / 2 >= 2 ? samples / 2 : 0) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        if (OpenWindowAndContext(*_state, settings.title, width, height, flags, error))
            break;
        if (samples == 0) {
            Shutdown();
            return false;
        }
    }
    int buffers = 0, samples = 0;
    if (SDL_GL_GetAttribute(SDL_GL_MULTISAMPLEBUFFERS, &buffers) == 0 && buffers > 0 &&
        SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples) == 0 && samples >= 2)
        _state->samples = samples;
    _state->vsync = settings.vsync && SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() != 0;
    if (!settings.vsync)
        SDL_GL_SetSwapInterval(0);
    return true;
}

// Empties the whole queue, so several focus changes in one frame are reported in order, while
// repeated resizes merge into one flag.
SdlWindow::Events SdlWindow::NewFrame(Input* input) {
    Events events;
    if (!_state->window)
        return events;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
        ProcessEvent(*_state, event, input, events);
    return events;
}

void SdlWindow::Present() {
    if (_state->window)
        SDL_GL_SwapWindow(_state->window);
}

// The context goes before its window and the window before the video system it depends on.
// Resetting State at the end makes a second call do nothing and drops any record of held keys.
void SdlWindow::Shutdown() {
    if (_state->context) {
        SDL_GL_MakeCurrent(_state->window, nullptr);
        SDL_GL_DeleteContext(_state->context);
    }
    if (_state->window)
        SDL_DestroyWindow(_state->window);
    if (_state->videoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    *_state = State{};
}

bool SdlWindow::IsOpen() const {
    return _state->window != nullptr;
}

// Asks SDL on each call, so it follows resizes, and gives at least 1 even when closed or when SDL
// reports 0, so callers can divide by it.
int SdlWindow::DrawableWidth() const {
    int width = 1, height = 1;
    if (_state->window)
        SDL_GL_GetDrawableSize(_state->window, &width, &height);
    return std::max(width, 1);
}

int SdlWindow::DrawableHeight() const {
    int width = 1, height = 1;
    if (_state->window)
        SDL_GL_GetDrawableSize(_state->window, &width, &height);
    return std::max(height, 1);
}

bool SdlWindow::VsyncActive() const {
    return _state->vsync;
}

int SdlWindow::Samples() const {
    return _state->samples;
}

// Falls back to the first display when the window is closed or its display index comes back
// negative.
int SdlWindow::RefreshRate() const {
    SDL_DisplayMode mode{};
    const int display = _state->window ? SDL_GetWindowDisplayIndex(_state->window) : 0;
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

float SdlWindow::Dpi() const {
    float diagonal = 0.0f;
    const int display = _state->window ? SDL_GetWindowDisplayIndex(_state->window) : 0;
    if (SDL_GetDisplayDPI(display < 0 ? 0 : display, &diagonal, nullptr, nullptr) == 0 && diagonal > 0.0f)
        return diagonal;
    return 96.0f;
}

void SdlWindow::SetTitle(const std::string& title) {
    if (_state->window)
        SDL_SetWindowTitle(_state->window, title.c_str());
}

// One scale serves both sides, which keeps the aspect, and the 1.0 in the minimum prevents
// enlarging. For 720x1280 in a 1000x960 area the ratios are about 1.39 and 0.75, so the result is
// 540x960. Rounding down keeps it inside the area.
std::pair<int, int> SdlWindow::FitToArea(int width, int height, int areaWidth, int areaHeight) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    const double scale = std::min({1.0, static_cast<double>(std::max(areaWidth, 1)) / width,
                                   static_cast<double>(std::max(areaHeight, 1)) / height});
    return {std::max(1, static_cast<int>(std::floor(width * scale))),
            std::max(1, static_cast<int>(std::floor(height * scale)))};
}

std::string SdlWindow::KeyName(std::string_view sdlName) {
    std::string name;
    // tolower is undefined for negative values, which bytes above 127 become where char is signed,
    // hence the cast.
    for (const char c : sdlName)
        name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    constexpr std::string_view kKeypad = "keypad ";
    // Works on the lowered name, so the prefix has to be lower case: "Keypad Enter" becomes
    // "[enter]".
    if (name.starts_with(kKeypad)) {
        // Built in place: g++ 12 warns wrongly about overlap for a chain of string additions.
        name.erase(0, kKeypad.size());
        name.insert(name.begin(), '[');
        name.push_back(']');
        return name;
    }
    // SDL writes these two names as one word, while Input expects a space.
    if (name == "pageup")
        return "page up";
    if (name == "pagedown")
        return "page down";
    return name;
}

}  // namespace blush
