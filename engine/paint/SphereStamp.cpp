#include "engine/paint/SphereStamp.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/render/Texture2D.h"

namespace blush {

namespace {

float Dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The squared distance from the origin to the nearest point of triangle abc.
float SquaredDistanceToTriangle(const Vector3& a, const Vector3& b, const Vector3& c) {
    const Vector3 ab = b - a, ac = c - a, ap = -a;
    const auto squared = [](const Vector3& v) { return Dot(v, v); };
    const float d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f)
        return squared(a);
    const Vector3 bp = -b;
    const float d3 = Dot(ab, bp), d4 = Dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3)
        return squared(b);
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f)
        return squared(a + ab * (d1 / (d1 - d3)));
    const Vector3 cp = -c;
    const float d5 = Dot(ab, cp), d6 = Dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6)
        return squared(c);
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f)
        return squared(a + ac * (d2 / (d2 - d6)));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && d4 - d3 >= 0.0f && d5 - d6 >= 0.0f)
        return squared(b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6))));
    const float denominator = 1.0f / (va + vb + vc);
    return squared(a + ab * (vb * denominator) + ac * (vc * denominator));
}

// Whether the sphere of radius^2 `r2` around the origin reaches triangle abc: a corner inside
// answers at once, which is most triangles of a fine mesh.
bool ReachesFromOrigin(const Vector3& a, const Vector3& b, const Vector3& c, float r2) {
    if (Dot(a, a) <= r2 || Dot(b, b) <= r2 || Dot(c, c) <= r2)
        return true;
    return SquaredDistanceToTriangle(a, b, c) <= r2;
}

// round(value / 255) for value in 0..255 * 255, exact in 16 bits.
inline std::uint16_t DivideBy255(std::uint16_t value) {
    value = static_cast<std::uint16_t>(value + 128u);
    return static_cast<std::uint16_t>((value + (value >> 8)) >> 8);
}

// Blends `count` texels in place towards (red, green, blue) by their weights and makes them
// opaque: four texels at a time in 16-bit lanes where SSE2 is there, the rest one by one, with
// the same rounding.
void BlendTowards(Color32* texels, const std::uint8_t* weights, std::size_t count, std::uint8_t red,
                  std::uint8_t green, std::uint8_t blue) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i colour = _mm_setr_epi16(red, green, blue, 0, red, green, blue, 0);
    const __m128i full = _mm_set1_epi16(255), half = _mm_set1_epi16(128);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const auto blend = [&](__m128i channels, __m128i weight) {
        const __m128i keep = _mm_sub_epi16(full, weight);
        __m128i value = _mm_add_epi16(_mm_mullo_epi16(channels, keep), _mm_mullo_epi16(colour, weight));
        value = _mm_add_epi16(value, half);
        return _mm_srli_epi16(_mm_add_epi16(value, _mm_srli_epi16(value, 8)), 8);
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + i));
        std::uint32_t packed;
        std::memcpy(&packed, weights + i, sizeof packed);
        // Each texel's weight in the four lanes of its channels.
        __m128i weight = _mm_cvtsi32_si128(static_cast<int>(packed));
        weight = _mm_unpacklo_epi8(weight, weight);
        weight = _mm_unpacklo_epi16(weight, weight);
        const __m128i low = blend(_mm_unpacklo_epi8(four, zero), _mm_unpacklo_epi8(weight, zero));
        const __m128i high = blend(_mm_unpackhi_epi8(four, zero), _mm_unpackhi_epi8(weight, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(texels + i), _mm_or_si128(_mm_packus_epi16(low, high), opaque));
    }
#endif
    for (; i < count; ++i) {
        const std::uint16_t weight = weights[i], keep = static_cast<std::uint16_t>(255u - weight);
        Color32& texel = texels[i];
        texel.r = static_cast<std::uint8_t>(DivideBy255(static_cast<std::uint16_t>(texel.r * keep + red * weight)));
        texel.g = static_cast<std::uint8_t>(DivideBy255(static_cast<std::uint16_t>(texel.g * keep + green * weight)));
        texel.b = static_cast<std::uint8_t>(DivideBy255(static_cast<std::uint16_t>(texel.b * keep + blue * weight)));
        texel.a = 255;
    }
}

// Sets `count` texels to the opaque colour (red, green, blue), four at a time where SSE2 is
// there (filling texel by texel stores byte by byte).
void Fill(Color32* texels, std::size_t count, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    const Color32 colour{red, green, blue, 255};
    std::uint32_t packed;
    std::memcpy(&packed, &colour, sizeof packed);
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i four = _mm_set1_epi32(static_cast<int>(packed));
    for (; i + 4 <= count; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(texels + i), four);
#endif
    for (; i < count; ++i)
        texels[i] = colour;
}

