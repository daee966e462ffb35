/*
 * Keeps a line's points and the width and colour of its two ends, and derives boxes and blended
 * values from them on request. Nothing is cached: WorldPositions() and both boxes are worked out
 * from the current points and transform at each call. The space flag only changes how the stored
 * points are read, so switching it does not convert them. A bad index is logged with the
 * renderer's name and does not throw.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace blush {

namespace {

// The box starts at the first point and not at zero, so the origin is not drawn into it; an empty
// list gives a default box.
Bounds Around(const std::vector<Vector3>& points) {
    if (points.empty())
        return Bounds{};
    Vector3 min = points.front(), max = points.front();
    for (const Vector3& point : points) {
        min = Vector3::Min(min, point);
        max = Vector3::Max(max, point);
    }
    return Bounds::FromMinMax(min, max);
}

}  // namespace

bool LineRenderer::CheckIndex(int index, const char* operation) const {
    if (index >= 0 && index < PositionCount())
        return true;
    Engine::Current().Log().Error(std::string(operation) + " on \"" + Name() + "\": index " +
                                      std::to_string(index) + " is outside the " +
                                      std::to_string(PositionCount()) + " positions",
                                  this);
    return false;
}

// Shrinking drops points from the end; growing keeps those already there.
void LineRenderer::SetPositionCount(int count) {
    if (count < 0) {
        Engine::Current().Log().Error("SetPositionCount on \"" + Name() +
                                          "\": a count cannot be negative, got " +
                                          std::to_string(count) + "; using 0",
                                      this);
        count = 0;
    }
    _positions.resize(static_cast<std::size_t>(count));
}

Vector3 LineRenderer::GetPosition(int index) const {
    return CheckIndex(index, "GetPosition") ? _positions[static_cast<std::size_t>(index)]
                                            : Vector3::Zero;
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (CheckIndex(index, "SetPosition"))
        _positions[static_cast<std::size_t>(index)] = position;
}

void LineRenderer::SetWidth(float start, float end) {
    _startWidth = start;
    _endWidth = end;
}

void LineRenderer::SetColors(const Color& start, const Color& end) {
    _startColor = start;
    _endColor = end;
}

float LineRenderer::WidthAt(float t) const {
    return Mathf::Lerp(_startWidth, _endWidth, t);
}

Color LineRenderer::ColorAt(float t) const {
    return Color::Lerp(_startColor, _endColor, t);
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    if (_useWorldSpace)
        return _positions;
    std::vector<Vector3> world;
    world.reserve(_positions.size());
    const Matrix4x4& toWorld = transform().LocalToWorldMatrix();
    for (const Vector3& position : _positions)
        world.push_back(toWorld.MultiplyPoint3x4(position));
    return world;
}

// World-space points are taken back through the inverse transform, so this box then changes when
// the object moves even though the points do not. The line's width is not added here.
Bounds LineRenderer::localBounds() const {
    if (!_useWorldSpace)
        return Around(_positions);
    std::vector<Vector3> local;
    local.reserve(_positions.size());
    const Matrix4x4 toLocal = transform().WorldToLocalMatrix();
    for (const Vector3& position : _positions)
        local.push_back(toLocal.MultiplyPoint3x4(position));
    return Around(local);
}

Bounds LineRenderer::bounds() const {
    Bounds box = Around(WorldPositions());
    // With no points there is nothing to widen, so the default box is returned as it is.
    if (_positions.empty())
        return box;
    // The absolute values keep a negative width from shrinking the box: widths 0.1 and -0.4 add
    // 0.2 on each side.
    const float half = 0.5f * std::max(std::fabs(_startWidth), std::fabs(_endWidth));
    box.extents += Vector3{half, half, half};
    return box;
}

void LineRenderer::Reflect(Fields& fields) {
    Renderer::Reflect(fields);
    fields.Field("positions", _positions);
    fields.Field("useWorldSpace", _useWorldSpace);
    fields.Field("loop", _loop);
    fields.Field("startWidth", _startWidth);
    fields.Field("endWidth", _endWidth);
    fields.Field("startColor", _startColor);
    fields.Field("endColor", _endColor);
}

}  // namespace blush
