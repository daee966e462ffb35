#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture.h"

namespace blush {

class Engine;

// An image that code reads and writes texel by texel. Writes change the CPU copy only; Apply()
// asks the window to upload it. A texture that is not readable keeps its texels for drawing,
// but refuses reads and writes from code (with one error line per texture), as on devices
// where such textures live on the GPU alone.
class Texture2D final : public Texture {
public:
    // Sizes outside 1..kMaxSize are logged and clamped; the texels start transparent black.
    explicit Texture2D(int width = 1, int height = 1);

    // "textures/<name>.png" of the engine's assets folder; nullptr, with an error line naming
    // the file, when it is missing or not a PNG image.
    static std::unique_ptr<Texture2D> Load(Engine& engine, std::string_view name);

    bool IsReadable() const { return _readable; }

    // Texel (x, y), x and y clamped to the texture.
    Color GetPixel(int x, int y) const;
    Color32 GetPixel32(int x, int y) const;
    // Writes texel (x, y), x and y clamped to the texture; colour channels are clamped to 0..1.
    void SetPixel(int x, int y, const Color& color);
    void SetPixel(int x, int y, Color32 color);
    // Bilinear sample at normalised coordinates with the texture's wrap mode (see Sample),
    // whatever the filter mode.
    Color GetPixelBilinear(float u, float v) const;
    // Every texel, rows from the bottom.
    std::vector<Color32> GetPixels32() const;
    // Replaces every texel; a list that is not Width() * Height() long is refused with an error.
    void SetPixels32(std::span<const Color32> pixels);
    // The texels themselves, rows from the bottom, for code that writes many in place (painting);
    // empty, with an error line, when the texture is not readable. Call Apply() afterwards.
    std::span<Color32> MutablePixels32();

    // Asks for an upload of the current texels (bumps Version()); with makeNoLongerReadable
    // code can no longer read or write them.
    void Apply(bool makeNoLongerReadable = false);

    // Decodes a PNG image into this texture (its size becomes the image's) and applies it.
    // False, with an error line and the texture unchanged, when the bytes are not a PNG image.
    bool LoadImage(std::span<const std::uint8_t> bytes);
    // The texels as a PNG file; empty, with an error line, when the texture is not readable.
    std::vector<std::uint8_t> EncodeToPNG() const;

    // Copies the texels of `source` (pixels of the active render texture, origin bottom left)
    // to this texture with the source's bottom-left corner at (destX, destY). The parts outside
    // either texture are skipped; without an active render texture it logs an error. Call
    // Apply() to upload the result.
    void ReadPixels(const Rect& source, int destX, int destY);

private:
    bool Decode(std::span<const std::uint8_t> bytes, const std::string& what);
    // Whether code may touch the texels; logs the first refusal.
    bool CheckReadable(const char* operation) const;

    bool _readable = true;
    mutable bool _reportedUnreadable = false;
};

}  // namespace blush
