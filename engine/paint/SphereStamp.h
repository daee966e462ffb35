#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/paint/PaintBlendMode.h"
#include "engine/paint/PaintCommand.h"

namespace blush {

class MaskBlocks;
class Texture2D;

// What a stamp needs of a triangle's uv on a texture of a given size, whatever the sphere:
// its corners in texel space, the bounds its edges (kSeamMargin outward) set on each row, and
// the box of texels it may cover. Made by SphereStamp::SetUp; a surface keeps one per
// triangle.
struct TexelTriangle {
    struct Bound {
        float at0 = 0.0f;
        float perRow = 0.0f;
    };
    float u0 = 0.0f, v0 = 0.0f;
    float f1x = 0.0f, f1y = 0.0f, f2x = 0.0f, f2y = 0.0f;
    float inverseDet = 0.0f;
    // x - u0 >= at0 + (y - v0) perRow for each low bound, <= for each high one.
    Bound lows[3];
    Bound highs[3];
    std::uint8_t lowCount = 0;
    std::uint8_t highCount = 0;
    // False: the triangle covers no texel of the texture.
    bool covers = false;
    int rowFirst = 0, rowLast = -1;
    int xFirst = 0, xLast = -1;
};

// The texels xFirst..xLast of one row that a triangle's edges (kSeamMargin outward) allow.
struct TexelSpan {
    std::uint16_t row = 0;
    std::uint16_t first = 0;
    std::uint16_t last = 0;
};

// What a stamp needs of a triangle's place in the world, whatever the sphere: its corners, its
// plane, where the foot of a point falls in texel space, and the ellipse the texels of a disc
// on the plane fill. Made by SphereStamp::SetUp for the triangle's TexelTriangle; a surface
// keeps one per triangle while it stays in place.
struct WorldTriangle {
    std::array<Vector3, 3> corners;
    Vector3 normal;
    float inverseGram = 0.0f;
    // The foot of a point q relative to corner 0 is at (q.footX, q.footY) texels from it.
    Vector3 footX;
    Vector3 footY;
    float ellipseA = 0.0f, ellipseB = 0.0f, ellipseK = 0.0f, inverseA = 0.0f, spreadFactor = 0.0f;
    // False: flat or without texels, only its corners are known.
    bool usable = false;
};

// One sphere stamp into one texture, in two steps. First it is fed triangle by triangle: each
// triangle the sphere reaches marks, in a coverage of one bit per texel, the texels whose
// surface point (the texel centre's barycentric point of the triangle, in world space) lies
// inside the sphere, row by row between bounds solved exactly (single precision, relative to
// the sphere's centre), so the work follows the texels covered and not the texture's size.
// Texels up to kSeamMargin outside a triangle's uv edges count as that triangle's (their point
// extrapolated on its plane), so bilinear sampling at a uv seam finds paint on both sides.
// Then Finish blends every covered texel once, however many triangles cover it, a row's run at
// a time: each towards the colour by weight = opacity x the mask's alpha at the texel (no mask:
// opacity), made opaque; texels of weight 0 are left as they are.
class SphereStamp {
public:
    // Texels outside a triangle's uv edges that it still paints, in texels.
    static constexpr float kSeamMargin = 1.0f;

    // `touched` is scratch with one bit per texel of `target`, all clear (it is grown to fit and
    // left clear by Finish); `changed` receives every texel changed with its old value.
    // `maskBlocks`, when given, is up to date with the blend mode's mask, which has the target's
    // size; triangles that fall only on blocks without alpha are then not rasterised.
    SphereStamp(Texture2D& target, const Vector3& centre, float radius, const PaintBlendMode& mode,
                std::vector<std::uint64_t>& touched, PaintCommand& changed,
                const MaskBlocks* maskBlocks = nullptr);
    SphereStamp(const SphereStamp&) = delete;
    SphereStamp& operator=(const SphereStamp&) = delete;

    // Covers one triangle given by its world corners and their normalised uv; true when the
    // sphere reaches the triangle (touches or holds a part of it), whether or not a texel is
    // covered.
    bool Triangle(const std::array<Vector3, 3>& world, const std::array<Vector2, 3>& uv);
    // The same with the uv already set up for the target's size (SetUp), the mask's blocks
    // not consulted: the caller passes a triangle that does not cover (covers false) when it
    // knows it would paint nothing.
    bool Triangle(const std::array<Vector3, 3>& world, const TexelTriangle& triangle);
    // The same with the world part set up too (SetUp) and the triangle's spans (Spans).
    bool Triangle(const WorldTriangle& surface, const TexelTriangle& triangle, std::span<const TexelSpan> spans);
    // Appends the spans of a set-up triangle on a texture `width` texels wide, row by row.
    static void Spans(const TexelTriangle& triangle, int width, std::vector<TexelSpan>& spans);
    // Sets up a triangle's world corners for its texel set-up.
    static void SetUp(const std::array<Vector3, 3>& world, const TexelTriangle& texel, WorldTriangle& triangle);

    // Sets up a triangle's uv for a texture of width x height; false (covers false) when it
    // covers none of its texels.
    static bool SetUp(const std::array<Vector2, 3>& uv, int width, int height, TexelTriangle& triangle);

