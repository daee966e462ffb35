#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/window/GlProgram.h"
#include "app/window/MaterialLook.h"
#include "engine/math/Matrix4x4.h"

namespace blush {

class Camera;
class DrawBatch;
class Engine;
class LineRenderer;
class Logger;
class Material;
class MeshCache;
class ParticleSystem;
class Renderer;
class SpriteRenderer;
class TextureCache;
struct CameraView;
struct GpuMesh;
struct RenderStats;

// The 3D part of a camera's view: mesh renderers (their sub-meshes, one material each),
// skinned meshes, sprites, line renderers, particle systems as camera-facing quads and the
// debug outlines. Opaque meshes draw first, near to far, with depth; blended things (meshes
// with a transparent material, sprites, lines, particles) follow, by sorting order and then
// far to near, without writing depth.
//
// Lighting: one directional light that comes from above and a little to the left of the
// viewer, so each camera station sees its subject lit, plus an ambient term and a little rim
// light at grazing angles (MaterialLook tells which materials are lit).
//
// Needs a current GL context from Init to Shutdown.
class WorldPass {
public:
    WorldPass(TextureCache& textures, MeshCache& meshes, DrawBatch& batch);
    WorldPass(const WorldPass&) = delete;
    WorldPass& operator=(const WorldPass&) = delete;

    // False, with the reason in `error`, when the mesh program does not build.
    bool Init(Logger& log, std::string& error);
    void Shutdown();

    // Gathers the renderers and particle systems that can be seen this frame (enabled, on
    // active objects).
    void Collect(Engine& engine);
    // Draws what the camera sees into the bound framebuffer and viewport.
    void Draw(const Camera& camera, const CameraView& view, RenderStats& stats);
    // Draws the debug outlines for the camera.
    void DrawDebugShapes(const CameraView& view, RenderStats& stats);

private:
    enum class Kind { Mesh, Sprite, Line, Particles };
    struct Item {
        Kind kind = Kind::Mesh;
        const Renderer* renderer = nullptr;
        const ParticleSystem* particles = nullptr;
        const GpuMesh* mesh = nullptr;
        int subMesh = 0;
        MaterialLook look;
        bool useUv2 = false;
        Matrix4x4 model;
        float depth = 0.0f;
        int sortingOrder = 0;
    };

    void AddMeshItems(const Renderer& renderer, const GpuMesh& mesh, const CameraView& view);
    void DrawMesh(const Item& item, RenderStats& stats);
    void DrawSprite(const SpriteRenderer& sprite, RenderStats& stats);
    void DrawLine(const LineRenderer& line, const CameraView& view, RenderStats& stats);
    void DrawParticles(const ParticleSystem& system, const CameraView& view, RenderStats& stats);
    void UseMeshProgram(const CameraView& view);

    TextureCache& _textures;
    MeshCache& _meshes;
    DrawBatch& _batch;
    Logger* _log = nullptr;
    GlProgram _program;
    struct Uniforms {
        int model = -1;
        int viewProjection = -1;
        int normalMatrix = -1;
        int color = -1;
        int emission = -1;
        int mainTex = -1;
        int lit = -1;
        int blended = -1;
        int useUv2 = -1;
        int toLight = -1;
        int viewer = -1;
        int ambient = -1;
        int lightColor = -1;
        int striped = -1;
        int stripePeriod = -1;
        int pull = -1;
    } _uniforms;

    // Gathered by Collect for the frame being drawn.
    std::vector<Renderer*> _renderers;
    std::vector<ParticleSystem*> _particleSystems;
    std::vector<Item> _opaque;
    std::vector<Item> _blended;
};

}  // namespace blush
