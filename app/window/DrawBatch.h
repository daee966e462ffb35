#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/window/GlProgram.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace blush {

class GlyphAtlas;
struct RenderStats;

// A vertex of the batched draws: position (in the space of the batch's matrix), texture
// coordinates and colour.
struct BatchVertex {
    Vector3 position;
    Vector2 uv;
    Color color;
};

// How a batch's fragments take their colour from the texture.
enum class BatchMode {
    Textured,   // vertex colour x texture
    Coverage,   // vertex colour, alpha x the texture's red channel (glyph bitmaps)
    SoftDisc,   // vertex colour, alpha fading out towards the rim of the uv square (particles)
};

enum class BatchBlend { Alpha, Additive };

enum class BatchPrimitive { Triangles, Lines };

// Collects textured, coloured triangles (sprites, lines, particles, UI) and lines, and draws
// consecutive ones that share a texture, mode, blend and primitive in one call. The state and
// the matrix are set for what follows; a change draws what was collected first.
//
// Needs a current GL context from Init to Shutdown.
class DrawBatch {
public:
    DrawBatch() = default;
    DrawBatch(const DrawBatch&) = delete;
    DrawBatch& operator=(const DrawBatch&) = delete;

    // False, with the reason in `error`, when the batch program does not build.
    bool Init(std::string& error);
    void Shutdown();

    // Starts drawing with a matrix from the vertices' space to clip space. `atlas`, when
    // given, uploads its new glyphs before each draw.
    void Begin(const Matrix4x4& viewProjection, GlyphAtlas* atlas, RenderStats& stats);
    void SetState(std::uint32_t texture, BatchMode mode, BatchBlend blend,
                  BatchPrimitive primitive = BatchPrimitive::Triangles);
    void Triangle(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c);
    // Corners in order around the quad.
    void Quad(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c,
              const BatchVertex& d);
    // A convex polygon as a fan around its first point.
    void Fan(std::span<const BatchVertex> points);
    void Line(const BatchVertex& a, const BatchVertex& b);
    // Draws what was collected.
    void Flush();
    // Flushes and stops.
    void End();

private:
    struct State {
        std::uint32_t texture = 0;
        BatchMode mode = BatchMode::Textured;
        BatchBlend blend = BatchBlend::Alpha;
        BatchPrimitive primitive = BatchPrimitive::Triangles;
        bool operator==(const State&) const = default;
    };

    GlProgram _program;
    int _viewProjection = -1;
    int _texture = -1;
    int _mode = -1;
    std::uint32_t _vertexArray = 0;
    std::uint32_t _vertexBuffer = 0;
    std::size_t _bufferCapacity = 0;
    std::vector<BatchVertex> _vertices;
    State _state;
    Matrix4x4 _matrix = Matrix4x4::Identity;
    GlyphAtlas* _atlas = nullptr;
    RenderStats* _stats = nullptr;
};

}  // namespace blush
