#include "engine/vcam/KeepOutSpace.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"

namespace blush {

namespace {

// How far out of a volume a pushed point lands, so rounding leaves it outside.
constexpr float kSkin = 1e-4f;
// A point leaves at most this many volumes one after another on its way out.
constexpr int kPushSteps = 8;
constexpr int kExitHalvings = 24;
// Bows tried, as the offset of the curve's middle from the straight line's, in lengths of that
// line, each in kDirections directions around it (the first straight up).
constexpr std::array<float, 12> kBows = {0.05f, 0.1f, 0.15f, 0.2f, 0.3f, 0.4f, 0.55f, 0.7f, 0.85f, 1.0f, 1.25f, 1.5f};
constexpr int kDirections = 16;

Vector3 ClosestOnSegment(const Vector3& point, const Vector3& start, const Vector3& end) {
    const Vector3 along = end - start;
    const float length = along.SqrMagnitude();
    if (length <= 1e-12f) return start;
    const float t = std::clamp(Vector3::Dot(point - start, along) / length, 0.0f, 1.0f);
    return start + along * t;
}

// The distance between two segments (p1 to q1, p2 to q2), by their closest points.
float SegmentDistance(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2) {
    const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = d1.SqrMagnitude(), e = d2.SqrMagnitude(), f = Vector3::Dot(d2, r);
    constexpr float kTiny = 1e-12f;
    float s = 0.0f, t = 0.0f;
    if (a <= kTiny && e <= kTiny) return r.Magnitude();
    if (a <= kTiny) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = Vector3::Dot(d1, r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = Vector3::Dot(d1, d2);
            const float denominator = a * e - b * b;
            s = denominator > kTiny ? std::clamp((b * f - c * e) / denominator, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).Magnitude();
}

// A unit vector at right angles to `axis` (a unit vector), as near world up as can be.
Vector3 Perpendicular(const Vector3& axis) {
    Vector3 side = Vector3::ProjectOnPlane(Vector3::Up, axis);
    if (side.SqrMagnitude() < 1e-6f) side = Vector3::ProjectOnPlane(Vector3::Forward, axis);
    return side.Normalized();
}

}  // namespace

float KeepOutCapsule::SignedDistance(const Vector3& point) const {
    return (point - ClosestOnSegment(point, start, end)).Magnitude() - radius;
}

CameraRoute CameraRoute::Bowed(const Vector3& from, const Vector3& control, const Vector3& to) {
    return {Kind::Around, from, from + (control - from) * (2.0f / 3.0f), to + (control - to) * (2.0f / 3.0f), to};
}

Vector3 CameraRoute::At(float t, const Vector3& end) const {
    switch (kind) {
        case Kind::Straight: return Vector3::LerpUnclamped(from, end, t);
        case Kind::Around: {
            const float u = 1.0f - t;
            return from * (u * u * u) + first * (3.0f * u * u * t) + (second + (end - to)) * (3.0f * u * t * t) +
                   end * (t * t * t);
        }
        case Kind::Cut: break;
    }
    return t > 0.0f ? end : from;
}

float KeepOutSpace::SignedDistance(const Vector3& point) const {
    float nearest = std::numeric_limits<float>::max();
    for (const KeepOutCapsule& volume : _volumes) nearest = std::min(nearest, volume.SignedDistance(point));
    return nearest;
}

float KeepOutSpace::Clearance(const Vector3& from, const Vector3& to) const {
    float nearest = std::numeric_limits<float>::max();
    for (const KeepOutCapsule& volume : _volumes)
        nearest = std::min(nearest, SegmentDistance(from, to, volume.start, volume.end) - volume.radius);
    return nearest;
}

float KeepOutSpace::Clearance(const CameraRoute& route) const {
    switch (route.kind) {
        case CameraRoute::Kind::Straight: return Clearance(route.from, route.to);
        case CameraRoute::Kind::Cut: return std::numeric_limits<float>::max();
        case CameraRoute::Kind::Around: break;
    }
    float nearest = std::numeric_limits<float>::max();
    Vector3 previous = route.from;
    for (int piece = 1; piece <= kCurvePieces; ++piece) {
        const Vector3 next = route.At(static_cast<float>(piece) / kCurvePieces);
        nearest = std::min(nearest, Clearance(previous, next));
        previous = next;
    }
    return nearest;
}

KeepOutSpace KeepOutSpace::Between(const Vector3& from, const Vector3& to) const {
    KeepOutSpace passable;
    for (const KeepOutCapsule& volume : _volumes) {
        if (volume.SignedDistance(from) >= 0.0f && volume.SignedDistance(to) >= 0.0f) passable._volumes.push_back(volume);
    }
    return passable;
}

CameraRoute KeepOutSpace::Route(const Vector3& from, const Vector3& to) const {
    if (std::any_of(_volumes.begin(), _volumes.end(), [&](const KeepOutCapsule& volume) {
            return volume.SignedDistance(from) < 0.0f || volume.SignedDistance(to) < 0.0f;
        }))
        return Between(from, to).Route(from, to);
    CameraRoute route{CameraRoute::Kind::Straight, from, from, to, to};
    const float length = (to - from).Magnitude();
    if (_volumes.empty() || length < 1e-4f || Clearance(from, to) >= 0.0f) return route;
    const Vector3 axis = (to - from) / length;
    const Vector3 up = Perpendicular(axis);
    const Vector3 side = Vector3::Cross(axis, up);
    const Vector3 middle = (from + to) * 0.5f;
    for (const float bow : kBows) {
        float best = -1.0f;
        CameraRoute chosen = route;
        for (int k = 0; k < kDirections; ++k) {
            const float angle = 2.0f * Mathf::kPi * static_cast<float>(k) / kDirections;
            const Vector3 out = up * std::cos(angle) + side * std::sin(angle);
            // The curve's middle lies halfway between the line's middle and the control point.
            const CameraRoute around = CameraRoute::Bowed(from, middle + out * (2.0f * bow * length), to);
            const float clearance = Clearance(around);
            // Equal room (to a millimetre) keeps the earlier direction, the first being up.
            if (clearance >= 0.0f && clearance > best + 1e-3f) {
                best = clearance;
                chosen = around;
            }
        }
        if (best >= 0.0f) return chosen;
    }
    route.kind = CameraRoute::Kind::Cut;
    return route;
}

float KeepOutSpace::ExitAlong(const Vector3& point, const Vector3& direction) const {
    float travelled = 0.0f;
    for (int round = 0; round < kPushSteps; ++round) {
        const Vector3 at = point + direction * travelled;
        const KeepOutCapsule* holding = nullptr;
        for (const KeepOutCapsule& volume : _volumes) {
            if (volume.SignedDistance(at) < 0.0f) {
                holding = &volume;
                break;
            }
        }
        if (!holding) return travelled;
        // The volume is convex: inside up to one distance along the line, outside beyond it.
        float inside = 0.0f;
        float outside = holding->radius + (at - ClosestOnSegment(at, holding->start, holding->end)).Magnitude() +
                        (holding->end - holding->start).Magnitude() + kSkin;
        for (int halving = 0; halving < kExitHalvings; ++halving) {
            const float middle = 0.5f * (inside + outside);
            (holding->SignedDistance(at + direction * middle) < 0.0f ? inside : outside) = middle;
        }
        travelled += outside + kSkin;
    }
    return std::numeric_limits<float>::max();
}

Vector3 KeepOutSpace::PushOut(const Vector3& point) const {
    if (!Contains(point)) return point;
    // Straight out of each volume that holds the point, and along the axes and diagonals: the
    // shortest way out of them all.
    std::vector<Vector3> ways;
    for (const KeepOutCapsule& volume : _volumes) {
        if (volume.SignedDistance(point) >= 0.0f) continue;
        const Vector3 out = point - ClosestOnSegment(point, volume.start, volume.end);
        const Vector3 along = volume.end - volume.start;
        if (out.SqrMagnitude() > 1e-12f) {
            ways.push_back(out.Normalized());
        } else {
            ways.push_back(along.SqrMagnitude() > 1e-12f ? Perpendicular(along.Normalized()) : Vector3::Up);
        }
    }
    for (int x = -1; x <= 1; ++x) {
        for (int y = -1; y <= 1; ++y) {
            for (int z = -1; z <= 1; ++z) {
                if (x != 0 || y != 0 || z != 0)
                    ways.push_back(Vector3{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}.Normalized());
            }
        }
    }
    Vector3 nearest = point;
    float shortest = std::numeric_limits<float>::max();
    for (const Vector3& way : ways) {
        const float distance = ExitAlong(point, way);
        if (distance < shortest) {
            shortest = distance;
            nearest = point + way * distance;
        }
    }
    return nearest;
}

}  // namespace blush
