#include "game/flow/ScreenFootprint.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace blush {

namespace {

class Extent {
public:
    void Add(const Camera& camera, const Matrix4x4& toWorld, const std::vector<Vector3>& vertices) {
        for (const Vector3& vertex : vertices) {
            const Vector3 screen = camera.WorldToScreenPoint(toWorld.MultiplyPoint3x4(vertex));
            if (screen.z <= 0.0f) continue;
            if (!_any) {
                _min = _max = Vector2{screen.x, screen.y};
                _any = true;
                continue;
            }
            _min = Vector2{std::min(_min.x, screen.x), std::min(_min.y, screen.y)};
            _max = Vector2{std::max(_max.x, screen.x), std::max(_max.y, screen.y)};
        }
    }
    std::optional<Rect> Result() const {
        if (!_any) return std::nullopt;
        return Rect::MinMaxRect(_min.x, _min.y, _max.x, _max.y);
    }

private:
    bool _any = false;
    Vector2 _min;
    Vector2 _max;
};

}  // namespace

std::optional<Rect> ScreenFootprint(const GameObject& root, const Camera& camera) {
    Mesh scratch;
    return ScreenFootprint(root, camera, scratch);
}

std::optional<Rect> ScreenFootprint(const GameObject& root, const Camera& camera, Mesh& scratch) {
    Extent extent;
    for (const Renderer* renderer : root.GetComponentsInChildren<Renderer>()) {
        if (!renderer->Enabled()) continue;
        const Matrix4x4& toWorld = renderer->transform().LocalToWorldMatrix();
        if (const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(renderer)) {
            if (!skinned->sharedMesh()) continue;
            skinned->BakeMesh(scratch);
            extent.Add(camera, toWorld, scratch.vertices);
        } else if (const auto* filter = renderer->GetComponent<MeshFilter>(); filter && filter->sharedMesh()) {
            extent.Add(camera, toWorld, filter->sharedMesh()->vertices);
        }
    }
    return extent.Result();
}

}  // namespace blush
