#include "engine/render/DebugDraw.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace blush {

namespace {

struct DebugShapes {
    std::vector<DebugShape> shapes;
};

std::vector<DebugShape>& Kept() {
    return Engine::Current().Statics<DebugShapes>().shapes;
}

}  // namespace

void DebugDraw::Add(DebugShape shape, float duration) {
    const Time& clock = Engine::Current().Clock();
    // A negative or non-finite duration means one frame; a huge one, as long as a run lasts.
    const double seconds = std::isfinite(duration) && duration > 0.0f ? duration : 0.0;
    shape.expiresNs = Time::Later(clock.GameNanos(), Time::ToNanos(seconds));
    Kept().push_back(shape);
}

void DebugDraw::DrawLine(const Vector3& start, const Vector3& end, const Color& color,
                         float duration, bool depthTest) {
    DebugShape shape;
    shape.kind = DebugShape::Kind::Line;
    shape.a = start;
    shape.b = end;
    shape.color = color;
    shape.depthTest = depthTest;
    Add(shape, duration);
}

void DebugDraw::DrawRay(const Vector3& start, const Vector3& direction, const Color& color,
                        float duration, bool depthTest) {
    DrawLine(start, start + direction, color, duration, depthTest);
}

void DebugDraw::DrawWireSphere(const Vector3& center, float radius, const Color& color,
                               float duration, bool depthTest) {
    DebugShape shape;
    shape.kind = DebugShape::Kind::WireSphere;
    shape.a = center;
    shape.radius = radius;
    shape.color = color;
    shape.depthTest = depthTest;
    Add(shape, duration);
}

void DebugDraw::DrawWireBox(const Vector3& center, const Vector3& size, const Quaternion& rotation,
                            const Color& color, float duration, bool depthTest) {
    DebugShape shape;
    shape.kind = DebugShape::Kind::WireBox;
    shape.a = center;
    shape.b = size;
    shape.rotation = rotation;
    shape.color = color;
    shape.depthTest = depthTest;
    Add(shape, duration);
}

// This is the live list, not a copy: adding a shape while looping over it can invalidate the
// iterators.
const std::vector<DebugShape>& DebugDraw::Shapes() {
    return Kept();
}

void DebugDraw::EndFrame() {
    const std::int64_t now = Engine::Current().Clock().GameNanos();
    // The comparison includes equality because a shape with duration 0 expires at the very time it
    // was added.
    std::erase_if(Kept(), [now](const DebugShape& shape) { return shape.expiresNs <= now; });
}

void DebugDraw::Clear() {
    Kept().clear();
}

}  // namespace blush
