#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace blush {

class Input;

// How the window opens.
struct WindowSettings {
    // The size asked for, in pixels (portrait by default).
    int width = 720;
    int height = 1280;
    // Scale the size down, keeping its aspect, so the window fits the desktop's usable area.
    bool fitToDesktop = true;
    // Wait for the display's refresh when presenting.
    bool vsync = true;
    bool resizable = true;
    // Samples per pixel of the window's own framebuffer, for smooth edges; below 2: none. A
    // display that cannot give as many gets fewer, or a plain framebuffer.
    int samples = 4;
    std::string title = "Blush";
};

// The platform back end of the window: an SDL2 window with an OpenGL 3.3 core context.
// Init opens both; NewFrame pumps the window's events (ProcessEvent, in the source, turns each
// into input, focus changes, a resize or a quit); Present shows the frame; Shutdown closes.
// The mouse is the finger: the left button is the pointer, positions are the window's
// drawable pixels from the bottom-left corner. Escape and closing the window ask to quit.
// Key names are Input's: lower case ("a", "space", "left shift", "[1]" for the keypad).
class SdlWindow {
public:
    // What the window reported since the last NewFrame.
    struct Events {
        bool quit = false;
        bool resized = false;
        // Focus changes in the order they came (true: gained).
        std::vector<bool> focus;
    };

    // Everything the back end keeps between calls (defined with the SDL code).
    struct State;

    SdlWindow();
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Opens the window and makes its GL context current; false, with the reason in `error`
    // (no display, no OpenGL 3.3 core context), leaving nothing open.
    bool Init(const WindowSettings& settings, std::string& error);
    // Pumps the pending events; pointer and keys go to `input` when it is not null.
    Events NewFrame(Input* input);
    // Swaps the frame onto the screen.
    void Present();
    void Shutdown();

    bool IsOpen() const;
    int DrawableWidth() const;
    int DrawableHeight() const;
    // Whether presenting waits for the display (the driver may refuse a swap interval).
    bool VsyncActive() const;
    // Samples per pixel of the window's framebuffer; 0 when it is not multisampled.
    int Samples() const;
    // The display's refresh rate in Hz (60 when it does not say).
    int RefreshRate() const;
    // Dots per inch of the window's display (96 when it does not say).
    float Dpi() const;
    void SetTitle(const std::string& title);

    // The largest size of the same aspect as width x height that fits the area (never larger
    // than asked for, at least 1x1).
    static std::pair<int, int> FitToArea(int width, int height, int areaWidth, int areaHeight);
    // Input's name for a key from SDL's name of it ("Left Shift" -> "left shift",
    // "Keypad 1" -> "[1]").
    static std::string KeyName(std::string_view sdlName);

private:
    std::unique_ptr<State> _state;
};

}  // namespace blush
