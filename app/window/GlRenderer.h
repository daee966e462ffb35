#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/window/RenderStats.h"

namespace blush {

class Engine;
class Logger;
class TextureCache;

// Where a frame is drawn: a framebuffer (0: the window's own) of width x height pixels.
struct RenderTarget {
    std::uint32_t framebuffer = 0;
    int width = 1;
    int height = 1;
};

// Draws the engine's scene with OpenGL 3.3 core: every enabled camera on an active object,
// those with a target render texture first, each group by depth, with its viewport and clear;
// then the screen-space overlay canvases and the immediate-mode GUI record over the target.
// Render textures stay on the GPU: their cameras draw into them and raw images and materials
// sample them there (see TextureCache).
//
// Needs a current GL 3.3 context from Init to Shutdown; without a successful Init, Render
// does nothing.
class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Builds the programs and fallback textures; false, with the reason in `error`, when a
    // program does not build.
    bool Init(Logger& log, std::string& error);
    void Shutdown();
    bool Ready() const { return _ready; }

    // Draws one frame of the engine's scene into the target.
    void Render(Engine& engine, const RenderTarget& target);
    // Runs the native plug-in render events issued since the last frame (NativePluginEvents)
    // with `target` bound for reading and the viewport covering it; call once the frame has been
    // drawn into it (resolved, when multisampled) and before it is presented.
    void RunPluginEvents(Engine& engine, const RenderTarget& target);
    // What the last Render did.
    const RenderStats& Stats() const { return _stats; }

    TextureCache& Textures();

private:
    struct Parts;
    std::unique_ptr<Parts> _parts;
    RenderStats _stats;
    bool _ready = false;
};

}  // namespace blush