// The same with one weight for every texel.
void BlendTowards(Color32* texels, std::uint16_t weight, std::size_t count, std::uint8_t red,
                  std::uint8_t green, std::uint8_t blue) {
    const std::uint16_t keep = static_cast<std::uint16_t>(255u - weight);
    const std::uint16_t addRed = static_cast<std::uint16_t>(red * weight),
                        addGreen = static_cast<std::uint16_t>(green * weight),
                        addBlue = static_cast<std::uint16_t>(blue * weight);
    for (std::size_t i = 0; i < count; ++i) {
        Color32& texel = texels[i];
        texel.r = static_cast<std::uint8_t>(DivideBy255(static_cast<std::uint16_t>(texel.r * keep + addRed)));
        texel.g = static_cast<std::uint8_t>(DivideBy255(static_cast<std::uint16_t>(texel.g * keep + addGreen)));
        texel.b = static_cast<std::uint8_t>(DivideBy255(static_cast<std::uint16_t>(texel.b * keep + addBlue)));
        texel.a = 255;
    }
}

std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// ceil(value) for a value at or above 0 (a little below rounds to 0).
int CeilOfNonNegative(float value) {
    value = std::max(value, 0.0f);
    const int truncated = static_cast<int>(value);
    return truncated + (static_cast<float>(truncated) < value ? 1 : 0);
}

// The first index in [from, end) whose bit is set (or, with kClear, clear); end when none.
template <bool kClear>
std::size_t NextBit(const std::uint64_t* bits, std::size_t from, std::size_t end) {
    while (from < end) {
        const std::size_t word = from >> 6;
        std::uint64_t value = kClear ? ~bits[word] : bits[word];
        value &= ~std::uint64_t{0} << (from & 63);
        if (value != 0)
            return std::min(end, (word << 6) + static_cast<std::size_t>(std::countr_zero(value)));
        from = (word + 1) << 6;
    }
    return end;
}

// The painted texture's own texel storage, written in place because a call per texel would cost
// more than the blend; the caller has checked readability and applies once per stamp.
Color32* WritableTexels(Texture2D& target) {
    return target.MutablePixels32().data();
}

}  // namespace

SphereStamp::SphereStamp(Texture2D& target, const Vector3& centre, float radius,
                         const PaintBlendMode& mode, std::vector<std::uint64_t>& touched,
                         PaintCommand& changed, const MaskBlocks* maskBlocks)
    : _texels(WritableTexels(target)),
      _width(target.Width()),
      _height(target.Height()),
      _centre(centre),
      _radius(radius),
      _touched(touched),
      _changed(changed),
      _maskBlocks(maskBlocks),
      _red(ToByte(mode.color.r)),
      _green(ToByte(mode.color.g)),
      _blue(ToByte(mode.color.b)) {
    const std::size_t words =
        (static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) + 63) / 64;
    if (_touched.size() < words)
        _touched.resize(words, 0);
    const float opacity = std::isfinite(mode.opacity) ? std::clamp(mode.opacity, 0.0f, 1.0f) : 0.0f;
    _opacity255 = ToByte(opacity);
    _mask = mode.texture.Get();
    if (_mask && _mask->Width() == _width && _mask->Height() == _height)
        _maskTexels = _mask->PixelData().data();
    // Only a mask of another size is weighed through the table (see PaintRun).
    if (_mask && !_maskTexels) {
        for (int alpha = 0; alpha < 256; ++alpha)
            _weightOfAlpha[static_cast<std::size_t>(alpha)] =
                static_cast<std::uint8_t>((alpha * _opacity255 + 127) / 255);
    }
    if (!_maskTexels || (_maskBlocks && !_maskBlocks->Describes(_mask)))
        _maskBlocks = nullptr;
    if (_maskBlocks)
        _maskAlpha = _maskBlocks->Alpha();
}

bool SphereStamp::Reaches(const Vector3& centre, float radius, const std::array<Vector3, 3>& world) {
    return ReachesFromOrigin(world[0] - centre, world[1] - centre, world[2] - centre, radius * radius);
}

