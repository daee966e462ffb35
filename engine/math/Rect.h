#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace blush {

// An axis-aligned 2D rectangle from its minimum corner (x, y) and its size. A negative width or
// height spans to the left of (or below) the corner; Contains and Overlaps accept such rects.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    constexpr float XMin() const { return x; }
    constexpr float YMin() const { return y; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vector2 Position() const { return {x, y}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Moves the minimum x edge and keeps the maximum one (changes width).
    constexpr void SetXMin(float value) {
        width = XMax() - value;
        x = value;
    }
    // Moves the minimum y edge and keeps the maximum one (changes height).
    constexpr void SetYMin(float value) {
        height = YMax() - value;
        y = value;
    }
    constexpr void SetXMax(float value) { width = value - x; }
    constexpr void SetYMax(float value) { height = value - y; }
    constexpr void SetPosition(const Vector2& position) {
        x = position.x;
        y = position.y;
    }
    constexpr void SetSize(const Vector2& size) {
        width = size.x;
        height = size.y;
    }
    // Moves the rect so its center is at center; keeps the size.
    constexpr void SetCenter(const Vector2& center) {
        x = center.x - width * 0.5f;
        y = center.y - height * 0.5f;
    }

    // Inclusive of the minimum edges, exclusive of the maximum ones.
    constexpr bool Contains(const Vector2& point) const {
        return point.x >= Mathf::Min(XMin(), XMax()) && point.x < Mathf::Max(XMin(), XMax()) &&
               point.y >= Mathf::Min(YMin(), YMax()) && point.y < Mathf::Max(YMin(), YMax());
    }
    // True when the interiors intersect: rects that only touch do not overlap.
    constexpr bool Overlaps(const Rect& other) const {
        return Mathf::Max(XMin(), XMax()) > Mathf::Min(other.XMin(), other.XMax()) &&
               Mathf::Min(XMin(), XMax()) < Mathf::Max(other.XMin(), other.XMax()) &&
               Mathf::Max(YMin(), YMax()) > Mathf::Min(other.YMin(), other.YMax()) &&
               Mathf::Min(YMin(), YMax()) < Mathf::Max(other.YMin(), other.YMax());
    }

    // The point at normalized coordinates (0, 0 = minimum corner, 1, 1 = maximum corner), each
    // clamped to [0, 1].
    static constexpr Vector2 NormalizedToPoint(const Rect& rect, const Vector2& normalized) {
        return {Mathf::Lerp(rect.XMin(), rect.XMax(), normalized.x),
                Mathf::Lerp(rect.YMin(), rect.YMax(), normalized.y)};
    }
    // Inverse of NormalizedToPoint: where point lies in rect, each coordinate clamped to [0, 1]
    // (0 along an axis where the rect is empty).
    static constexpr Vector2 PointToNormalized(const Rect& rect, const Vector2& point) {
        return {Mathf::InverseLerp(rect.XMin(), rect.XMax(), point.x),
                Mathf::InverseLerp(rect.YMin(), rect.YMax(), point.y)};
    }

    // Exact comparison.
    constexpr bool operator==(const Rect& other) const = default;
};

}  // namespace blush
