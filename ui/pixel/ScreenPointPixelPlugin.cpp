#include "ui/pixel/ScreenPointPixelPlugin.h"

#include "engine/core/Engine.h"
#include "engine/platform/NativeLibrary.h"

namespace blush {

ScreenPointPixelPlugin::ScreenPointPixelPlugin() = default;
ScreenPointPixelPlugin::~ScreenPointPixelPlugin() = default;

ScreenPointPixelPlugin& ScreenPointPixelPlugin::Current() {
    return Engine::Current().Statics<ScreenPointPixelPlugin>();
}

void ScreenPointPixelPlugin::UseFunctions(const ScreenPointPixelFunctions& functions) {
    _functions = functions;
    _library.reset();
}

void ScreenPointPixelPlugin::UseLibraryIn(const std::filesystem::path& folder) {
    _functions.reset();
    _folder = folder;
    _library.reset();
}

template <class Fn>
Fn* ScreenPointPixelPlugin::Resolve(Fn* ScreenPointPixelFunctions::*entry, const char* symbol) {
    if (_functions) return (*_functions).*entry;
    if (!_library) {
        _library = std::make_unique<NativeLibrary>(Engine::Current().Log(), kLibraryName,
                                                   _folder.value_or(NativeLibrary::ExecutableFolder()));
    }
    return _library->Function<Fn>(symbol);
}

void ScreenPointPixelPlugin::InitScreenPointPixel(void* buffer, int x, int y, int width, int height) {
    if (auto* function = Resolve(&ScreenPointPixelFunctions::initScreenPointPixel, "initScreenPointPixel"))
        function(buffer, x, y, width, height);
}

void ScreenPointPixelPlugin::UpdateScreenPointPixelBufferPointer(void* buffer) {
    if (auto* function = Resolve(&ScreenPointPixelFunctions::updateScreenPointPixelBufferPointer,
                                 "updateScreenPointPixelBufferPointer"))
        function(buffer);
}

void ScreenPointPixelPlugin::UpdateScreenPointPixelCoordinate(int x, int y) {
    if (auto* function =
            Resolve(&ScreenPointPixelFunctions::updateScreenPointPixelCoordinate, "updateScreenPointPixelCoordinate"))
        function(x, y);
}

void ScreenPointPixelPlugin::UpdateScreenPointPixelSize(int width, int height) {
    if (auto* function = Resolve(&ScreenPointPixelFunctions::updateScreenPointPixelSize, "updateScreenPointPixelSize"))
        function(width, height);
}

RenderEventCallback ScreenPointPixelPlugin::GetRenderEventScreenPointPixelFunc() {
    auto* function =
        Resolve(&ScreenPointPixelFunctions::GetRenderEventScreenPointPixelFunc, "GetRenderEventScreenPointPixelFunc");
    return function ? function() : nullptr;
}

}  // namespace blush
