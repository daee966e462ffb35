#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace blush {

// Draws a mesh deformed by its blend shapes (weights 0..100 per shape) and then by a pose: a
// placement of the whole mesh inside the object (position, rotation, scale), for a face that
// turns or nods without bones.
class SkinnedMeshRenderer final : public Renderer {
public:
    Mesh* sharedMesh() const { return _sharedMesh.Get(); }
    void SetSharedMesh(Mesh* mesh) { _sharedMesh = mesh; }

    // The weight of the mesh's blend shape `index`; 0, with an error line, for an index the
    // mesh has not.
    float GetBlendShapeWeight(int index) const;
    // Weights are clamped to 0..100; an index the mesh has not is logged and ignored.
    void SetBlendShapeWeight(int index, float weight);

    void SetPose(const Vector3& position, const Quaternion& rotation,
                 const Vector3& scale = Vector3::One);
    // The pose as a matrix, applied after the blend shapes.
    Matrix4x4 PoseMatrix() const;

    // Writes the deformed mesh, in this renderer's local space, into `mesh`: positions and
    // normals with the blend shapes and the pose applied, the uv sets and triangles as they are.
    // Without a shared mesh it logs an error and leaves `mesh` empty.
    void BakeMesh(Mesh& mesh) const;

    // The box around the deformed vertices.
    Bounds localBounds() const override;

    // Renderer's fields, "mesh", "blendShapeWeights", "posePosition", "poseRotation",
    // "poseScale".
    void Reflect(Fields& fields) override;

private:
    // The deformed positions and normals of the shared mesh (which must be set).
    void Deform(const Mesh& source, std::vector<Vector3>& positions,
                std::vector<Vector3>* normals) const;
    bool CheckIndex(int index, const char* operation) const;

    Ref<Mesh> _sharedMesh;
    std::vector<float> _weights;
    Vector3 _posePosition;
    Quaternion _poseRotation;
    Vector3 _poseScale{1.0f, 1.0f, 1.0f};
};

}  // namespace blush
