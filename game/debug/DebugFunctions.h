#pragma once

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace blush {

class GameObject;
class Sprite;
class Transform;

// Development helpers: a debug button on the in-game screen, debug lines and circles, world
// sprites, arrows and throw paths drawn as debug shapes, and a pointer-over-UI test. Shapes last
// `duration` seconds of game time (DebugDraw); the default keeps them for the run.
class DebugFunctions {
public:
    DebugFunctions() = delete;

    static constexpr float kForever = std::numeric_limits<float>::max();
    static constexpr int kThrowSegments = 30;

    // Whether the pointer is over a UI element: the event system's view, else a ray cast of
    // every UI element at the pointer.
    static bool IsPointerOverUI();
    // With debug controls on, a button "DebugButton" at the in-game screen's top left,
    // (60, -90 x priority - 120), 225 x 80, running `action` when tapped; buttons of consecutive
    // priorities stack 90 units apart. Nothing (nullptr) with debug controls off or without an
    // in-game screen.
    static GameObject* CreateDebugUIButton(std::function<void()> action, int priority = 0,
                                           const std::string& btnText = "Debug Button");
    // Lines through `points`, each scaled by `size` and offset by `position`.
    static void DebugDrawLines(const Vector3& position, float size, const std::vector<Vector3>& points,
                               std::optional<Color> color = std::nullopt, float duration = kForever);
    // `divisions` + 1 chords of the circle of `radius` about `center` in the world X-Y plane,
    // from (0, radius, 0) turning about Z (the last chord repeats the first). Nothing for
    // fewer than 1 division.
    static void DebugDrawCircle(const Vector3& center, float radius, const Color& color, int divisions,
                                float duration = kForever);
    // A new object `name` with a sprite renderer under `parent` at the local placement.
    static GameObject* CreateWorldSprite(const std::string& name, const Vector3& localScale,
                                         const Vector3& localPosition, Transform* parent = nullptr,
                                         Sprite* sprite = nullptr, int sortingOrder = 0,
                                         std::optional<Color> color = std::nullopt);
    // A world sprite at the world point under the pointer (through the main camera); nullptr
    // without a main camera.
    static GameObject* CreateUISpriteOnMouse(const std::string& name, const Vector3& localScale,
                                             Sprite* sprite = nullptr, int sortingOrder = 0,
                                             std::optional<Color> color = std::nullopt);
    // The 31 points of the ballistic path from `start` to `targetPos` peaking `maxHeight` above
    // the start under `gravity`; empty (with a warning) when no such path exists.
    static std::vector<Vector3> ObliqueLaunchPath(const Vector3& start, const Vector3& targetPos, float maxHeight,
                                                  const Vector3& gravity);
    // That path from `transform`'s position under the physics gravity, in green.
    static void DrawPathObliqueLaunchGizmos(const Transform& transform, const Vector3& targetPos, float maxHeight);
    // A ray from `from` to `to` and two head rays from `to` of `arrowPointSize`.
    static void DrawArrowGizmos(const Vector3& from, const Vector3& to, float arrowPointSize);
};

}  // namespace blush
