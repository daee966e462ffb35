#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace blush {

// One outline that DebugDraw keeps for the window to draw.
struct DebugShape {
    enum class Kind { Line, WireSphere, WireBox };

    Kind kind = Kind::Line;
    // Line: from `a` to `b`. Sphere: centre `a`, `radius`. Box: centre `a`, size `b`, `rotation`.
    Vector3 a;
    Vector3 b;
    float radius = 0.0f;
    Quaternion rotation;
    Color color = Color::White;
    // Hidden behind nearer surfaces (true) or drawn over everything.
    bool depthTest = true;
    // Game time (nanoseconds) from which the shape is no longer kept.
    std::int64_t expiresNs = 0;
};

// Outlines for debugging, kept per engine. A shape lasts `duration` seconds of game time: it
// is drawn in every frame until the end of the first frame whose game time reaches its start
// plus its duration; with duration 0 it is drawn in the current frame only. EndFrame(), called
// at the end of each frame, drops the shapes that are due.
class DebugDraw {
public:
    DebugDraw() = delete;

    static void DrawLine(const Vector3& start, const Vector3& end,
                         const Color& color = Color::White, float duration = 0.0f,
                         bool depthTest = true);
    // A line from start to start + direction (the direction's length is the line's).
    static void DrawRay(const Vector3& start, const Vector3& direction,
                        const Color& color = Color::White, float duration = 0.0f,
                        bool depthTest = true);
    static void DrawWireSphere(const Vector3& center, float radius,
                               const Color& color = Color::White, float duration = 0.0f,
                               bool depthTest = true);
    static void DrawWireBox(const Vector3& center, const Vector3& size,
                            const Quaternion& rotation = Quaternion::Identity,
                            const Color& color = Color::White, float duration = 0.0f,
                            bool depthTest = true);

    // What the window draws this frame, in the order the shapes were added.
    static const std::vector<DebugShape>& Shapes();
    // Drops the shapes whose time is over (see above).
    static void EndFrame();
    // Drops every shape.
    static void Clear();

private:
    static void Add(DebugShape shape, float duration);
};

}  // namespace blush
