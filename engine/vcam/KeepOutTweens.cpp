#include "engine/vcam/KeepOutTweens.h"

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/vcam/KeepOutSpace.h"
#include "engine/vcam/VirtualCameraRegistry.h"

namespace blush {

namespace {

// How far the curve's ends are bowed along the departure and arrival directions, in lengths of
// the move.
constexpr float kBow = 0.5f;

bool Given(const Vector3& direction) {
    return direction.SqrMagnitude() > 1e-12f;
}

}  // namespace

Tween DOLocalMoveAround(Transform& transform, const Vector3& endValue, float duration, const Vector3& arrival,
                        const Vector3& departure) {
    KeepOutSpace space;
    VirtualCameraRegistry::Current().KeepOuts(space);
    const Transform* parent = transform.Parent();
    const Vector3 start = transform.Position();
    const Vector3 end = parent ? parent->TransformPoint(endValue) : endValue;
    const float reach = kBow * (end - start).Magnitude();
    CameraRoute route{CameraRoute::Kind::Straight, start, start, end, end};
    if (Given(arrival)) {
        const bool backAway = Given(departure) && !space.Empty() && space.SignedDistance(start) < kNearby;
        route = CameraRoute{CameraRoute::Kind::Around, start,
                            backAway ? start + departure.Normalized() * reach : start + (end - start) * (1.0f / 3.0f),
                            end - arrival.Normalized() * reach, end};
    }
    if (route.kind == CameraRoute::Kind::Straight || space.Between(start, end).Clearance(route) < 0.0f)
        route = space.Route(start, end);
    if (route.kind != CameraRoute::Kind::Around) return DOLocalMove(transform, endValue, duration);
    const auto toLocal = [parent](const Vector3& point) { return parent ? parent->InverseTransformPoint(point) : point; };
    const CameraRoute local{CameraRoute::Kind::Around, transform.LocalPosition(), toLocal(route.first),
                            toLocal(route.second), endValue};
    const Ref<Transform> moved(&transform);
    return Tween::To([] { return 0.0f; },
                     [moved, local](float progress) {
                         if (moved) moved->SetLocalPosition(local.At(progress));
                     },
                     1.0f, duration)
        .SetTarget(&transform);
}

}  // namespace blush
