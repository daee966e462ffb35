/*
 * Deforms a shared mesh on the CPU without changing it. Deform() does the work on copies in a
 * fixed order: blend shapes, then bones, then the pose. BakeMesh() stores its result in another
 * mesh, and localBounds() runs it for positions alone. Bones depend on bind poses, which are taken
 * by SetBones(), read by Reflect() or, when the file gave no usable ones, taken in Awake().
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace blush {

// Without a mesh the count is 0, so every index fails and is logged. Both weight accessors call
// this before converting the index to an unsigned type.
bool SkinnedMeshRenderer::CheckIndex(int index, const char* operation) const {
    const Mesh* mesh = _sharedMesh.Get();
    const int count = mesh ? mesh->BlendShapeCount() : 0;
    if (index >= 0 && index < count)
        return true;
    Engine::Current().Log().Error(std::string(operation) + " on \"" + Name() +
                                      "\": no blend shape " + std::to_string(index) +
                                      " (the mesh has " + std::to_string(count) + ")",
                                  this);
    return false;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (!CheckIndex(index, "GetBlendShapeWeight"))
        return 0.0f;
    const auto slot = static_cast<std::size_t>(index);
    // The list grows only as far as the highest index set, so a valid shape past its end has
    // weight 0.
    return slot < _weights.size() ? _weights[slot] : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (!CheckIndex(index, "SetBlendShapeWeight"))
        return;
    const auto slot = static_cast<std::size_t>(index);
    // Setting shape 3 on an empty list makes four entries, the first three 0.
    if (slot >= _weights.size())
        _weights.resize(slot + 1, 0.0f);
    // NaN is tested first because std::clamp would let it through.
    _weights[slot] = std::isnan(weight) ? 0.0f : std::clamp(weight, 0.0f, 100.0f);
}

void SkinnedMeshRenderer::SetPose(const Vector3& position, const Quaternion& rotation,
                                  const Vector3& scale) {
    _posePosition = position;
    _poseRotation = rotation.Normalized();
    _poseScale = scale;
}

Matrix4x4 SkinnedMeshRenderer::PoseMatrix() const {
    return Matrix4x4::TRS(_posePosition, _poseRotation, _poseScale);
}

// Normals are optional: pass nullptr to skip them. If the source does not have one normal per
// vertex, the output normals are left empty rather than partly filled.
void SkinnedMeshRenderer::Deform(const Mesh& source, std::vector<Vector3>& positions,
                                 std::vector<Vector3>* normals) const {
    positions = source.vertices;
    const bool withNormals = normals && source.normals.size() == source.vertices.size();
    if (normals)
        *normals = withNormals ? source.normals : std::vector<Vector3>{};
    // The weight list may be shorter than the mesh's shapes, or longer after a change of mesh;
    // only the common part applies.
    const std::size_t shapes =
        std::min(_weights.size(), static_cast<std::size_t>(source.BlendShapeCount()));
    for (std::size_t s = 0; s < shapes; ++s) {
        // Weights set in a file skip the setter; keep them in range here too.
        const float weight =
            std::isnan(_weights[s]) ? 0.0f : std::clamp(_weights[s], 0.0f, 100.0f) / 100.0f;
        if (weight == 0.0f)
            continue;
        // Deltas are added in proportion to the weight, so shapes accumulate: weight 50 gives 0.5,
        // and a delta of (0, 2, 0) moves the vertex up by 1.
        const BlendShape& shape = source.GetBlendShape(static_cast<int>(s));
        for (std::size_t v = 0; v < positions.size() && v < shape.deltaVertices.size(); ++v) {
            positions[v] += shape.deltaVertices[v] * weight;
        }
        if (withNormals) {
            for (std::size_t v = 0; v < normals->size() && v < shape.deltaNormals.size(); ++v) {
                (*normals)[v] += shape.deltaNormals[v] * weight;
            }
        }
    }
    if (!_bones.empty()) {
        const std::vector<Matrix4x4> skins = SkinMatrices();
        // Normals need the inverse transpose to stay perpendicular to the surface under uneven
        // scale. It is worked out once per bone, not once per vertex.
        std::vector<Matrix4x4> normalSkins;
        if (withNormals) {
            for (const Matrix4x4& skin : skins) normalSkins.push_back(skin.Inverse().Transpose());
        }
        for (std::size_t v = 0; v < positions.size() && v < _boneIndices.size(); ++v) {
            const std::int32_t bone = _boneIndices[v];
            if (bone < 0 || static_cast<std::size_t>(bone) >= skins.size()) continue;
            const auto slot = static_cast<std::size_t>(bone);
            positions[v] = skins[slot].MultiplyPoint3x4(positions[v]);
            if (withNormals) (*normals)[v] = normalSkins[slot].MultiplyVector((*normals)[v]).Normalized();
        }
    }
    const Matrix4x4 pose = PoseMatrix();
    for (Vector3& position : positions)
        position = pose.MultiplyPoint3x4(position);
    if (withNormals) {
        // Normals take the inverse scale, so they stay across a squashed surface; a zero scale
        // leaves that axis alone rather than dividing by it.
        const auto inverse = [](float scale) { return scale != 0.0f ? 1.0f / scale : 1.0f; };
        const Vector3 unscale{inverse(_poseScale.x), inverse(_poseScale.y), inverse(_poseScale.z)};
        const Quaternion rotation = _poseRotation.Normalized();
        // The scale is undone before the rotation because the pose matrix scales along the mesh's
        // own axes first and then rotates.
        for (Vector3& normal : *normals)
            normal = (rotation * Vector3::Scale(normal, unscale)).Normalized();
    }
}

void SkinnedMeshRenderer::SetBones(const std::vector<Transform*>& bones) {
    _bones.assign(bones.begin(), bones.end());
    TakeBindPoses();
}

// Each bind pose takes a point from this object's space through the world into the bone's space. A
// missing bone gets the identity as a placeholder, so that _bindPoses keeps the same indices as
// _bones.
void SkinnedMeshRenderer::TakeBindPoses() {
    _bindPosesPending = false;
    _bindPoses.clear();
    const Matrix4x4& objectToWorld = transform().LocalToWorldMatrix();
    for (const Ref<Transform>& bone : _bones) {
        const Transform* placed = bone.Get();
        _bindPoses.push_back(placed ? placed->WorldToLocalMatrix() * objectToWorld : Matrix4x4::Identity);
    }
}

// Starts from identities, which leave vertices where they are; bones that are gone, and all bones
// while bind poses are pending or their count differs, keep them.
std::vector<Matrix4x4> SkinnedMeshRenderer::SkinMatrices() const {
    std::vector<Matrix4x4> skins(_bones.size(), Matrix4x4::Identity);
    if (_bindPosesPending || _bindPoses.size() != _bones.size()) return skins;
    const Matrix4x4 worldToObject = transform().WorldToLocalMatrix();
    for (std::size_t i = 0; i < _bones.size(); ++i) {
        if (const Transform* bone = _bones[i].Get()) {
            // Read right to left: object space to bone space at bind time, out to the world with
            // the bone's current placement, and back into object space. With the object at the
            // origin and a bone moved from x = 2 to x = 5, a vertex at x = 3 is 1 from the bone
            // and lands at x = 6. If nothing has moved, the product is the identity.
            skins[i] = worldToObject * bone->LocalToWorldMatrix() * _bindPoses[i];
        }
    }
    return skins;
}

void SkinnedMeshRenderer::Awake() {
    // Calling SetBones() after reading clears the flag, so its bind poses are not taken a second
    // time here.
    if (_bindPosesPending) TakeBindPoses();
}

void SkinnedMeshRenderer::BakeMesh(Mesh& mesh) const {
    mesh.Clear();
    const Mesh* source = _sharedMesh.Get();
    if (!source) {
        Engine::Current().Log().Error("BakeMesh on \"" + Name() + "\": the renderer has no mesh",
                                      this);
        return;
    }
    std::vector<Vector3> positions, normals;
    Deform(*source, positions, &normals);
    mesh.vertices = std::move(positions);
    mesh.normals = std::move(normals);
    mesh.uv = source->uv;
    mesh.uv2 = source->uv2;
    // Sub-meshes keep their count and order, so the material slots still match the baked mesh.
    mesh.SetSubMeshCount(source->SubMeshCount());
    for (int subMesh = 0; subMesh < source->SubMeshCount(); ++subMesh) {
        mesh.SetTriangles(source->GetTriangles(subMesh), subMesh);
    }
    mesh.RecalculateBounds();
}

// Deforms every vertex on each call, so the cost grows with the mesh. The empty check is needed
// because the first position starts the box.
Bounds SkinnedMeshRenderer::localBounds() const {
    const Mesh* source = _sharedMesh.Get();
    if (!source || source->vertices.empty())
        return Bounds{};
    std::vector<Vector3> positions;
    Deform(*source, positions, nullptr);
    Vector3 min = positions.front(), max = positions.front();
    for (const Vector3& position : positions) {
        min = Vector3::Min(min, position);
        max = Vector3::Max(max, position);
    }
    return Bounds::FromMinMax(min, max);
}

void SkinnedMeshRenderer::Reflect(Fields& fields) {
    Renderer::Reflect(fields);
    fields.Field("mesh", _sharedMesh);
    fields.Field("blendShapeWeights", _weights);
    fields.Field("posePosition", _posePosition);
    fields.Field("poseRotation", _poseRotation);
    fields.Field("poseScale", _poseScale);
    fields.Field("bones", _bones);
    fields.Field("boneIndices", _boneIndices);
    // The matrices travel as one flat list, filled before the field call when writing and unpacked
    // after it when reading. While bind poses are pending, an empty list is written.
    std::vector<float> bindPoses;
    if (!fields.Reading()) {
        for (const Matrix4x4& bindPose : _bindPoses) {
            for (const auto& column : bindPose.m) bindPoses.insert(bindPoses.end(), column, column + 4);
        }
    }
    fields.Field("bindPoses", bindPoses);
    if (fields.Reading()) {
        _bindPoses.clear();
        // Assume the bind poses are missing until a complete list proves otherwise: two bones need
        // exactly 32 numbers.
        _bindPosesPending = !_bones.empty();
        if (!_bones.empty() && bindPoses.size() == _bones.size() * 16) {
            for (std::size_t b = 0; b < _bones.size(); ++b) {
                Matrix4x4 bindPose;
                for (int column = 0; column < 4; ++column) {
                    for (int row = 0; row < 4; ++row) {
                        // Bone 1, column 2, row 3 is at 16 + 8 + 3 = 27, the order in which the
                        // writing branch appends the columns.
                        bindPose.m[column][row] = bindPoses[b * 16 + static_cast<std::size_t>(column * 4 + row)];
                    }
                }
                _bindPoses.push_back(bindPose);
            }
            _bindPosesPending = false;
        }
    }
}

}  // namespace blush
