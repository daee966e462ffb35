#pragma once

namespace blush {

class RenderTexture;
class Texture;

// Drawing operations that work on textures directly, outside any camera.
class Graphics {
public:
    Graphics() = delete;

    // Scales `source` onto the whole of `destination`: each destination texel takes the source
    // sampled at its centre with the source's filter (bilinear by default) and wrap mode.
    // A missing texture is logged and nothing is drawn.
    static void Blit(const Texture* source, RenderTexture* destination);
};

}  // namespace blush
