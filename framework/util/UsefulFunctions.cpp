/*
 * Computes curves, launch velocities, camera conversions, point layouts and display strings from
 * its arguments and the engine's current state, keeping nothing between calls. ObliqueLaunch and
 * DrawObliquePath share PlanFlight, so the drawn arc and the launched body follow the same plan as
 * long as start, target, height and gravity agree. The ring layouts all append through AppendRing,
 * and functions with an optional camera resolve it through CameraOrMain. Impossible flights are
 * logged and skipped, whereas a missing camera or a bad resolution throws.
 */
#include "framework/util/UsefulFunctions.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace blush {

namespace {

constexpr std::array<const char*, 12> kMonthNames{"January",   "February", "March",    "April",
                                                  "May",       "June",     "July",     "August",
                                                  "September", "October",  "November", "December"};

// A planned launch: the total time in the air and the starting velocity, which gravity then
// changes along the way.
struct Flight {
    float duration;
    Vector3 velocity;
};

// The flight from start to target through an apex height above start under gravity; none when
// the times up or down are not real.
std::optional<Flight> PlanFlight(const Vector3& start, const Vector3& target, float height,
                                 float gravity) {
    // From h = g * t^2 / 2: up and down are the squared times of the climb to the apex and of the
    // fall from it to the target, and rise is the squared launch speed along y. With gravity -10,
    // height 5 and both ends at y 0, up = 1, down = 1 and rise = 100, so the flight lasts 2
    // seconds and starts upwards at 10.
    const float up = -2.0f * height / gravity;
    const float down = 2.0f * (target.y - start.y - height) / gravity;
    const float rise = -2.0f * gravity * height;
    // Written as negated comparisons so that NaN is rejected too, for example from height 0 under
    // gravity 0. A target above the apex makes down negative under downward gravity and ends here
    // before any square root is taken.
    if (!(up >= 0.0f) || !(down >= 0.0f) || !(rise >= 0.0f))
        return std::nullopt;
    const float duration = Mathf::Sqrt(up) + Mathf::Sqrt(down);
    // Both times are 0 when the height is 0 and the target is level with the start; the divisions
    // below would then be by zero.
    if (!(duration > 0.0f))
        return std::nullopt;
    // Gravity is taken to act along y only, so x and z keep a constant speed: 6 units in 2 seconds
    // give 3.
    return Flight{duration, Vector3{(target.x - start.x) / duration, Mathf::Sqrt(rise),
                                    (target.z - start.z) / duration}};
}

void WarnNoFlight(const char* where, const Vector3& start, const Vector3& target, float height) {
    Engine::Current().Log().Warning(
        fmt::format("{}: no flight from y {} to y {} through an apex {} higher under gravity y {}: "
                    "the apex must lie above both ends",
                    where, start.y, target.y, height, Physics::Gravity().y));
}

// A given camera wins over the main one. The result is a reference, so callers need no null check;
// the main camera is looked up anew on each call without one.
Camera& CameraOrMain(Camera* camera) {
    if (camera)
        return *camera;
    if (Camera* main = Camera::Main())
        return *main;
    throw NullReferenceError("no camera was given and there is no main camera");
}

Vector3 RotateAboutZ(const Vector3& vector, float degrees) {
    return Quaternion::Euler(0.0f, 0.0f, degrees) * vector;
}

void AppendRing(std::vector<Vector3>& points, const Vector3& position, float distance, int count,
                const Vector3& direction) {
    // A ring without points adds nothing, and the check also keeps the division below from
    // dividing by zero.
    if (count < 1)
        return;
    // Whole degrees only: 8 points are 45 apart, while 7 are 51 apart, ending at 306 and leaving a
    // gap of 54 before the first.
    const int step = 360 / count;
    for (int i = 0; i < count; ++i) {
        points.push_back(position +
                         RotateAboutZ(direction, static_cast<float>(i * step)) * distance);
    }
}

}  // namespace

Vector3 UsefulFunctions::GetQuadraticCurvePoint(float t, const Vector3& p0, const Vector3& p1,
                                                const Vector3& p2) {
    const float u = 1.0f - t;
    // The three weights add up to 1, so the point is a blend of p0, p1 and p2: at t = 0.5 they are
    // 0.25, 0.5 and 0.25.
    return p0 * (u * u) + p1 * (2.0f * u * t) + p2 * (t * t);
}

void UsefulFunctions::ObliqueLaunch(Rigidbody& rb, const Vector3& targetPos, float maxHeight) {
    const Vector3 start = rb.Position();
    const std::optional<Flight> flight =
        PlanFlight(start, targetPos, maxHeight, Physics::Gravity().y);
    if (!flight) {
        WarnNoFlight("ObliqueLaunch", start, targetPos, maxHeight);
        return;
    }
    // The plan knows only gravity, so drag or another force on the body would move the landing
    // point.
    rb.SetVelocity(flight->velocity);
}