bool SphereStamp::SetUp(const std::array<Vector2, 3>& uv, int width, int height, TexelTriangle& triangle) {
    triangle = TexelTriangle{};
    // The uv corners in texel space, where texel (x, y) has its centre at (x, y); corner 0 at
    // (u0, v0), the others at offsets f1 and f2 from it.
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float u0 = uv[0].x * w - 0.5f, v0 = uv[0].y * h - 0.5f;
    const float f1x = (uv[1].x - uv[0].x) * w, f1y = (uv[1].y - uv[0].y) * h;
    const float f2x = (uv[2].x - uv[0].x) * w, f2y = (uv[2].y - uv[0].y) * h;
    const float det = f1x * f2y - f1y * f2x;
    if (!(std::fabs(det) > 1e-12f) || !std::isfinite(det) || !std::isfinite(u0) || !std::isfinite(v0))
        return false;
    const float vMin = v0 + std::min({0.0f, f1y, f2y}) - kSeamMargin;
    const float vMax = v0 + std::max({0.0f, f1y, f2y}) + kSeamMargin;
    const float uvRowFirst = std::max(std::ceil(vMin), 0.0f);
    const float uvRowLast = std::min(std::floor(vMax), h - 1.0f);
    if (!(uvRowFirst <= uvRowLast))
        return false;

    // Each edge, kSeamMargin texels outward, bounds x on one side in every row: x >= (or <=)
    // at0 + Y perRow with Y the row relative to corner 0; an edge along the rows bounds the rows
    // instead.
    float yLow = uvRowFirst - v0, yHigh = uvRowLast - v0;
    const float orientation = det > 0.0f ? 1.0f : -1.0f;
    const auto addEdge = [&](float fromX, float fromY, float toX, float toY) {
        // Inside: orientation * cross(to - from, p - from) / |to - from| >= -margin.
        const float dx = toX - fromX, dy = toY - fromY;
        const float length = std::sqrt(dx * dx + dy * dy);
        if (!(length > 0.0f))
            return;
        const float slope = -orientation * dy / length;                         // per texel along x
        const float perRow = orientation * dx / length;                         // per row
        const float value0 = orientation * (dy * fromX - dx * fromY) / length;  // at corner 0
        const float limit = -kSeamMargin - value0;
        if (slope > 0.0f) {
            triangle.lows[triangle.lowCount++] = {limit / slope, -perRow / slope};
        } else if (slope < 0.0f) {
            triangle.highs[triangle.highCount++] = {limit / slope, -perRow / slope};
        } else if (perRow > 0.0f) {
            yLow = std::max(yLow, limit / perRow);
        } else if (perRow < 0.0f) {
            yHigh = std::min(yHigh, limit / perRow);
        } else if (0.0f < limit) {
            yHigh = yLow - 1.0f;
        }
    };
    addEdge(0.0f, 0.0f, f1x, f1y);
    addEdge(f1x, f1y, f2x, f2y);
    addEdge(f2x, f2y, 0.0f, 0.0f);
    const float rowFirst = std::max(uvRowFirst, std::ceil(yLow + v0));
    const float rowLast = std::min(uvRowLast, std::floor(yHigh + v0));
    if (!(rowFirst <= rowLast))
        return false;
    // Each bound is linear in the row, so over the rows it is weakest at an end: the texels the
    // edges allow lie in this box.
    const float yFirst = rowFirst - v0, yLast = rowLast - v0;
    float low = -u0, high = w - 1.0f - u0;
    for (int i = 0; i < triangle.lowCount; ++i) {
        const TexelTriangle::Bound& bound = triangle.lows[i];
        low = std::max(low, std::min(bound.at0 + yFirst * bound.perRow, bound.at0 + yLast * bound.perRow));
    }
    for (int i = 0; i < triangle.highCount; ++i) {
        const TexelTriangle::Bound& bound = triangle.highs[i];
        high = std::min(high, std::max(bound.at0 + yFirst * bound.perRow, bound.at0 + yLast * bound.perRow));
    }
    if (!(low <= high))
        return false;
    triangle.u0 = u0;
    triangle.v0 = v0;
    triangle.f1x = f1x;
    triangle.f1y = f1y;
    triangle.f2x = f2x;
    triangle.f2y = f2y;
    triangle.inverseDet = 1.0f / det;
    triangle.rowFirst = static_cast<int>(rowFirst);
    triangle.rowLast = static_cast<int>(rowLast);
    triangle.xFirst = static_cast<int>(std::floor(low + u0));
    triangle.xLast = std::min(static_cast<int>(std::ceil(high + u0)), width - 1);
    triangle.covers = true;
    return true;
}

