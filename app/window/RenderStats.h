#pragma once

namespace blush {

// What the renderer did in one frame: draw calls and the uploads it needed. A frame in which
// nothing changed uploads nothing.
struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    // Engine textures (new, or whose Version() changed) copied to the GPU.
    int textureUploads = 0;
    // Meshes (new, or whose Version() changed) and baked skinned meshes copied to the GPU.
    int meshUploads = 0;
    // Skinned meshes baked because their shape, bones or pose changed.
    int skinnedBakes = 0;
    // Glyphs rasterised into the glyph atlas.
    int glyphsRasterised = 0;
    // Seconds the renderer's own work took on the CPU (issuing the frame, not waiting for it).
    double cpuSeconds = 0.0;
};

}  // namespace blush
