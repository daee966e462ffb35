#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace blush {

// Draws a strip through a list of points, its width and colour blended from start to end;
// with loop set the last point joins the first.
class LineRenderer final : public Renderer {
public:
    int PositionCount() const { return static_cast<int>(_positions.size()); }
    // New points are at the origin; a negative count is logged and taken as 0.
    void SetPositionCount(int count);
    const std::vector<Vector3>& Positions() const { return _positions; }
    void SetPositions(std::vector<Vector3> positions) { _positions = std::move(positions); }
    // An index outside 0..PositionCount()-1 is logged (and reads as the origin).
    Vector3 GetPosition(int index) const;
    void SetPosition(int index, const Vector3& position);

    // The points are world positions, or positions in the object's space.
    bool UseWorldSpace() const { return _useWorldSpace; }
    void SetUseWorldSpace(bool world) { _useWorldSpace = world; }
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    float StartWidth() const { return _startWidth; }
    float EndWidth() const { return _endWidth; }
    void SetWidth(float start, float end);
    const Color& StartColor() const { return _startColor; }
    const Color& EndColor() const { return _endColor; }
    void SetColors(const Color& start, const Color& end);

    // Width and colour at a fraction t (0..1, clamped) of the way along the line.
    float WidthAt(float t) const;
    Color ColorAt(float t) const;
    // The points in world space, whatever UseWorldSpace says.
    std::vector<Vector3> WorldPositions() const;

    // The box around the points in the object's space.
    Bounds localBounds() const override;
    // The box around the world points, grown by half the widest width.
    Bounds bounds() const override;

    // Renderer's fields, "positions", "useWorldSpace", "loop", "startWidth", "endWidth",
    // "startColor", "endColor".
    void Reflect(Fields& fields) override;

private:
    bool CheckIndex(int index, const char* operation) const;

    std::vector<Vector3> _positions;
    bool _useWorldSpace = true;
    bool _loop = false;
    float _startWidth = 0.1f;
    float _endWidth = 0.1f;
    Color _startColor = Color::White;
    Color _endColor = Color::White;
};

}  // namespace blush