bool SphereStamp::Triangle(const std::array<Vector3, 3>& world, const std::array<Vector2, 3>& uv) {
    TexelTriangle triangle;
    SetUp(uv, _width, _height, triangle);
    if (triangle.covers && _maskBlocks &&
        !_maskBlocks->AnyAlpha(triangle.xFirst, triangle.rowFirst, triangle.xLast, triangle.rowLast))
        triangle.covers = false;
    return Triangle(world, triangle);
}

void SphereStamp::SetUp(const std::array<Vector3, 3>& world, const TexelTriangle& texel, WorldTriangle& triangle) {
    triangle = WorldTriangle{};
    triangle.corners = world;
    const Vector3 e1 = world[1] - world[0], e2 = world[2] - world[0];
    const Vector3 normal = Vector3::Cross(e1, e2);
    const float gram = Dot(normal, normal);  // |e1|^2 |e2|^2 - (e1.e2)^2
    if (!texel.covers || !(gram > 0.0f) || !std::isfinite(gram))
        return;
    const float inverseGram = 1.0f / gram;
    // The foot of a point q (relative to corner 0) on the plane has barycentric weights
    // s = q.(g22 e1 - g12 e2) / gram and t = q.(g11 e2 - g12 e1) / gram (of corners 1 and 2), and
    // so lies at s f1 + t f2 in texel space from corner 0.
    const float g11 = Dot(e1, e1), g12 = Dot(e1, e2), g22 = Dot(e2, e2);
    const Vector3 sOf = (e1 * g22 - e2 * g12) * inverseGram, tOf = (e2 * g11 - e1 * g12) * inverseGram;
    const float f1x = texel.f1x, f1y = texel.f1y, f2x = texel.f2x, f2y = texel.f2y;
    // The surface point moves by a per texel along a row and by b per row. A texel at (x, y)
    // from the foot is inside the sphere when |x a + y b|^2 <= rho2: an ellipse
    // A x^2 + 2 B x y + C y^2 <= rho2 with A C - B^2 = |a x b|^2 = gram / det^2.
    const float inverseDet = texel.inverseDet;
    const Vector3 a = (e1 * f2y - e2 * f1y) * inverseDet;
    const Vector3 b = (e2 * f1x - e1 * f2x) * inverseDet;
    const float ellipseA = Dot(a, a);
    const float ellipseK = gram * inverseDet * inverseDet;
    if (!(ellipseA > 0.0f) || !(ellipseK > 0.0f) || !std::isfinite(ellipseA) || !std::isfinite(ellipseK))
        return;
    triangle.normal = normal;
    triangle.inverseGram = inverseGram;
    triangle.footX = sOf * f1x + tOf * f2x;
    triangle.footY = sOf * f1y + tOf * f2y;
    triangle.ellipseA = ellipseA;
    triangle.inverseA = 1.0f / ellipseA;
    triangle.ellipseB = Dot(a, b);
    triangle.ellipseK = ellipseK;
    triangle.spreadFactor = ellipseA / ellipseK;
    triangle.usable = true;
}

void SphereStamp::Spans(const TexelTriangle& triangle, int width, std::vector<TexelSpan>& spans) {
    if (!triangle.covers)
        return;
    // The edges' bounds, two of each kind; a missing one never binds.
    constexpr TexelTriangle::Bound kNever{-1e30f, 0.0f}, kNeverAbove{1e30f, 0.0f};
    const TexelTriangle::Bound low0 = triangle.lowCount > 0 ? triangle.lows[0] : kNever;
    const TexelTriangle::Bound low1 = triangle.lowCount > 1 ? triangle.lows[1] : kNever;
    const TexelTriangle::Bound high0 = triangle.highCount > 0 ? triangle.highs[0] : kNeverAbove;
    const TexelTriangle::Bound high1 = triangle.highCount > 1 ? triangle.highs[1] : kNeverAbove;
    const float u0 = triangle.u0, v0 = triangle.v0;
    const float xLimitLow = -u0, xLimitHigh = static_cast<float>(width) - 1.0f - u0;
    for (int y = triangle.rowFirst; y <= triangle.rowLast; ++y) {
        const float row = static_cast<float>(y) - v0;
        const float low = std::max({xLimitLow, low0.at0 + row * low0.perRow, low1.at0 + row * low1.perRow});
        const float high = std::min({xLimitHigh, high0.at0 + row * high0.perRow, high1.at0 + row * high1.perRow});
        if (!(low <= high))
            continue;
        const int first = CeilOfNonNegative(low + u0);
        const int last = std::min(static_cast<int>(std::max(high + u0, 0.0f)), width - 1);
        if (first <= last)
            spans.push_back({static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(first),
                             static_cast<std::uint16_t>(last)});
    }
}

