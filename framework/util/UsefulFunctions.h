#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace blush {

class Camera;
class Canvas;
class LineRenderer;
class Rigidbody;
class Transform;

// Formatting, curves, projectile launch, screen and camera conversions and position layouts.
// Angles are degrees; rotations "about z" turn (0, 1, 0) to (-1, 0, 0) at +90.
class UsefulFunctions {
public:
    UsefulFunctions() = delete;

    // The quadratic Bezier point (1 - t)^2 p0 + 2 (1 - t) t p1 + t^2 p2 (t not clamped).
    static Vector3 GetQuadraticCurvePoint(float t, const Vector3& p0, const Vector3& p1,
                                          const Vector3& p2);

    // Sets the body's velocity so that, under Physics::Gravity(), it flies from its position to
    // targetPos through an apex maxHeight above its start. maxHeight must lie above both the
    // start and the target, with gravity pulling down; otherwise a warning is logged and the
    // velocity is left as it is.
    static void ObliqueLaunch(Rigidbody& rb, const Vector3& targetPos, float maxHeight);
    // Draws that flight from the transform's position as resolution + 1 world points of the
    // line. Throws std::invalid_argument naming "resolution" when it is below 1; logs a warning
    // and leaves the line as it is when the flight is impossible (see ObliqueLaunch).
    static void DrawObliquePath(const Transform& transform, const Vector3& targetPos,
                                float maxHeight, LineRenderer& lineRenderer, int resolution = 10);

    // Maps value from [min1, max1] to [min2, max2], without clamping.
    static float Map(float value, float min1, float max1, float min2, float max2);

    // 1 -> "February" ... 11 -> "December"; every other value (0 and 12 included) -> "January".
    static std::string GetMonthName(int month);
    // The first three letters of GetMonthName(month).
    static std::string GetMonthNameShort(int month);

    // Red at 0, yellow at 0.5, green at 1 (opaque); not clamped.
    static Color GetRedGreenColor(float value);
    // f * 100 (single precision) rounded to the nearest integer, halves to even, with "%" when
    // includeSign: 0.125 -> "12%".
    static std::string GetPercentString(float f, bool includeSign = true);

    // Where the camera's ray through a screen point (pixels) meets the plane z = 0, also behind
    // the camera; the ray's origin when the ray is parallel to it. The main camera when none is
    // given; throws NullReferenceError when there is none.
    static Vector3 GetWorldPositionFromUI_Perspective(const Vector3& screenPosition,
                                                      Camera* worldCamera = nullptr);
    // The point that a physics ray from the camera through the pointer hits, at any distance;
    // (0, 0, 0) when nothing is hit.
    static Vector3 GetMouseWorldPosition3D(Camera& camera);
    // The unit direction from fromPosition to GetMouseWorldPosition3D; the main camera when none
    // is given (NullReferenceError when there is none).
    static Vector3 GetDirToMouseWorld(const Vector3& fromPosition, Camera* camera = nullptr);

    // positionCount points around position: point i is (0, 1, 0) rotated about z by
    // i * (360 / positionCount) degrees (integer division), times distance. Empty for a count
    // below 1.
    static std::vector<Vector3> GetPositionListAround(const Vector3& position, float distance,
                                                      int positionCount);
    // Rings of points; ring k (from 0) has ringPositionCount[k] points at ringDistance * (k + 1).
    static std::vector<Vector3> GetPositionListAround(const Vector3& position, float ringDistance,
                                                      std::span<const int> ringPositionCount);
    // Ring k at ringDistance[k] with ringPositionCount[k] points. Throws std::invalid_argument
    // naming "ringDistance" when it has fewer entries than ringPositionCount.
    static std::vector<Vector3> GetPositionListAround(const Vector3& position,
                                                      std::span<const float> ringDistance,
                                                      std::span<const int> ringPositionCount);
    // As the first form, rotating direction instead of (0, 1, 0).
    static std::vector<Vector3> GetPositionListAround(const Vector3& position, float distance,
                                                      int positionCount, const Vector3& direction);
    // Point i is position + normalised(direction) * (i * distancePerPosition).
    static std::vector<Vector3> GetPositionListAlongDirection(const Vector3& position,
                                                              const Vector3& direction,
                                                              float distancePerPosition,
                                                              int positionCount);
    // positionCount points towards positionEnd, the last on it: with includeStart the first is
    // positionStart and the spacing length / (n - 1), otherwise the spacing is length / n and
    // the first point one step after the start. One point with includeStart is the start.
    static std::vector<Vector3> GetPositionListAlongAxis(const Vector3& positionStart,
                                                         const Vector3& positionEnd,
                                                         int positionCount,
                                                         bool includeStart = false);

    // (cos a, sin a, 0) for angle a in degrees.
    static Vector3 GetVectorFromAngle(int angle);
    static Vector3 GetVectorFromAngle(float angle);

    // Whether the camera's viewport point of posTarget lies strictly inside (0, 1) in x and y
    // and in front of it. The main camera when none is given (NullReferenceError when none).
    static bool IsPositionInsideCamera(const Vector3& posTarget, Camera* cam = nullptr);
    // t's position in the canvas's units from its centre, through the main camera's viewport:
    // (v.x * w - w / 2, v.y * h - h / 2) for the canvas rect's size (w, h).
    static Vector2 WorldToCanvasPosition(const Transform& t, const Canvas& c);

    // 0 < a < 1.
    static bool Is01(float a);

    // Below 1000 as it is; below a million in thousands with "K", below a billion in millions
    // with "M", otherwise in billions with "B". The number is in its shortest general form with
    // up to 15 significant digits: 1234 -> "1.234K", 999 -> "999", 3e9 -> "3B".
    static std::string FormatMoney(double money);
};

}  // namespace blush