    // Triangles the sphere holds whole, a group at a time. A set-up triangle (usable in the
    // world) that is Holdable and lies, with the world points of its texel box's corners on its
    // plane (GrowByTexelBox), inside a box that the sphere Holds is covered by Triangle exactly
    // along its spans: its corners, and every texel it may cover, lie well inside the sphere
    // (within kHeldShare of the radius^2), so far that no rounding of Triangle's tests can
    // matter. CoverHeld then covers the spans of such triangles, merged, at once.
    static constexpr float kHeldShare = 0.95f;
    // Whether the triangle's texel box spans two rows and two columns at least (so that any
    // ellipse holding it is large against single precision in texel space).
    static bool Holdable(const TexelTriangle& triangle) {
        return triangle.covers && triangle.rowLast > triangle.rowFirst && triangle.xLast > triangle.xFirst;
    }
    // Grows min..max by the world points of the triangle's texel box corners on its plane.
    static void GrowByTexelBox(const std::array<Vector3, 3>& world, const TexelTriangle& triangle, Vector3& min,
                               Vector3& max);
    // Whether every point of the box min..max lies within kHeldShare of the radius^2 of the
    // centre.
    bool Holds(const Vector3& min, const Vector3& max) const;
    // Covers `runs` (row by row, in rising rows), as Triangle covers the spans of triangles the
    // sphere holds whole.
    void CoverHeld(std::span<const TexelSpan> runs);

    // The blocks of the mask this stamp paints through, when the caller gave them and they
    // apply; nullptr otherwise.
    const MaskBlocks* Blocks() const { return _maskBlocks; }
    int Width() const { return _width; }
    int Height() const { return _height; }

    // Blends every covered texel, records it in `changed` and clears the scratch bits (call
    // once, after the last triangle).
    void Finish();

    // Whether the sphere of this stamp reaches the triangle (closest point within the radius).
    static bool Reaches(const Vector3& centre, float radius, const std::array<Vector3, 3>& world);

private:
    // Marks texels xFirst..xLast of row y as covered.
    void Cover(int y, int xFirst, int xLast);
    // Blends the covered run xFirst..xLast of row y.
    void PaintRun(int y, int xFirst, int xLast);
    // Paints the stretches of weight above 0 among `count` texels from `first`; `weights` may
    // be read up to 8 bytes past `count` (their values do not matter).
    void PaintByWeights(std::size_t first, int count, const std::uint8_t* weights);
    // Blends texels first..first + count - 1 (all of weight above 0), recording them; stretches
    // of full weight among them are filled.
    void PaintWeighted(std::size_t first, std::size_t count, const std::uint8_t* weights);
    // Appends a run of changed texels, joined to the last one when they touch.
    void Record(std::size_t first, std::size_t count);

    Color32* _texels;
    int _width;
    int _height;
    Vector3 _centre;
    float _radius;
    std::vector<std::uint64_t>& _touched;
    PaintCommand& _changed;
    const MaskBlocks* _maskBlocks;
    // The box of the texels covered so far (empty while _yLast < _yFirst).
    int _xFirst = std::numeric_limits<int>::max();
    int _xLast = -1;
    int _yFirst = std::numeric_limits<int>::max();
    int _yLast = -1;
    std::uint8_t _red;
    std::uint8_t _green;
    std::uint8_t _blue;
    // The weight (0..255) of each mask alpha, opacity included (filled for a mask of another
    // size only).
    std::array<std::uint8_t, 256> _weightOfAlpha;
    const Texture* _mask = nullptr;
    // The mask has the target's size: its alpha is read texel for texel.
    const Color32* _maskTexels = nullptr;
    // The mask's alpha plane from its blocks, when they describe it.
    const std::uint8_t* _maskAlpha = nullptr;
    int _opacity255 = 255;
};

// Which blocks of kBlockSize x kBlockSize texels of a mask hold any alpha above 0, so that a
// stamp through the mask can pass over the triangles it would paint nothing on. Kept by the
// painted texture, rebuilt when the mask or its Version() changes.
class MaskBlocks {
public:
    // Counts the rebuilds, so that what is derived from the blocks knows when to follow.
    std::uint64_t Generation() const { return _generation; }
    static constexpr int kBlockShift = 3;
    static constexpr int kBlockSize = 1 << kBlockShift;

    // Brings the blocks up to date with `mask` (nullptr: none, nothing is known).
    void Update(const Texture* mask);
    // Whether `mask` is the texture the blocks describe, as it is now.
    bool Describes(const Texture* mask) const;
    // Whether any texel of the box xFirst..xLast, yFirst..yLast (clamped to the mask) may have
    // alpha above 0.
    bool AnyAlpha(int xFirst, int yFirst, int xLast, int yLast) const;
    // The mask's alpha, one byte per texel row by row, followed by kAlphaPadding zero bytes
    // (so that eight bytes can be read from any texel); nullptr without a mask.
    static constexpr int kAlphaPadding = 8;
    const std::uint8_t* Alpha() const { return _alpha.empty() ? nullptr : _alpha.data(); }

private:
    Ref<Texture> _mask;
    std::uint64_t _version = 0;
    int _width = 0;
    int _height = 0;
    int _columns = 0;
    int _rows = 0;
    std::vector<std::uint8_t> _any;
    std::vector<std::uint8_t> _alpha;
    std::uint64_t _generation = 0;
};

}  // namespace blush