bool SphereStamp::Triangle(const std::array<Vector3, 3>& world, const TexelTriangle& texel) {
    WorldTriangle triangle;
    SetUp(world, texel, triangle);
    std::vector<TexelSpan> spans;
    Spans(texel, _width, spans);
    return Triangle(triangle, texel, spans);
}

bool SphereStamp::Triangle(const WorldTriangle& surface, const TexelTriangle& triangle,
                           std::span<const TexelSpan> spans) {
    if (!(_radius > 0.0f))
        return false;
    // Everything is solved relative to the sphere's centre, where the numbers are small.
    const Vector3 p0 = surface.corners[0] - _centre;
    const float r2 = _radius * _radius;
    if (!ReachesFromOrigin(p0, surface.corners[1] - _centre, surface.corners[2] - _centre, r2))
        return false;
    if (_opacity255 == 0 || !triangle.covers || !surface.usable || spans.empty())
        return true;
    // The sphere meets the triangle's plane in a disc of radius^2 rho2 around the foot of its
    // centre.
    const float lift = Dot(p0, surface.normal);
    const float rho2 = r2 - lift * lift * surface.inverseGram;
    if (!(rho2 > 0.0f))
        return true;
    const float u0 = triangle.u0, v0 = triangle.v0;
    // The foot in texel space relative to corner 0.
    const float footX = -Dot(p0, surface.footX), footY = -Dot(p0, surface.footY);
    const float ellipseA = surface.ellipseA, ellipseB = surface.ellipseB, ellipseK = surface.ellipseK;
    const float inverseA = surface.inverseA;
    const float aRho2 = ellipseA * rho2;
    const float vSpread = std::sqrt(rho2 * surface.spreadFactor);
    const float rowFirst = std::max(std::ceil(v0 + footY - vSpread), static_cast<float>(triangle.rowFirst));
    const float rowLast = std::min(std::floor(v0 + footY + vSpread), static_cast<float>(triangle.rowLast));
    if (!(rowFirst <= rowLast))
        return true;
    const int firstRow = static_cast<int>(rowFirst), lastRow = static_cast<int>(rowLast);
    // When every corner of the triangle's texel box is inside the ellipse, so is the whole box
    // (the ellipse is convex), and the edges' spans are covered as they are.
    const float ellipseC = (ellipseK + ellipseB * ellipseB) * inverseA;
    const auto inside = [&](int x, int y) {
        const float dx = static_cast<float>(x) - u0 - footX, dy = static_cast<float>(y) - v0 - footY;
        return ellipseA * dx * dx + 2.0f * ellipseB * dx * dy + ellipseC * dy * dy <= rho2 * 0.999f;
    };
    const bool wholeBox = inside(triangle.xFirst, triangle.rowFirst) && inside(triangle.xLast, triangle.rowFirst) &&
                          inside(triangle.xFirst, triangle.rowLast) && inside(triangle.xLast, triangle.rowLast);
    const float xLimitLow = -u0, xLimitHigh = static_cast<float>(_width) - 1.0f - u0;
    int xMin = std::numeric_limits<int>::max(), xMax = -1, yMin = std::numeric_limits<int>::max(), yMax = -1;
    for (const TexelSpan& span : spans) {
        const int y = span.row;
        if (y < firstRow || y > lastRow)
            continue;
        int first = span.first, last = span.last;
        if (!wholeBox) {
            // The ellipse's interval in this row; rounding each bound on its own rounds the
            // tighter of the two the same way.
            const float fromFoot = static_cast<float>(y) - v0 - footY;
            const float discriminant = aRho2 - ellipseK * fromFoot * fromFoot;
            if (!(discriminant >= 0.0f))
                continue;
            const float root = std::sqrt(discriminant);
            const float middle = footX - ellipseB * fromFoot * inverseA;
            const float low = std::max(xLimitLow, middle - root * inverseA);
            const float high = std::min(xLimitHigh, middle + root * inverseA);
            if (!(low <= high))
                continue;
            first = std::max(first, CeilOfNonNegative(low + u0));
            last = std::min(last, static_cast<int>(std::max(high + u0, 0.0f)));
            if (first > last)
                continue;
        }
        Cover(y, first, last);
        xMin = std::min(xMin, first);
        xMax = std::max(xMax, last);
        yMin = std::min(yMin, y);
        yMax = std::max(yMax, y);
    }
    _xFirst = std::min(_xFirst, xMin);
    _xLast = std::max(_xLast, xMax);
    _yFirst = std::min(_yFirst, yMin);
    _yLast = std::max(_yLast, yMax);
    return true;
}

