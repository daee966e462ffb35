/*
 * Moves texels between PNG data, callers and the active render texture, all through the one CPU
 * texel list of the base class. Code access passes CheckReadable first, which refuses once Apply
 * has given up readability. Edits leave the version alone, so a run of writes needs one Apply at
 * the end to be uploaded. Decode is shared by file and memory loading; it finishes every check
 * before it touches the texture, then applies the result itself.
 */
#include "engine/render/Texture2D.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderTexture.h"

namespace blush {

namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Frees what the decoder allocated.
struct DecodedImage {
    // Owned by this object alone: a copy would free the same block twice. It stays null when
    // decoding fails.
    stbi_uc* texels = nullptr;
    ~DecodedImage() { stbi_image_free(texels); }
};

// Call this straight after the decoder call that failed, since a later one may replace the reason.
std::string FailureReason() {
    const char* reason = stbi_failure_reason();
    return reason ? std::string("corrupt PNG data (") + reason + ")"
                  : std::string("corrupt PNG data");
}

std::string Describe(const Texture2D& texture) {
    return texture.Name().empty() ? std::string("a texture")
                                  : "the texture \"" + texture.Name() + "\"";
}

}  // namespace

Texture2D::Texture2D(int width, int height) : Texture(width, height) {}

std::unique_ptr<Texture2D> Texture2D::Load(Engine& engine, std::string_view name) {
    const auto path = engine.AssetFiles().Resolve("textures", name, ".png");
    if (!path)
        return nullptr;
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        engine.Log().Error("Missing texture file " + path->string());
        return nullptr;
    }
    // Stream buffer iterators read raw bytes, so whitespace values inside the image are not
    // skipped.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    auto texture = std::make_unique<Texture2D>();
    // Named before decoding, so the object handed to the log with a decode error already carries
    // its name.
    texture->SetName(std::string(name));
    if (!texture->Decode(bytes, path->string()))
        return nullptr;
    return texture;
}

bool Texture2D::CheckReadable(const char* operation) const {
    if (_readable)
        return true;
    // The flag is mutable so that const readers can set it too. It is shared by all operations:
    // after a refused GetPixel, a refused SetPixel is silent. Decode clears it.
    if (!_reportedUnreadable) {
        _reportedUnreadable = true;
        Engine::Current().Log().Error(
            std::string(operation) + " on " + Describe(*this) + ", which is not readable", this);
    }
    return false;
}

Color Texture2D::GetPixel(int x, int y) const {
    if (!CheckReadable("GetPixel"))
        return Color::Clear;
    return _pixels[ClampedIndex(x, y)].ToColor();
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    if (!CheckReadable("GetPixel32"))
        return Color32{};
    return _pixels[ClampedIndex(x, y)];
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    SetPixel(x, y, color.ToColor32());
}

void Texture2D::SetPixel(int x, int y, Color32 color) {
    if (!CheckReadable("SetPixel"))
        return;
    _pixels[ClampedIndex(x, y)] = color;
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    if (!CheckReadable("GetPixelBilinear"))
        return Color::Clear;
    return SampleWith(u, v, FilterMode::Bilinear);
}

std::vector<Color32> Texture2D::GetPixels32() const {
    if (!CheckReadable("GetPixels32"))
        return {};
    return _pixels;
}

std::span<Color32> Texture2D::MutablePixels32() {
    if (!CheckReadable("MutablePixels32")) return {};
    // The span points into the texel list, so do not keep it across LoadImage, which may
    // reallocate that list.
    return {_pixels.data(), _pixels.size()};
}

void Texture2D::SetPixels32(std::span<const Color32> pixels) {
    if (!CheckReadable("SetPixels32"))
        return;
    if (pixels.size() != _pixels.size()) {
        Engine::Current().Log().Error("SetPixels32 on " + Describe(*this) + ": expected " +
                                          std::to_string(_pixels.size()) + " texels, got " +
                                          std::to_string(pixels.size()),
                                      this);
        return;
    }
    std::copy(pixels.begin(), pixels.end(), _pixels.begin());
}

void Texture2D::Apply(bool makeNoLongerReadable) {
    // Passing false does not restore access; only a successful Decode makes the texture readable
    // again.
    if (makeNoLongerReadable)
        _readable = false;
    MarkUploaded();
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes) {
    return Decode(bytes, "image data");
}

