#pragma once

#include <utility>
#include <vector>

#include "engine/math/Vector3.h"

namespace blush {

// A volume a camera keeps out of, in world space: the points within `radius` of the segment
// from `start` to `end` (a sphere when they are equal).
struct KeepOutCapsule {
    Vector3 start;
    Vector3 end;
    float radius = 0.0f;

    // Distance from `point` to the surface; negative inside.
    float SignedDistance(const Vector3& point) const;
};

// The way a camera goes from one place to another among keep-out volumes.
struct CameraRoute {
    enum class Kind {
        Straight,  // the straight line is clear
        Around,    // a curve (a cubic Bezier through `first` and `second`) goes round the volumes
        Cut,       // no way round was found: jump
    };

    Kind kind = Kind::Straight;
    Vector3 from;
    Vector3 first;
    Vector3 second;
    Vector3 to;

    // The curve bowed out through `control` (the quadratic Bezier from `from` to `to`).
    static CameraRoute Bowed(const Vector3& from, const Vector3& control, const Vector3& to);

    // The point at progress t (0 at `from`, 1 at `end`), ending at `end`: the destination as it
    // is now, which may have moved since the route was planned (the curve's end moves with it).
    // A cut is at `end` for any t > 0.
    Vector3 At(float t, const Vector3& end) const;
    Vector3 At(float t) const { return At(t, to); }
};

// The keep-out volumes of a moment, and the questions a camera asks of them: is a place or a
// path clear, which way goes round, where is the nearest place outside.
class KeepOutSpace {
public:
    // Straight lines and curves are checked in this many pieces.
    static constexpr int kCurvePieces = 24;

    KeepOutSpace() = default;
    explicit KeepOutSpace(std::vector<KeepOutCapsule> volumes) : _volumes(std::move(volumes)) {}

    const std::vector<KeepOutCapsule>& Volumes() const { return _volumes; }
    std::vector<KeepOutCapsule>& Volumes() { return _volumes; }
    bool Empty() const { return _volumes.empty(); }

    // Distance from `point` to the nearest volume's surface, negative inside one; a large
    // positive value without volumes.
    float SignedDistance(const Vector3& point) const;
    bool Contains(const Vector3& point) const { return SignedDistance(point) < 0.0f; }
    // The smallest distance between the segment and the volumes' surfaces, negative when it
    // enters one.
    float Clearance(const Vector3& from, const Vector3& to) const;
    // The same along a route (a cut has none: it passes through nothing).
    float Clearance(const CameraRoute& route) const;

    // The volumes that hold neither `from` nor `to`: those a way between them can keep out of.
    KeepOutSpace Between(const Vector3& from, const Vector3& to) const;

    // How to go from `from` to `to` among the volumes Between them: straight when that line
    // stays outside them; otherwise the curve that goes round them closest to the line,
    // choosing, among the bows that clear, the one with the most room; a cut when no bow up to
    // a few times the distance clears.
    CameraRoute Route(const Vector3& from, const Vector3& to) const;

    // The nearest point outside every volume: `point` itself when it is outside; otherwise the
    // nearest of the ways out straight from each volume holding it and along the axes and their
    // diagonals (so a point where volumes overlap leaves them all).
    Vector3 PushOut(const Vector3& point) const;

private:
    // How far along `direction` (a unit vector) `point` must go to be outside every volume.
    float ExitAlong(const Vector3& point, const Vector3& direction) const;

    std::vector<KeepOutCapsule> _volumes;
};

}  // namespace blush
