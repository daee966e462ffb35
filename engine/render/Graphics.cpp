/*
 * Resamples one texture into another on the CPU, texel by texel. Blit checks its two textures,
 * takes a straight copy when the sizes match, and otherwise runs the sampling loop over the
 * destination. Both successful paths end in Drawn(), while a null texture makes it return before
 * either one is touched.
 */
#include "engine/render/Graphics.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderTexture.h"

namespace blush {

void Graphics::Blit(const Texture* source, RenderTexture* destination) {
    if (!source || !destination) {
        Engine::Current().Log().Error(std::string("Blit: no ") +
                                      (source ? "destination" : "source") + " texture");
        return;
    }
    const int width = destination->Width(), height = destination->Height();
    std::vector<Color32>& target = destination->MutablePixels();
    if (source->Width() == width && source->Height() == height) {
        // Every sample lands on a texel centre, where any filter gives that texel: a copy.
        if (source != destination) target = source->PixelData();
        destination->Drawn();
        return;
    }
    // A blit onto itself must read the texels before they are overwritten.
    const Texture* from = source;
    RenderTexture copy(1, 1);
    if (source == destination) {
        copy.Reinitialize(width, height);
        copy.MutablePixels() = target;
        copy.SetWrapMode(source->WrapMode());
        copy.SetFilter(source->Filter());
        from = &copy;
    }
    for (int y = 0; y < height; ++y) {
        // Half a texel is added to reach the centre: with a height of 4, rows 0 to 3 sample at v =
        // 0.125, 0.375, 0.625 and 0.875.
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
        for (int x = 0; x < width; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
            target[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)] = from->Sample(u, v).ToColor32();
        }
    }
    destination->Drawn();
}

}  // namespace blush
