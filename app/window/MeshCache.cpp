/*
 * Keeps GPU copies in two tables, one by mesh id and one by skinned renderer id, and uploads again
 * only after a change. For compares version numbers; ForSkinned compares a key of the floats that
 * shape the result and bakes into a mesh the entry owns. Both end in Upload, which interleaves the
 * vertices and joins the sub-meshes' indices in one buffer. Each entry holds a Ref to its owner,
 * by which EndFrame finds the copies to delete.
 */
#include "app/window/MeshCache.h"

#include <GL/glcorearb.h>

#include <cstddef>

#include "app/window/RenderStats.h"
#include "engine/core/Transform.h"

namespace blush {

namespace {

// Position, normal, uv, uv2.
constexpr int kFloatsPerVertex = 10;

void AppendMatrix(std::vector<float>& key, const Matrix4x4& matrix) {
    for (const auto& column : matrix.m)
        key.insert(key.end(), std::begin(column), std::end(column));
}

// With a buffer bound, GL reads the pointer argument as a byte offset into it.
const void* ByteOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

}  // namespace

void MeshCache::Shutdown() {
    for (auto* table : {&_meshes, &_skinned}) {
        for (auto& [id, entry] : *table)
            Release(entry.gpu);
        table->clear();
    }
}

const GpuMesh* MeshCache::For(const Mesh& mesh, RenderStats& stats) {
    // The first lookup makes an empty entry of version 0; the difference from the mesh's version
    // is what starts the first upload.
    Entry& entry = _meshes[mesh.InstanceId()];
    // The cast only serves the Ref, which the cache uses to see whether the owner still exists.
    if (!entry.owner)
        entry.owner = const_cast<Mesh*>(&mesh);
    if (entry.version != mesh.Version()) {
        entry.version = mesh.Version();
        Upload(entry, mesh, stats);
    }
    // Map entries keep their address when the table grows, so the pointer holds until EndFrame or
    // Shutdown removes the entry or releases its copy.
    return entry.empty ? nullptr : &entry.gpu;
}

const GpuMesh* MeshCache::ForSkinned(const SkinnedMeshRenderer& renderer, RenderStats& stats) {
    if (!renderer.sharedMesh())
        return nullptr;
    Entry& entry = _skinned[renderer.InstanceId()];
    if (!entry.owner)
        entry.owner = const_cast<SkinnedMeshRenderer*>(&renderer);
    const Mesh& source = *renderer.sharedMesh();
    std::vector<float> key = BakeKey(renderer);
    // Weights and poses can be equal for two meshes or two versions of one, so source id and
    // version are compared besides the key.
    if (!entry.baked || key != entry.bakeKey || entry.sourceId != source.InstanceId() ||
        entry.version != source.Version()) {
        if (!entry.baked)
            entry.baked = std::make_unique<Mesh>();
        renderer.BakeMesh(*entry.baked);
        entry.bakeKey = std::move(key);
        entry.sourceId = source.InstanceId();
        entry.version = source.Version();
        ++stats.skinnedBakes;
        Upload(entry, *entry.baked, stats);
    }
    return entry.empty ? nullptr : &entry.gpu;
}

std::vector<float> MeshCache::BakeKey(const SkinnedMeshRenderer& renderer) {
    const Mesh& mesh = *renderer.sharedMesh();
    std::vector<float> key;
    key.reserve(16 + static_cast<std::size_t>(mesh.BlendShapeCount()) + renderer.bones().size() * 16);
    for (int shape = 0; shape < mesh.BlendShapeCount(); ++shape)
        key.push_back(renderer.GetBlendShapeWeight(shape));
    AppendMatrix(key, renderer.PoseMatrix());
    if (!renderer.bones().empty()) {
        // Bones are taken in the renderer's space, so moving both together need not cause a new
        // bake, rounding aside.
        const Matrix4x4 toRenderer = renderer.transform().WorldToLocalMatrix();
        for (const auto& bone : renderer.bones()) {
            // A missing bone adds one float instead of 16, so losing a single bone changes the
            // key's length and forces a bake.
            if (const Transform* placed = bone.Get())
                AppendMatrix(key, toRenderer * placed->LocalToWorldMatrix());
            else
                key.push_back(0.0f);
        }
    }
    return key;
}

void MeshCache::Upload(Entry& entry, const Mesh& mesh, RenderStats& stats) {
    const std::size_t count = mesh.vertices.size();
    std::vector<std::uint32_t> indices;
    std::vector<GpuMesh::Range> ranges;
    for (int sub = 0; sub < mesh.SubMeshCount(); ++sub) {
        const auto& triangles = mesh.GetTriangles(sub);
        // Sub-meshes of 6 and 3 indices give the ranges {0, 6} and {6, 3}. Empty ones get a range
        // too, which keeps positions equal to sub-mesh numbers.
        ranges.push_back({static_cast<std::uint32_t>(indices.size()),
                          static_cast<std::uint32_t>(triangles.size())});
        indices.insert(indices.end(), triangles.begin(), triangles.end());
    }
    // An entry that becomes empty keeps its older GL objects for reuse, while callers get nullptr.
    entry.empty = count == 0 || indices.empty();
    if (entry.empty)
        return;

    std::vector<float> vertices(count * kFloatsPerVertex, 0.0f);
    // An attribute counts only with one element per vertex; otherwise its floats stay zero.
    const bool hasNormals = mesh.normals.size() == count;
    const bool hasUv = mesh.uv.size() == count;
    const bool hasUv2 = mesh.uv2.size() == count;
    for (std::size_t i = 0; i < count; ++i) {
        float* out = &vertices[i * kFloatsPerVertex];
        out[0] = mesh.vertices[i].x;
        out[1] = mesh.vertices[i].y;
        out[2] = mesh.vertices[i].z;
        if (hasNormals) {
            out[3] = mesh.normals[i].x;
            out[4] = mesh.normals[i].y;
            out[5] = mesh.normals[i].z;
        }
        if (hasUv) {
            out[6] = mesh.uv[i].x;
            out[7] = mesh.uv[i].y;
        }
        if (hasUv2) {
            out[8] = mesh.uv2[i].x;
            out[9] = mesh.uv2[i].y;
        }
    }

    GpuMesh& gpu = entry.gpu;
    // Names and layout are made once. The vertex array remembers the attribute pointers and the
    // index buffer, but not the GL_ARRAY_BUFFER binding, so a later upload binds that one again.
    if (gpu.vertexArray == 0) {
        glGenVertexArrays(1, &gpu.vertexArray);
        glGenBuffers(1, &gpu.vertexBuffer);
        glGenBuffers(1, &gpu.indexBuffer);
        glBindVertexArray(gpu.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
        // 40 bytes per vertex: position at 0, normal at 12, uv at 24, uv2 at 32.
        constexpr GLsizei stride = kFloatsPerVertex * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, ByteOffset(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, ByteOffset(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, ByteOffset(6 * sizeof(float)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, ByteOffset(8 * sizeof(float)));
    } else {
        glBindVertexArray(gpu.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    // Unbinding keeps later index buffer bindings from being recorded in this vertex array.
    glBindVertexArray(0);
    gpu.subMeshes = std::move(ranges);
    ++stats.meshUploads;
}

void MeshCache::EndFrame() {
    for (auto* table : {&_meshes, &_skinned}) {
        for (auto it = table->begin(); it != table->end();) {
            if (!it->second.owner) {
                // GpuMesh has no destructor that deletes GL objects, so they must be released
                // before the entry is erased.
                Release(it->second.gpu);
                it = table->erase(it);
            } else {
                ++it;
            }
        }
    }
}

void MeshCache::Release(GpuMesh& gpu) {
    if (gpu.vertexArray != 0)
        glDeleteVertexArrays(1, &gpu.vertexArray);
    if (gpu.vertexBuffer != 0)
        glDeleteBuffers(1, &gpu.vertexBuffer);
    if (gpu.indexBuffer != 0)
        glDeleteBuffers(1, &gpu.indexBuffer);
    // Zeroed names make a second Release do nothing.
    gpu = GpuMesh{};
}

}  // namespace blush
