#pragma once

#include <memory>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/render/Texture.h"

namespace blush {

class Engine;

// A texture that cameras and blits draw into. Its texels are kept on the CPU here, so code
// can copy them back (Texture2D::ReadPixels) and tests can check them.
class RenderTexture final : public Texture {
public:
    // Sizes outside 1..kMaxSize are logged and clamped; the texels start transparent black.
    RenderTexture(int width, int height);
    ~RenderTexture() override;

    // The render texture that reads and draws target, per engine; nullptr: the screen.
    static RenderTexture* Active();
    static void SetActive(RenderTexture* texture);

    // The render texture "rendertextures/<name>.json" ({"width": 512, "height": 512}, each side
    // 1 to kMaxSize, 256 when absent); none, with an error line, when the file is missing or bad.
    static std::unique_ptr<RenderTexture> Load(Engine& engine, std::string_view name);

    // Fills every texel with one colour.
    void Clear(const Color& color);

private:
    friend class Graphics;
    std::vector<Color32>& MutablePixels() { return _pixels; }
    void Drawn() { MarkUploaded(); }
};

}  // namespace blush