void UsefulFunctions::DrawObliquePath(const Transform& transform, const Vector3& targetPos,
                                      float maxHeight, LineRenderer& lineRenderer, int resolution) {
    if (resolution < 1)
        throw std::invalid_argument("resolution must be at least 1");
    const Vector3 start = transform.Position();
    const Vector3 gravity = Physics::Gravity();
    const std::optional<Flight> flight = PlanFlight(start, targetPos, maxHeight, gravity.y);
    if (!flight) {
        WarnNoFlight("DrawObliquePath", start, targetPos, maxHeight);
        return;
    }
    // The line is sized first, because the loop writes indices 0 to resolution, both included.
    lineRenderer.SetPositionCount(resolution + 1);
    for (int i = 0; i <= resolution; ++i) {
        // s is the time since launch: a flight of 2 seconds at resolution 10 is sampled every 0.2
        // seconds.
        const float s = flight->duration * static_cast<float>(i) / static_cast<float>(resolution);
        // Position under constant acceleration, start + v * s + g * s^2 / 2. With gravity along y
        // alone, the last sample is the target, up to rounding.
        lineRenderer.SetPosition(i, start + flight->velocity * s + gravity * (0.5f * s * s));
    }
}

float UsefulFunctions::Map(float value, float min1, float max1, float min2, float max2) {
    // Map(5, 0, 10, 100, 200) gives 5 * 100 / 10 + 100 = 150. min1 and max1 must differ, since
    // their difference is the divisor; either range may run downwards.
    return (value - min1) * (max2 - min2) / (max1 - min1) + min2;
}

std::string UsefulFunctions::GetMonthName(int month) {
    // The range is tested before the cast, so a negative month cannot turn into a huge index.
    return month >= 1 && month <= 11 ? kMonthNames[static_cast<std::size_t>(month)]
                                     : kMonthNames[0];
}

std::string UsefulFunctions::GetMonthNameShort(int month) {
    // The shortest name, "May", has exactly three letters, so the cut always has enough to take.
    return GetMonthName(month).substr(0, 3);
}

Color UsefulFunctions::GetRedGreenColor(float value) {
    // Green rises while red stays full, then red falls while green stays full: 0.25 gives (1, 0.5,
    // 0) and 0.75 gives (0.5, 1, 0). The halves meet at yellow, so there is no jump at 0.5.
    if (value <= 0.5f)
        return Color{1.0f, 2.0f * value, 0.0f, 1.0f};
    return Color{1.0f - (value - 0.5f) * 2.0f, 1.0f, 0.0f, 1.0f};
}

std::string UsefulFunctions::GetPercentString(float f, bool includeSign) {
    const float percent = f * 100.0f;
    std::string text = std::to_string(Mathf::RoundToInt(percent));
    if (includeSign)
        text += '%';
    return text;
}

Vector3 UsefulFunctions::GetWorldPositionFromUI_Perspective(const Vector3& screenPosition,
                                                            Camera* worldCamera) {
    const Ray ray = CameraOrMain(worldCamera).ScreenPointToRay(screenPosition);
    // Guards the division below: a ray with no z component never crosses the plane at a single
    // point.
    if (ray.direction.z == 0.0f)
        return ray.origin;
    // Solves origin.z + t * direction.z = 0 for t. From z -10 with direction.z 1, t is 10; a plane
    // behind the camera gives a negative t.
    return ray.GetPoint(-ray.origin.z / ray.direction.z);
}

Vector3 UsefulFunctions::GetMouseWorldPosition3D(Camera& camera) {
    const Ray ray = camera.ScreenPointToRay(Engine::Current().InputState().MousePosition());
    RaycastHit hit;
    if (Physics::Raycast(ray, hit))
        return hit.point;
    // A miss cannot be told from a hit at the world origin, and GetDirToMouseWorld then returns
    // the direction towards that origin.
    return Vector3::Zero;
}

Vector3 UsefulFunctions::GetDirToMouseWorld(const Vector3& fromPosition, Camera* camera) {
    return (GetMouseWorldPosition3D(CameraOrMain(camera)) - fromPosition).Normalized();
}

std::vector<Vector3> UsefulFunctions::GetPositionListAround(const Vector3& position, float distance,
                                                            int positionCount) {
    return GetPositionListAround(position, distance, positionCount, Vector3::Up);
}

std::vector<Vector3> UsefulFunctions::GetPositionListAround(
    const Vector3& position, float ringDistance, std::span<const int> ringPositionCount) {
    std::vector<Vector3> points;
    for (std::size_t ring = 0; ring < ringPositionCount.size(); ++ring) {
        // The + 1 keeps ring 0 off the centre: a ringDistance of 2 puts the rings at 2, 4 and 6.
        AppendRing(points, position, ringDistance * static_cast<float>(ring + 1),
                   ringPositionCount[ring], Vector3::Up);
    }
    return points;
}

std::vector<Vector3> UsefulFunctions::GetPositionListAround(
    const Vector3& position, std::span<const float> ringDistance,
    std::span<const int> ringPositionCount) {
    // Checked before building, as the loop indexes both lists by ring. Extra distances are allowed
    // and ignored.
    if (ringDistance.size() < ringPositionCount.size()) {
        throw std::invalid_argument("ringDistance has fewer entries than ringPositionCount");
    }
    std::vector<Vector3> points;
    for (std::size_t ring = 0; ring < ringPositionCount.size(); ++ring) {
        AppendRing(points, position, ringDistance[ring], ringPositionCount[ring], Vector3::Up);
    }
    return points;
}