void SphereStamp::GrowByTexelBox(const std::array<Vector3, 3>& world, const TexelTriangle& triangle, Vector3& min,
                                 Vector3& max) {
    // In double precision: texel (x, y) lies at corner 0 + (x - u0) a + (y - v0) b on the plane,
    // with a and b the moves per texel along a row and per row (as SetUp finds them).
    const double inverseDet = 1.0 / (static_cast<double>(triangle.f1x) * triangle.f2y -
                                     static_cast<double>(triangle.f1y) * triangle.f2x);
    double a[3], b[3];
    for (int axis = 0; axis < 3; ++axis) {
        const double e1 = static_cast<double>(world[1][axis]) - world[0][axis];
        const double e2 = static_cast<double>(world[2][axis]) - world[0][axis];
        a[axis] = (e1 * triangle.f2y - e2 * triangle.f1y) * inverseDet;
        b[axis] = (e2 * triangle.f1x - e1 * triangle.f2x) * inverseDet;
    }
    const double xs[2] = {triangle.xFirst - static_cast<double>(triangle.u0), triangle.xLast - static_cast<double>(triangle.u0)};
    const double ys[2] = {triangle.rowFirst - static_cast<double>(triangle.v0), triangle.rowLast - static_cast<double>(triangle.v0)};
    for (const double x : xs) {
        for (const double y : ys) {
            for (int axis = 0; axis < 3; ++axis) {
                const double at = world[0][axis] + x * a[axis] + y * b[axis];
                // Rounded outward, so that the box holds the point.
                min[axis] = std::min(min[axis], std::nextafter(static_cast<float>(at), -std::numeric_limits<float>::infinity()));
                max[axis] = std::max(max[axis], std::nextafter(static_cast<float>(at), std::numeric_limits<float>::infinity()));
            }
        }
    }
}

bool SphereStamp::Holds(const Vector3& min, const Vector3& max) const {
    float farthest = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float reach = std::max(_centre[axis] - min[axis], max[axis] - _centre[axis]);
        farthest += reach * reach;
    }
    return farthest <= kHeldShare * _radius * _radius;
}

void SphereStamp::CoverHeld(std::span<const TexelSpan> runs) {
    if (_opacity255 == 0 || runs.empty())
        return;
    int xMin = _xFirst, xMax = _xLast;
    for (const TexelSpan& run : runs) {
        Cover(run.row, run.first, run.last);
        xMin = std::min(xMin, static_cast<int>(run.first));
        xMax = std::max(xMax, static_cast<int>(run.last));
    }
    _xFirst = xMin;
    _xLast = xMax;
    _yFirst = std::min(_yFirst, static_cast<int>(runs.front().row));
    _yLast = std::max(_yLast, static_cast<int>(runs.back().row));
}

inline void SphereStamp::Cover(int y, int xFirst, int xLast) {
    const std::size_t rowStart = static_cast<std::size_t>(y) * static_cast<std::size_t>(_width);
    const std::size_t first = rowStart + static_cast<std::size_t>(xFirst);
    const std::size_t last = rowStart + static_cast<std::size_t>(xLast);
    std::uint64_t* const bits = _touched.data();
    const std::size_t firstWord = first >> 6, lastWord = last >> 6;
    const std::uint64_t from = ~std::uint64_t{0} << (first & 63);
    const std::uint64_t upTo = ~std::uint64_t{0} >> (63 - (last & 63));
    if (firstWord == lastWord) {
        bits[firstWord] |= from & upTo;
    } else {
        bits[firstWord] |= from;
        for (std::size_t word = firstWord + 1; word < lastWord; ++word)
            bits[word] = ~std::uint64_t{0};
        bits[lastWord] |= upTo;
    }
}

void SphereStamp::Record(std::size_t first, std::size_t count) {
    std::vector<PaintCommand::Run>& runs = _changed.runs;
    if (!runs.empty() && runs.back().start + runs.back().length == first)
        runs.back().length += static_cast<std::uint32_t>(count);
    else
        runs.push_back({static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(count)});
    // A copy of bytes: inserting the range would copy texel by texel.
    TexelBuffer& previous = _changed.previous;
    const std::size_t at = previous.size();
    previous.resize(at + count);
    std::memcpy(previous.data() + at, _texels + first, count * sizeof(Color32));
}

