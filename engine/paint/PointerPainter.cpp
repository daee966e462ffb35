/*
 * Turns a held mouse button into an unbroken stroke. Each Update casts a ray from the main camera
 * through the pointer, and Join fills the stretch from the previous hit with further points, which
 * OnSurface puts back on the geometry. Every point then goes to every usable brush. The stroke's
 * state is _joining and _lastHit: an Update that gives no hit ends the stroke, so the next hit
 * starts with a single stamp and draws no line across the gap.
 */
#include "engine/paint/PointerPainter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace blush {

namespace {

// Halvings of one joining segment at most (2^12 stamps, past the per-frame cap anyway).
constexpr int kMaxJoinDepth = 12;

}  // namespace

void PointerPainter::SetMaxDistance(float distance) {
    if (!(distance > 0.0f)) {
        Engine::Current().Log().Error("Pointer painter on \"" + Name() + "\": maxDistance must be above 0, got " +
                                          std::to_string(distance) + "; keeping " + std::to_string(_maxDistance),
                                      this);
        return;
    }
    _maxDistance = distance;
}

std::vector<SphereBrush*> PointerPainter::UsableBrushes() const {
    std::vector<SphereBrush*> usable;
    // The object's own brushes serve only when the list is empty; a list whose brushes are all
    // disabled or gone gives no brushes at all.
    if (_brushes.empty()) {
        for (SphereBrush* brush : gameObject().GetComponents<SphereBrush>()) {
            if (brush->IsActiveAndEnabled())
                usable.push_back(brush);
        }
        return usable;
    }
    for (const Ref<SphereBrush>& brush : _brushes) {
        if (SphereBrush* live = brush.Get(); live && live->IsActiveAndEnabled())
            usable.push_back(live);
    }
    return usable;
}

// Without this, painting after a re-enable could join on from the old hit.
void PointerPainter::OnDisable() {
    _joining = false;
}

void PointerPainter::Update() {
    Engine& engine = Engine::Current();
    const Input& input = engine.InputState();
    if (!input.GetMouseButton(0)) {
        _joining = false;
        return;
    }
    const Camera* camera = Camera::Main();
    if (!camera) {
        if (!_reportedNoCamera) {
            _reportedNoCamera = true;
            engine.Log().Warning("Pointer painter on \"" + Name() + "\": there is no main camera to paint through",
                                 this);
        }
        _joining = false;
        return;
    }
    const std::vector<SphereBrush*> brushes = UsableBrushes();
    if (brushes.empty()) {
        _joining = false;
        return;
    }
    RaycastHit hit;
    if (!Physics::Raycast(camera->ScreenPointToRay(input.MousePosition()), hit, _maxDistance, _layerMask)) {
        _joining = false;
        return;
    }

    std::vector<Vector3> points;
    if (_joining) {
        float smallest = brushes.front()->Radius();
        for (const SphereBrush* brush : brushes)
            smallest = std::min(smallest, brush->Radius());
        // Half the smallest radius, so that neighbouring stamps of even the smallest brush
        // overlap.
        Join(*camera, _lastHit, hit.point, smallest * 0.5f, 0, points);
    } else {
        points.push_back(hit.point);
    }
    _joining = true;
    _lastHit = hit.point;
    for (const Vector3& point : points) {
        for (SphereBrush* brush : brushes)
            brush->Paint(point);
    }
}

void PointerPainter::Join(const Camera& camera, const Vector3& from, const Vector3& to, float spacing,
                          int depth, std::vector<Vector3>& points) const {
    if (static_cast<int>(points.size()) >= kMaxStampsPerFrame)
        return;
    // Only `to` is added, as `from` was passed on before. With spacing 0.25, a flat segment of
    // length 1 gives points at 0.25, 0.5, 0.75 and 1. The depth limit ends the halving when
    // spacing is 0.
    if (Vector3::Distance(from, to) <= spacing || depth >= kMaxJoinDepth) {
        points.push_back(to);
        return;
    }
    // The straight midpoint may lie inside or above a curved surface, so it is moved to the point
    // the camera's ray hits there.
    const Vector3 middle = OnSurface(camera, (from + to) * 0.5f);
    Join(camera, from, middle, spacing, depth + 1, points);
    Join(camera, middle, to, spacing, depth + 1, points);
}

Vector3 PointerPainter::OnSurface(const Camera& camera, const Vector3& point) const {
    const Vector3 screen = camera.WorldToScreenPoint(point);
    if (!(screen.z > 0.0f))
        return point;
    RaycastHit hit;
    if (!Physics::Raycast(camera.ScreenPointToRay(screen), hit, _maxDistance, _layerMask))
        return point;
    return hit.point;
}

void PointerPainter::Reflect(Fields& fields) {
    fields.Field("brushes", _brushes);
    // Stored signed, so that -1 reads as every layer.
    std::int64_t mask = static_cast<std::int32_t>(_layerMask);
    fields.Field("layerMask", mask);
    const float distance = _maxDistance;
    fields.Field("maxDistance", _maxDistance);
    if (!fields.Reading())
        return;
    // A stored -1 becomes 4294967295, all 32 bits set.
    _layerMask = static_cast<std::uint32_t>(mask);
    if (!(_maxDistance > 0.0f)) {
        const float bad = _maxDistance;
        // The old value goes back first, as SetMaxDistance rejects the bad one and reports the
        // value it keeps.
        _maxDistance = distance;
        SetMaxDistance(bad);
    }
}

}  // namespace blush
