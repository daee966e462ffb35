#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace blush {

class Transform;

// Draws a mesh deformed by its blend shapes (weights 0..100 per shape), then by optional rigid
// bones (each vertex follows one bone transform, such as an animated part of a character), and
// then by a pose: a placement of the whole mesh inside the object (position, rotation, scale),
// for a face that turns or nods without bones.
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

    // Rigid bones. Setting them takes each bone's bind pose from the bones' and this object's
    // current placement: a vertex moves with its bone from there on. A destroyed bone leaves its
    // vertices at their bind placement. Without bones the mesh is not skinned.
    void SetBones(const std::vector<Transform*>& bones);
    const std::vector<Ref<Transform>>& bones() const { return _bones; }
    // One bone index per vertex; -1, an index past the bones, or a vertex past the list follows
    // no bone.
    void SetBoneIndices(std::vector<std::int32_t> indices) { _boneIndices = std::move(indices); }
    const std::vector<std::int32_t>& boneIndices() const { return _boneIndices; }
    // Takes the bind poses again from the current placement.
    void TakeBindPoses();

    // Writes the deformed mesh, in this renderer's local space, into `mesh`: positions and
    // normals with the blend shapes, the bones and the pose applied, the uv sets and triangles as they are.
    // Without a shared mesh it logs an error and leaves `mesh` empty.
    void BakeMesh(Mesh& mesh) const;

    // The box around the deformed vertices.
    Bounds localBounds() const override;

    void Awake() override;

    // Renderer's fields, "mesh", "blendShapeWeights", "posePosition", "poseRotation",
    // "poseScale", and for bones "bones" (paths), "boneIndices" and "bindPoses" (16 numbers per
    // bone, column by column; when absent or of the wrong length they are taken at Awake).
    void Reflect(Fields& fields) override;

private:
    // The deformed positions and normals of the shared mesh (which must be set).
    void Deform(const Mesh& source, std::vector<Vector3>& positions,
                std::vector<Vector3>* normals) const;
    bool CheckIndex(int index, const char* operation) const;
    // The matrices that move each bone's vertices from the bind placement to the current one,
    // in this object's space.
    std::vector<Matrix4x4> SkinMatrices() const;

    Ref<Mesh> _sharedMesh;
    std::vector<float> _weights;
    Vector3 _posePosition;
    Quaternion _poseRotation;
    Vector3 _poseScale{1.0f, 1.0f, 1.0f};
    std::vector<Ref<Transform>> _bones;
    std::vector<std::int32_t> _boneIndices;
    // For each bone: this object's space to the bone's space, at bind time.
    std::vector<Matrix4x4> _bindPoses;
    // Bones read from a file without bind poses take them at Awake; until then they do not move
    // their vertices.
    bool _bindPosesPending = false;
};

}  // namespace blush