void SphereStamp::PaintWeighted(std::size_t first, std::size_t count, const std::uint8_t* weights) {
    // Stretches of full weight are filled (a blend by 255 gives the colour itself): a mask is
    // mostly opaque inside, its soft edge only at the ends. They are found eight weights at a
    // time, so only those at least 8 long are taken (the others blend to the same bytes).
    std::size_t painted = 0;
    std::size_t at = 0;
    while (at + 8 <= count) {
        std::uint64_t eight;
        std::memcpy(&eight, weights + at, sizeof eight);
        if (eight != ~std::uint64_t{0}) {
            at += 8;
            continue;
        }
        std::size_t fullFirst = at;
        while (fullFirst > painted && weights[fullFirst - 1] == 255)
            --fullFirst;
        at += 8;
        for (;;) {
            if (at + 8 > count)
                break;
            std::memcpy(&eight, weights + at, sizeof eight);
            if (eight != ~std::uint64_t{0})
                break;
            at += 8;
        }
        while (at < count && weights[at] == 255)
            ++at;
        if (fullFirst > painted) {
            Record(first + painted, fullFirst - painted);
            BlendTowards(_texels + first + painted, weights + painted, fullFirst - painted, _red, _green, _blue);
        }
        Record(first + fullFirst, at - fullFirst);
        Fill(_texels + first + fullFirst, at - fullFirst, _red, _green, _blue);
        painted = at;
    }
    if (painted < count) {
        Record(first + painted, count - painted);
        BlendTowards(_texels + first + painted, weights + painted, count - painted, _red, _green, _blue);
    }
}

void SphereStamp::PaintRun(int y, int xFirst, int xLast) {
    const std::size_t rowStart = static_cast<std::size_t>(y) * static_cast<std::size_t>(_width);
    if (!_mask) {
        const std::size_t first = rowStart + static_cast<std::size_t>(xFirst);
        const auto count = static_cast<std::size_t>(xLast - xFirst + 1);
        Record(first, count);
        if (_opacity255 == 255)
            Fill(_texels + first, count, _red, _green, _blue);
        else
            BlendTowards(_texels + first, static_cast<std::uint16_t>(_opacity255), count, _red, _green, _blue);
        return;
    }
    if (_maskAlpha && _opacity255 == 255) {
        // The weight is the mask's alpha itself ((alpha x 255 + 127) / 255): read in place.
        const std::size_t first = rowStart + static_cast<std::size_t>(xFirst);
        PaintByWeights(first, xLast - xFirst + 1, _maskAlpha + first);
        return;
    }
    // The weights of a chunk of the run, then its stretches of weight above 0 are painted.
    constexpr int kChunk = 256;
    alignas(8) std::uint8_t weights[kChunk + 8];
    const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(_height);
    for (int chunkStart = xFirst; chunkStart <= xLast; chunkStart += kChunk) {
        const int count = std::min(kChunk, xLast - chunkStart + 1);
        if (_maskTexels) {
            // The weight in arithmetic rather than from _weightOfAlpha, so that the loop
            // vectorises (a table lookup per byte does not).
            const Color32* mask = _maskTexels + rowStart + static_cast<std::size_t>(chunkStart);
            const auto opacity = static_cast<std::uint16_t>(_opacity255);
            if (opacity == 255) {
                // (alpha x 255 + 127) / 255 is the alpha itself.
                for (int i = 0; i < count; ++i)
                    weights[i] = mask[i].a;
            } else {
                for (int i = 0; i < count; ++i)
                    weights[i] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(mask[i].a * opacity + 127) / 255);
            }
        } else {
            const float width = static_cast<float>(_width);
            for (int i = 0; i < count; ++i) {
                const float u = (static_cast<float>(chunkStart + i) + 0.5f) / width;
                weights[i] = _weightOfAlpha[ToByte(_mask->Sample(u, v).a)];
            }
        }
        std::fill_n(weights + count, 8, std::uint8_t{0});
        PaintByWeights(rowStart + static_cast<std::size_t>(chunkStart), count, weights);
    }
}

void SphereStamp::PaintByWeights(std::size_t first, int count, const std::uint8_t* weights) {
    // Scanned eight weights at a time, so the masked-out parts cost little.
    int i = 0;
    while (i < count) {
        std::uint64_t eight;
        std::memcpy(&eight, weights + i, sizeof eight);
        if (eight == 0) {
            i += 8;
            continue;
        }
        if (weights[i] == 0) {
            ++i;
            continue;
        }
        // Eight weights at a time while none of them is 0, noting whether all are full.
        int end = i + 1;
        std::uint64_t full = ~std::uint64_t{0};
        unsigned fullByte = weights[i];
        for (;;) {
            std::uint64_t next;
            std::memcpy(&next, weights + end, sizeof next);
            constexpr std::uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
            if (end + 8 > count || ((next - kOnes) & ~next & kHighs) != 0)
                break;
            full &= next;
            end += 8;
        }
        while (end < count && weights[end] != 0)
            fullByte &= weights[end++];
        const std::size_t at = first + static_cast<std::size_t>(i);
        const auto length = static_cast<std::size_t>(end - i);
        if (full == ~std::uint64_t{0} && fullByte == 255) {
            Record(at, length);
            Fill(_texels + at, length, _red, _green, _blue);
        } else {
            PaintWeighted(at, length, weights + i);
        }
        i = end;
    }
}

