#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/paint/PaintBlendMode.h"
#include "engine/paint/PaintCommand.h"

namespace blush {
class Texture;
class Texture2D;
}  // namespace blush

namespace blush::test {

// A straightforward sphere stamp kept as the reference the engine's SphereStamp is compared
// with: every triangle set up in double precision and its texels blended row by row as it is
// fed. One sphere stamp into one texture, fed triangle by triangle. For each triangle it rasterises,
// in texture space, only the texels whose surface point (the texel centre's barycentric point of
// the triangle, in world space) lies inside the sphere, row by row between bounds solved
// exactly, so the work follows the texels covered and not the texture's size. Each such texel
// is blended towards the colour by weight = opacity x the mask's alpha at the texel (no mask:
// opacity) and made opaque; texels of weight 0 are left as they are. A texel is changed at most
// once per stamp, however many triangles cover it; texels up to kSeamMargin outside a
// triangle's uv edges count as that triangle's (their point extrapolated on its plane), so
// bilinear sampling at a uv seam finds paint on both sides.
class SphereStampReference {
public:
    // Texels outside a triangle's uv edges that it still paints, in texels.
    static constexpr double kSeamMargin = 1.0;

    // `touched` is scratch with one bit per texel of `target`, all clear (it is grown to fit and
    // left clear by Finish); `changed` receives every texel changed with its old value.
    SphereStampReference(Texture2D& target, const Vector3& centre, float radius, const PaintBlendMode& mode,
                std::vector<std::uint64_t>& touched, PaintCommand& changed);
    SphereStampReference(const SphereStampReference&) = delete;
    SphereStampReference& operator=(const SphereStampReference&) = delete;

    // Paints one triangle given by its world corners and their normalised uv; true when the
    // sphere reaches the triangle (touches or holds a part of it), whether or not a texel
    // changed.
    bool Triangle(const std::array<Vector3, 3>& world, const std::array<Vector2, 3>& uv);

    // Clears the scratch bits of the texels this stamp changed (call once, after the last
    // triangle).
    void Finish();

    // Whether the sphere of this stamp reaches the triangle (closest point within the radius).
    static bool Reaches(const Vector3& centre, float radius, const std::array<Vector3, 3>& world);

private:
    // Paints texels xFirst..xLast of row y.
    void Row(int y, int xFirst, int xLast);
    // The loop of Row, with the weight (0..255) of texel x of the row given by weightOf(x),
    // the same for every texel when kUniform.
    template <bool kUniform, class WeightOf>
    void Span(std::size_t rowStart, int xFirst, int xLast, WeightOf weightOf);

    Color32* _texels;
    int _width;
    int _height;
    Vector3 _centre;
    float _radius;
    std::vector<std::uint64_t>& _touched;
    PaintCommand& _changed;
    // Changes collected in the loop, then appended to _changed.
    static constexpr std::size_t kBatchSize = 512;
    std::array<Color32, kBatchSize> _batch;
    // The box of the texels changed so far (empty while _yLast < _yFirst).
    int _xFirst = std::numeric_limits<int>::max();
    int _xLast = -1;
    int _yFirst = std::numeric_limits<int>::max();
    int _yLast = -1;
    int _red;
    int _green;
    int _blue;
    // The weight (0..255) of each mask alpha, opacity included.
    std::array<std::uint8_t, 256> _weightOfAlpha{};
    const Texture* _mask = nullptr;
    // The mask has the target's size: its alpha is read texel for texel.
    const Color32* _maskTexels = nullptr;
    int _opacity255 = 255;
};

}  // namespace blush::test