std::vector<Vector3> UsefulFunctions::GetPositionListAround(const Vector3& position, float distance,
                                                            int positionCount,
                                                            const Vector3& direction) {
    std::vector<Vector3> points;
    // direction is not normalised, so its length scales the radius: (0, 2, 0) with distance 3
    // gives a ring of radius 6.
    AppendRing(points, position, distance, positionCount, direction);
    return points;
}

std::vector<Vector3> UsefulFunctions::GetPositionListAlongDirection(const Vector3& position,
                                                                    const Vector3& direction,
                                                                    float distancePerPosition,
                                                                    int positionCount) {
    std::vector<Vector3> points;
    // Normalised so that distancePerPosition is a true distance whatever the length of direction.
    // Point 0 is position itself, and a count below 1 gives an empty list.
    const Vector3 unit = direction.Normalized();
    for (int i = 0; i < positionCount; ++i) {
        points.push_back(position + unit * (static_cast<float>(i) * distancePerPosition));
    }
    return points;
}

std::vector<Vector3> UsefulFunctions::GetPositionListAlongAxis(const Vector3& positionStart,
                                                               const Vector3& positionEnd,
                                                               int positionCount,
                                                               bool includeStart) {
    std::vector<Vector3> points;
    if (positionCount < 1)
        return points;
    // One point including the start would leave 0 gaps to divide the length by, so it is handled
    // apart.
    if (includeStart && positionCount == 1) {
        points.push_back(positionStart);
        return points;
    }
    const Vector3 span = positionEnd - positionStart;
    const Vector3 unit = span.Normalized();
    const float length = span.Magnitude();
    // For length 10 and 5 points, including the start leaves 4 gaps of 2.5 (0, 2.5 ... 10);
    // leaving it out gives 5 gaps of 2 (2, 4 ... 10).
    const int gaps = includeStart ? positionCount - 1 : positionCount;
    const float spacing = length / static_cast<float>(gaps);
    const int first = includeStart ? 0 : 1;
    for (int i = 0; i < positionCount; ++i) {
        points.push_back(positionStart + unit * (spacing * static_cast<float>(first + i)));
    }
    return points;
}

Vector3 UsefulFunctions::GetVectorFromAngle(int angle) {
    // The cast selects the float overload; without it this function would call itself forever.
    return GetVectorFromAngle(static_cast<float>(angle));
}

Vector3 UsefulFunctions::GetVectorFromAngle(float angle) {
    const float radians = angle * Mathf::kDeg2Rad;
    return Vector3{Mathf::Cos(radians), Mathf::Sin(radians), 0.0f};
}

bool UsefulFunctions::IsPositionInsideCamera(const Vector3& posTarget, Camera* cam) {
    const Vector3 v = CameraOrMain(cam).WorldToViewportPoint(posTarget);
    // The z test is needed because a point behind the camera can also project to x and y within
    // (0, 1).
    return v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f && v.z > 0.0f;
}

Vector2 UsefulFunctions::WorldToCanvasPosition(const Transform& t, const Canvas& c) {
    const Vector3 v = CameraOrMain(nullptr).WorldToViewportPoint(t.Position());
    const RectTransform* rect = c.GetComponent<RectTransform>();
    if (!rect)
        throw NullReferenceError("the canvas \"" + c.Name() + "\" has no RectTransform");
    const Rect area = rect->GetRect();
    // Viewport coordinates start at a corner, so half the size is subtracted to measure from the
    // centre: (0.75, 0.5) on an 800 by 600 canvas gives (200, 0).
    return Vector2{v.x * area.width - area.width * 0.5f, v.y * area.height - area.height * 0.5f};
}

bool UsefulFunctions::Is01(float a) {
    return a > 0.0f && a < 1.0f;
}

std::string UsefulFunctions::FormatMoney(double money) {
    struct Scale {
        double below;
        double divisor;
        const char* suffix;
    };
    // Rows must stay in ascending order, since the first limit above money wins. 1234567 passes
    // the first two rows and stops at 1e9, giving "1.234567M".
    static constexpr Scale kScales[] = {{1e3, 1.0, ""}, {1e6, 1e3, "K"}, {1e9, 1e6, "M"}};
    // Kept when no row matches: amounts of 1e9 and more, and NaN, which compares false with every
    // limit. Negative amounts match the first row, so -5000 stays "-5000".
    Scale scale{0.0, 1e9, "B"};
    for (const Scale& candidate : kScales) {
        if (money < candidate.below) {
            scale = candidate;
            break;
        }
    }
    const double amount = money / scale.divisor;
    // NaN and infinity are spelled out here because the G format would write them as NAN and INF.
    // Infinity keeps the suffix of its scale, NaN has none.
    if (std::isnan(amount))
        return "NaN";
    if (std::isinf(amount))
        return std::string(amount > 0.0 ? "Infinity" : "-Infinity") + scale.suffix;
    return fmt::format("{:.15G}{}", amount, scale.suffix);
}

}  // namespace blush