void SphereStamp::Finish() {
    if (_yLast < _yFirst)
        return;
    const std::uint64_t* const bits = _touched.data();
    for (int y = _yFirst; y <= _yLast; ++y) {
        const std::size_t rowStart = static_cast<std::size_t>(y) * static_cast<std::size_t>(_width);
        const std::size_t end = rowStart + static_cast<std::size_t>(_xLast) + 1;
        std::size_t at = rowStart + static_cast<std::size_t>(_xFirst);
        while (at < end) {
            const std::size_t first = NextBit<false>(bits, at, end);
            if (first == end)
                break;
            const std::size_t past = NextBit<true>(bits, first + 1, end);
            PaintRun(y, static_cast<int>(first - rowStart), static_cast<int>(past - 1 - rowStart));
            at = past;
        }
    }
    // Every bit set lies in the box, so clearing the box's words clears them; a word shared by
    // two rows is cleared only once both are painted.
    for (int y = _yFirst; y <= _yLast; ++y) {
        const std::size_t rowStart = static_cast<std::size_t>(y) * static_cast<std::size_t>(_width);
        const std::size_t first = (rowStart + static_cast<std::size_t>(_xFirst)) >> 6;
        const std::size_t last = (rowStart + static_cast<std::size_t>(_xLast)) >> 6;
        std::fill(_touched.begin() + static_cast<std::ptrdiff_t>(first),
                  _touched.begin() + static_cast<std::ptrdiff_t>(last) + 1, 0);
    }
    _yFirst = _xFirst = std::numeric_limits<int>::max();
    _yLast = _xLast = -1;
}

void MaskBlocks::Update(const Texture* mask) {
    if (Describes(mask))
        return;
    _mask = const_cast<Texture*>(mask);
    ++_generation;
    _any.clear();
    _alpha.clear();
    _columns = _rows = 0;
    if (!mask)
        return;
    _version = mask->Version();
    _width = mask->Width();
    _height = mask->Height();
    _columns = (_width + kBlockSize - 1) >> kBlockShift;
    _rows = (_height + kBlockSize - 1) >> kBlockShift;
    _any.assign(static_cast<std::size_t>(_columns) * static_cast<std::size_t>(_rows), 0);
    const std::size_t texelCount = static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height);
    _alpha.assign(texelCount + kAlphaPadding, 0);
    const Color32* texels = mask->PixelData().data();
    for (int y = 0; y < _height; ++y) {
        std::uint8_t* blocks = _any.data() + static_cast<std::size_t>(y >> kBlockShift) * static_cast<std::size_t>(_columns);
        const std::size_t rowStart = static_cast<std::size_t>(y) * static_cast<std::size_t>(_width);
        const Color32* row = texels + rowStart;
        std::uint8_t* alpha = _alpha.data() + rowStart;
        for (int x = 0; x < _width; ++x) {
            alpha[x] = row[x].a;
            blocks[x >> kBlockShift] |= row[x].a != 0 ? 1 : 0;
        }
    }
}

bool MaskBlocks::Describes(const Texture* mask) const {
    return mask && _mask.Get() == mask && _version == mask->Version() && _width == mask->Width() &&
           _height == mask->Height();
}

bool MaskBlocks::AnyAlpha(int xFirst, int yFirst, int xLast, int yLast) const {
    if (_any.empty())
        return true;
    const int columnFirst = std::max(xFirst, 0) >> kBlockShift, columnLast = std::min(xLast, _width - 1) >> kBlockShift;
    const int rowFirst = std::max(yFirst, 0) >> kBlockShift, rowLast = std::min(yLast, _height - 1) >> kBlockShift;
    for (int row = rowFirst; row <= rowLast; ++row) {
        const std::uint8_t* blocks = _any.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(_columns);
        for (int column = columnFirst; column <= columnLast; ++column) {
            if (blocks[column] != 0)
                return true;
        }
    }
    return false;
}

}  // namespace blush
