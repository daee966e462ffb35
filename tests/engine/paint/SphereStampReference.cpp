#include "tests/engine/paint/SphereStampReference.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "engine/render/Texture2D.h"

namespace blush::test {

namespace {

// Double-precision vectors for the per-triangle set-up, which solves bounds that single
// precision would round by a texel on large textures.
struct D3 {
    double x = 0.0, y = 0.0, z = 0.0;
};

D3 ToD3(const Vector3& v) {
    return {v.x, v.y, v.z};
}
D3 operator+(const D3& a, const D3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
D3 operator-(const D3& a, const D3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
D3 operator*(const D3& a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
double Dot(const D3& a, const D3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
D3 Cross(const D3& a, const D3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The point of triangle abc nearest to p.
D3 ClosestOnTriangle(const D3& p, const D3& a, const D3& b, const D3& c) {
    const D3 ab = b - a, ac = c - a, ap = p - a;
    const double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    if (d1 <= 0.0 && d2 <= 0.0)
        return a;
    const D3 bp = p - b;
    const double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
    if (d3 >= 0.0 && d4 <= d3)
        return b;
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0 && d1 >= 0.0 && d3 <= 0.0)
        return a + ab * (d1 / (d1 - d3));
    const D3 cp = p - c;
    const double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
    if (d6 >= 0.0 && d5 <= d6)
        return c;
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0 && d2 >= 0.0 && d6 <= 0.0)
        return a + ac * (d2 / (d2 - d6));
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0.0 && d4 - d3 >= 0.0 && d5 - d6 >= 0.0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const double denominator = 1.0 / (va + vb + vc);
    return a + ab * (vb * denominator) + ac * (vc * denominator);
}

// round(value / 255) for value in 0..255 * 255.
std::uint8_t DivideBy255(unsigned value) {
    value += 128;
    return static_cast<std::uint8_t>((value + (value >> 8)) >> 8);
}

// `from` moved towards (red, green, blue) by weight / 255, made opaque.
inline Color32 BlendTowards(Color32 from, unsigned red, unsigned green, unsigned blue, unsigned weight) {
    const unsigned keep = 255u - weight;
    return Color32{DivideBy255(from.r * keep + red * weight), DivideBy255(from.g * keep + green * weight),
                   DivideBy255(from.b * keep + blue * weight), 255};
}

int ToByte(float channel) {
    return static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// The painted texture's own texel storage, written in place because a call per texel would cost
// more than the blend; the caller has checked readability and applies once per stamp.
Color32* WritableTexels(Texture2D& target) {
    return target.MutablePixels32().data();
}

}  // namespace

SphereStampReference::SphereStampReference(Texture2D& target, const Vector3& centre, float radius,
                         const PaintBlendMode& mode, std::vector<std::uint64_t>& touched,
                         PaintCommand& changed)
    : _texels(WritableTexels(target)),
      _width(target.Width()),
      _height(target.Height()),
      _centre(centre),
      _radius(radius),
      _touched(touched),
      _changed(changed),
      _red(ToByte(mode.color.r)),
      _green(ToByte(mode.color.g)),
      _blue(ToByte(mode.color.b)) {
    const std::size_t words =
        (static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) + 63) / 64;
    if (_touched.size() < words)
        _touched.resize(words, 0);
    const float opacity = std::isfinite(mode.opacity) ? std::clamp(mode.opacity, 0.0f, 1.0f) : 0.0f;
    _opacity255 = ToByte(opacity);
    for (int alpha = 0; alpha < 256; ++alpha)
        _weightOfAlpha[static_cast<std::size_t>(alpha)] =
            static_cast<std::uint8_t>((alpha * _opacity255 + 127) / 255);
    _mask = mode.texture.Get();
    if (_mask && _mask->Width() == _width && _mask->Height() == _height)
        _maskTexels = _mask->PixelData().data();
}

bool SphereStampReference::Reaches(const Vector3& centre, float radius, const std::array<Vector3, 3>& world) {
    const D3 p = ToD3(centre);
    const D3 nearest = ClosestOnTriangle(p, ToD3(world[0]), ToD3(world[1]), ToD3(world[2]));
    const D3 offset = nearest - p;
    const double r = radius;
    return Dot(offset, offset) <= r * r;
}

bool SphereStampReference::Triangle(const std::array<Vector3, 3>& world, const std::array<Vector2, 3>& uv) {
    if (!(_radius > 0.0f) || !Reaches(_centre, _radius, world))
        return false;
    if (_opacity255 == 0)
        return true;

    const D3 a = ToD3(world[0]);
    const D3 e1 = ToD3(world[1]) - a, e2 = ToD3(world[2]) - a;
    const D3 normal = Cross(e1, e2);
    const double gram = Dot(normal, normal);  // |e1|^2 |e2|^2 - (e1.e2)^2
    if (!(gram > 0.0))
        return true;

    // The uv corners in texel space, where texel (x, y) has its centre at (x, y).
    const double width = _width, height = _height;
    const double u0 = uv[0].x * width - 0.5, v0 = uv[0].y * height - 0.5;
    const double f1x = uv[1].x * width - 0.5 - u0, f1y = uv[1].y * height - 0.5 - v0;
    const double f2x = uv[2].x * width - 0.5 - u0, f2y = uv[2].y * height - 0.5 - v0;
    const double det = f1x * f2y - f1y * f2x;
    if (!(std::fabs(det) > 1e-12) || !std::isfinite(det))
        return true;

    // The sphere meets the triangle's plane in a disk of radius rho around `foot`.
    const D3 centre = ToD3(_centre);
    const double lift = Dot(centre - a, normal) / std::sqrt(gram);
    const double r = _radius;
    const double rho2 = r * r - lift * lift;
    if (!(rho2 > 0.0))
        return true;
    const double rho = std::sqrt(rho2);
    const D3 q = centre - a;
    const double g11 = Dot(e1, e1), g12 = Dot(e1, e2), g22 = Dot(e2, e2);
    const double qe1 = Dot(q, e1), qe2 = Dot(q, e2);
    // Barycentric weights (of corners 1 and 2) of the foot of the centre on the plane.
    const double sFoot = (g22 * qe1 - g12 * qe2) / gram;
    const double tFoot = (g11 * qe2 - g12 * qe1) / gram;
    const double vFoot = v0 + sFoot * f1y + tFoot * f2y;
    // The texel-space v of a plane point moves by J . offset, J = a E1 + b E2; over the disk it
    // spans rho |J| either side of the foot.
    const double ja = (f1y * g22 - f2y * g12) / gram, jb = (f2y * g11 - f1y * g12) / gram;
    const double vSpread = rho * std::sqrt(std::max(0.0, Dot(e1 * ja + e2 * jb, e1 * ja + e2 * jb)));

    const double vMin = std::min({v0, v0 + f1y, v0 + f2y}) - kSeamMargin;
    const double vMax = std::max({v0, v0 + f1y, v0 + f2y}) + kSeamMargin;
    const int yFirst = static_cast<int>(std::max({std::ceil(vFoot - vSpread), std::ceil(vMin), 0.0}));
    const int yLast = static_cast<int>(
        std::min({std::floor(vFoot + vSpread), std::floor(vMax), height - 1.0}));
    if (yFirst > yLast)
        return true;

    // Barycentric weights as functions of texel (x, y): s = s0 + x ds/dx + y ds/dy, and t.
    const double dsdx = f2y / det, dsdy = -f2x / det;
    const double dtdx = -f1y / det, dtdy = f1x / det;
    const double s00 = -(u0 * dsdx + v0 * dsdy), t00 = -(u0 * dtdx + v0 * dtdy);
    // Allowed overshoot past each edge, as weights: kSeamMargin texels over the corner's height.
    const double length1 = std::hypot(f1x, f1y), length2 = std::hypot(f2x, f2y);
    const double length12 = std::hypot(f2x - f1x, f2y - f1y);
    const double marginS = -kSeamMargin * length2 / std::fabs(det);
    const double marginT = -kSeamMargin * length1 / std::fabs(det);
    const double marginW = -kSeamMargin * length12 / std::fabs(det);
    // The surface point moves along the row by dP per texel.
    const D3 dP = e1 * dsdx + e2 * dtdx;
    const double qa = Dot(dP, dP);
    if (!(qa > 0.0))
        return true;

    // Each edge bounds x on one side in every row, at a bound linear in y (the edge's weight
    // value0 + y perRow + x slope must stay at or above its margin); an edge along the rows
    // bounds y instead.
    struct Bound {
        double at0;
        double perRow;
    };
    Bound lows[3], highs[3];
    int lowCount = 0, highCount = 0;
    double rowLow = yFirst, rowHigh = yLast;
    const auto addEdge = [&](double value0, double perRow, double slope, double margin) {
        if (slope > 0.0) {
            lows[lowCount++] = {(margin - value0) / slope, -perRow / slope};
        } else if (slope < 0.0) {
            highs[highCount++] = {(margin - value0) / slope, -perRow / slope};
        } else if (perRow > 0.0) {
            rowLow = std::max(rowLow, std::ceil((margin - value0) / perRow));
        } else if (perRow < 0.0) {
            rowHigh = std::min(rowHigh, std::floor((margin - value0) / perRow));
        } else if (value0 < margin) {
            rowHigh = -1.0;
        }
    };
    addEdge(s00, dsdy, dsdx, marginS);
    addEdge(t00, dtdy, dtdx, marginT);
    addEdge(1.0 - s00 - t00, -(dsdy + dtdy), -(dsdx + dtdx), marginW);

    // |P(x) - centre|^2 <= r^2 with P(x) = P(0) + x dP along row y, where P(0) - centre =
    // offset0 + y offsetPerRow: qa x^2 + 2 qb x + qc <= 0, qb linear and qc quadratic in y.
    const D3 offset0 = a + e1 * s00 + e2 * t00 - centre;
    const D3 offsetPerRow = e1 * dsdy + e2 * dtdy;
    const double qb0 = Dot(dP, offset0), qbPerRow = Dot(dP, offsetPerRow);
    const double qc0 = Dot(offset0, offset0) - r * r, qc1 = 2.0 * Dot(offset0, offsetPerRow),
                 qc2 = Dot(offsetPerRow, offsetPerRow);
    const double inverseQa = 1.0 / qa;
    const int firstRow = static_cast<int>(std::max(rowLow, 0.0));
    const int lastRow = static_cast<int>(std::min(rowHigh, height - 1.0));
    for (int y = firstRow; y <= lastRow; ++y) {
        const double row = y;
        double low = 0.0, high = width - 1.0;
        for (int i = 0; i < lowCount; ++i)
            low = std::max(low, lows[i].at0 + row * lows[i].perRow);
        for (int i = 0; i < highCount; ++i)
            high = std::min(high, highs[i].at0 + row * highs[i].perRow);
        if (!(low <= high))
            continue;
        const double qb = qb0 + row * qbPerRow;
        const double qc = qc0 + row * (qc1 + row * qc2);
        const double discriminant = qb * qb - qa * qc;
        if (!(discriminant >= 0.0))
            continue;
        const double root = std::sqrt(discriminant);
        low = std::max(low, (-qb - root) * inverseQa);
        high = std::min(high, (-qb + root) * inverseQa);
        if (!(low <= high))
            continue;
        // Both are within 0..width - 1 here, so truncation is floor.
        const int last = static_cast<int>(high);
        int first = static_cast<int>(low);
        first += static_cast<double>(first) < low ? 1 : 0;
        if (first <= last)
            Row(y, first, last);
    }
    return true;
}

void SphereStampReference::Row(int y, int xFirst, int xLast) {
    const std::size_t rowStart = static_cast<std::size_t>(y) * static_cast<std::size_t>(_width);
    if (!_mask) {
        const unsigned weight = static_cast<unsigned>(_opacity255);
        Span<true>(rowStart, xFirst, xLast, [weight](int) { return weight; });
    } else if (_maskTexels) {
        const Color32* mask = _maskTexels + rowStart;
        const std::uint8_t* weights = _weightOfAlpha.data();
        Span<false>(rowStart, xFirst, xLast, [mask, weights](int x) { return unsigned{weights[mask[x].a]}; });
    } else {
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(_height);
        const float width = static_cast<float>(_width);
        Span<false>(rowStart, xFirst, xLast, [this, v, width](int x) {
            const float u = (static_cast<float>(x) + 0.5f) / width;
            return unsigned{_weightOfAlpha[static_cast<std::size_t>(ToByte(_mask->Sample(u, v).a))]};
        });
    }
}

template <bool kUniform, class WeightOf>
void SphereStampReference::Span(std::size_t rowStart, int xFirst, int xLast, WeightOf weightOf) {
    // Everything the loop touches is held in locals: its byte-wide stores could alias any
    // member, and reloading them per texel would cost more than the blend itself.
    std::uint64_t* const touched = _touched.data();
    Color32* const texels = _texels;
    Color32* const batch = _batch.data();
    std::vector<PaintCommand::Run>& runs = _changed.runs;
    TexelBuffer& previous = _changed.previous;
    const unsigned red = static_cast<unsigned>(_red), green = static_cast<unsigned>(_green),
                   blue = static_cast<unsigned>(_blue);
    const Color32 full{static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                       static_cast<std::uint8_t>(blue), 255};
    std::size_t count = 0;
    std::size_t runStart = 0, runEnd = 0;  // the open run of changed texels
    bool any = false;
    const auto extendRun = [&](std::size_t index, std::size_t length) {
        if (index != runEnd) {
            if (runEnd != runStart)
                runs.push_back({static_cast<std::uint32_t>(runStart), static_cast<std::uint32_t>(runEnd - runStart)});
            runStart = index;
        }
        runEnd = index + length;
    };
    // Paints one texel by a weight above 0, remembering its old value.
    const auto paint = [&](std::size_t index, unsigned weight) {
        extendRun(index, 1);
        const Color32 old = texels[index];
        batch[count++] = old;
        texels[index] = weight == 255 ? full : BlendTowards(old, red, green, blue, weight);
    };

    // A word of the scratch bits at a time: a word whose texels are all untouched is painted
    // straight through (in bulk for a full uniform weight), otherwise only its clear bits are
    // visited, lowest first.
    const std::size_t first = rowStart + static_cast<std::size_t>(xFirst);
    const std::size_t last = rowStart + static_cast<std::size_t>(xLast);
    for (std::size_t word = first >> 6; word <= last >> 6; ++word) {
        const std::size_t base = word << 6;
        const unsigned low = word == first >> 6 ? static_cast<unsigned>(first & 63) : 0u;
        const unsigned high = word == last >> 6 ? static_cast<unsigned>(last & 63) : 63u;
        const std::uint64_t span = (~std::uint64_t{0} >> (63 - high)) & (~std::uint64_t{0} << low);
        std::uint64_t open = span & ~touched[word];
        std::uint64_t painted = 0;
        if (kUniform && open == span) {
            const unsigned weight = weightOf(0);
            const std::size_t from = base + low, length = high - low + 1;
            if (weight == 255) {
                extendRun(from, length);
                if (count > 0)
                    previous.insert(previous.end(), batch, batch + count);
                count = 0;
                previous.insert(previous.end(), texels + from, texels + from + length);
                std::fill_n(texels + from, length, full);
            } else if (weight != 0) {
                for (std::size_t index = from; index < from + length; ++index)
                    paint(index, weight);
            }
            painted = weight != 0 ? span : 0;
        } else if (open == span) {
            for (unsigned bit = low; bit <= high; ++bit) {
                const std::size_t index = base + bit;
                const unsigned weight = weightOf(static_cast<int>(index - rowStart));
                if (weight == 0)
                    continue;
                painted |= std::uint64_t{1} << bit;
                paint(index, weight);
            }
        } else {
            while (open != 0) {
                const auto bit = static_cast<unsigned>(std::countr_zero(open));
                open &= open - 1;
                const std::size_t index = base + bit;
                const unsigned weight = weightOf(static_cast<int>(index - rowStart));
                if (weight == 0)
                    continue;
                painted |= std::uint64_t{1} << bit;
                paint(index, weight);
            }
        }
        touched[word] |= painted;
        any = any || painted != 0;
        // A word adds at most 64 entries.
        if (count + 64 > kBatchSize) {
            previous.insert(previous.end(), batch, batch + count);
            count = 0;
        }
    }
    if (count > 0)
        previous.insert(previous.end(), batch, batch + count);
    if (runEnd != runStart)
        runs.push_back({static_cast<std::uint32_t>(runStart), static_cast<std::uint32_t>(runEnd - runStart)});
    if (any) {
        const int y = static_cast<int>(rowStart / static_cast<std::size_t>(_width));
        _yFirst = std::min(_yFirst, y);
        _yLast = std::max(_yLast, y);
        _xFirst = std::min(_xFirst, xFirst);
        _xLast = std::max(_xLast, xLast);
    }
}

void SphereStampReference::Finish() {
    // Every bit set lies in the box of the rows painted, so clearing the box's words clears them.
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

}  // namespace blush::test
