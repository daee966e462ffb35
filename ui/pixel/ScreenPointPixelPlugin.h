#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/render/NativePluginEvents.h"

namespace blush {

class NativeLibrary;

// The functions of the native plug-in "ScreenPointPixel-lib", as its exports are typed.
struct ScreenPointPixelFunctions {
    void (*initScreenPointPixel)(void* buffer, int x, int y, int width, int height) = nullptr;
    void (*updateScreenPointPixelBufferPointer)(void* buffer) = nullptr;
    void (*updateScreenPointPixelCoordinate)(int x, int y) = nullptr;
    void (*updateScreenPointPixelSize)(int width, int height) = nullptr;
    RenderEventCallback (*GetRenderEventScreenPointPixelFunc)() = nullptr;
};

// How the game calls the plug-in, one per engine: by default the library of that name beside
// the executable, each function resolved on its first call and reused (see NativeLibrary); a
// missing library or function is logged once and its calls do nothing (the render callback is
// then none). A test puts an in-process table of functions, or another folder, in its place.
class ScreenPointPixelPlugin {
public:
    static constexpr const char* kLibraryName = "ScreenPointPixel-lib";

    ScreenPointPixelPlugin();
    ~ScreenPointPixelPlugin();
    ScreenPointPixelPlugin(const ScreenPointPixelPlugin&) = delete;
    ScreenPointPixelPlugin& operator=(const ScreenPointPixelPlugin&) = delete;

    // The current engine's plug-in.
    static ScreenPointPixelPlugin& Current();

    // From now on calls go to `functions` (a null entry does nothing).
    void UseFunctions(const ScreenPointPixelFunctions& functions);
    // From now on calls go to the library in `folder` (an absolute folder), opened on first use.
    void UseLibraryIn(const std::filesystem::path& folder);

    void InitScreenPointPixel(void* buffer, int x, int y, int width, int height);
    void UpdateScreenPointPixelBufferPointer(void* buffer);
    void UpdateScreenPointPixelCoordinate(int x, int y);
    void UpdateScreenPointPixelSize(int width, int height);
    // None when the plug-in has no such function.
    RenderEventCallback GetRenderEventScreenPointPixelFunc();

private:
    template <class Fn>
    Fn* Resolve(Fn* ScreenPointPixelFunctions::*entry, const char* symbol);

    std::optional<ScreenPointPixelFunctions> _functions;
    std::optional<std::filesystem::path> _folder;
    std::unique_ptr<NativeLibrary> _library;
};

}  // namespace blush