bool Texture2D::Decode(std::span<const std::uint8_t> bytes, const std::string& what) {
    Logger& log = Engine::Current().Log();
    // The length is tested first so that the comparison cannot read past a short or empty input.
    if (bytes.size() < sizeof(kPngSignature) ||
        std::memcmp(bytes.data(), kPngSignature, sizeof(kPngSignature)) != 0) {
        log.Error("Could not load " + what + ": not a PNG image", this);
        return false;
    }
    // The decoder takes an int length; larger inputs are no texture of ours anyway.
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        log.Error("Could not load " + what + ": the file is too large", this);
        return false;
    }
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    // This reads only the image's header, so an oversized picture is turned down before memory for
    // its texels is allocated.
    if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) {
        log.Error("Could not load " + what + ": " + FailureReason(), this);
        return false;
    }
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize) {
        log.Error("Could not load " + what + ": " + std::to_string(width) + "x" +
                      std::to_string(height) + " is larger than " + std::to_string(kMaxSize) +
                      " texels a side",
                  this);
        return false;
    }
    DecodedImage image;
    // The final 4 asks for RGBA whatever the file holds, which is why the row size below uses 4
    // and not the reported channel count.
    image.texels = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4);
    if (!image.texels) {
        log.Error("Could not load " + what + ": " + FailureReason(), this);
        return false;
    }
    // Nothing after this point fails. Keep new checks above it, or a failed load would no longer
    // leave the old size and texels in place.
    Reinitialize(width, height);
    // Image files store the top row first; texture rows go from the bottom up.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    for (int row = 0; row < height; ++row) {
        // In an image of height 3, texture row 0 takes image row 2 and row 2 takes image row 0.
        const stbi_uc* source =
            image.texels + static_cast<std::size_t>(height - 1 - row) * rowBytes;
        Color32* target =
            _pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x) {
            target[x] =
                Color32{source[4 * x], source[4 * x + 1], source[4 * x + 2], source[4 * x + 3]};
        }
    }
    // Fresh texels make a locked texture readable again, and a later refusal is logged anew.
    _readable = true;
    _reportedUnreadable = false;
    Apply();
    return true;
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
    if (!CheckReadable("EncodeToPNG"))
        return {};
    const std::size_t rowBytes = static_cast<std::size_t>(Width()) * 4;
    std::vector<std::uint8_t> topDown(rowBytes * static_cast<std::size_t>(Height()));
    for (int row = 0; row < Height(); ++row) {
        const Color32* source =
            _pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(Width());
        // The reverse of the flip in Decode, so encoding and then loading keeps the picture
        // upright.
        std::uint8_t* target =
            topDown.data() + static_cast<std::size_t>(Height() - 1 - row) * rowBytes;
        for (int x = 0; x < Width(); ++x) {
            target[4 * x] = source[x].r;
            target[4 * x + 1] = source[x].g;
            target[4 * x + 2] = source[x].b;
            target[4 * x + 3] = source[x].a;
        }
    }
    std::vector<std::uint8_t> png;
    // The encoder takes a plain function pointer, so the lambda captures nothing and receives the
    // output vector through context. Appending also works if the data arrives in several pieces.
    const auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &png, Width(), Height(), 4, topDown.data(),
                                static_cast<int>(rowBytes))) {
        Engine::Current().Log().Error("Could not encode " + Describe(*this) + " as PNG", this);
        return {};
    }
    return png;
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY) {
    RenderTexture* active = RenderTexture::Active();
    if (!active) {
        Engine::Current().Log().Error(
            "ReadPixels into " + Describe(*this) + ": no render texture is active", this);
        return;
    }
    if (!CheckReadable("ReadPixels"))
        return;
    if (!std::isfinite(source.x) || !std::isfinite(source.y) || !std::isfinite(source.width) ||
        !std::isfinite(source.height)) {
        Engine::Current().Log().Error(
            "ReadPixels into " + Describe(*this) + ": the source rect is not finite", this);
        return;
    }
    const auto toInt = [](float value) {
        // Bounded before the cast, because converting a float that does not fit an int is
        // undefined.
        return static_cast<int>(std::clamp(std::round(value), -1e8f, 1e8f));
    };
    // The source rect moved onto this texture, clipped to both. Far-off corners copy nothing
    // either way; bounding them keeps the sums inside int.
    const int offsetX = std::clamp(destX, -100'000'000, 100'000'000) - toInt(source.XMin());
    const int offsetY = std::clamp(destY, -100'000'000, 100'000'000) - toInt(source.YMin());
    // -offsetX is the source column that lands in column 0 here. With source x 10 and destX -2 the
    // offset is -12, so copying starts at column 12 and the first two are skipped.
    const int fromX0 = std::max({toInt(source.XMin()), 0, -offsetX});
    const int fromY0 = std::max({toInt(source.YMin()), 0, -offsetY});
    // The end is exclusive. For source x 10, width 100, destX 3, an active width of 256 and a
    // width of 64 here, it is min(110, 256, 71) = 71: columns 10 to 70 fill 3 to 63.
    const int fromX1 =
        std::min({toInt(source.XMin()) + toInt(source.width), active->Width(), Width() - offsetX});
    const int fromY1 = std::min(
        {toInt(source.YMin()) + toInt(source.height), active->Height(), Height() - offsetY});
    const std::vector<Color32>& from = active->PixelData();
    // A negative row length would give std::copy a backwards range. Rows need no such test, as the
    // loop below does not run when the vertical range is empty.
    if (fromX1 <= fromX0) return;
    const auto rowLength = static_cast<std::ptrdiff_t>(fromX1 - fromX0);
    for (int y = fromY0; y < fromY1; ++y) {
        const auto begin = from.begin() + static_cast<std::ptrdiff_t>(y) * active->Width() + fromX0;
        std::copy(begin, begin + rowLength,
                  _pixels.begin() + static_cast<std::ptrdiff_t>(y + offsetY) * Width() + (fromX0 + offsetX));
    }
}

}  // namespace blush
