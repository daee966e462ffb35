#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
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

// A fragment stage added to the batch (DrawBatch::AddShader); 0 is the batch's own, which
// follows BatchMode.
using BatchShaderId = std::uint32_t;

// What a draw with an added shader reads besides its vertices, the same for the whole draw.
struct BatchUniforms {
    // Maps the vertices' texture coordinates to the quad's own 0..1 square: uv x (x, y) + (z, w).
    std::array<float, 4> uvToQuad{1.0f, 1.0f, 0.0f, 0.0f};
    // The shader's numbers and colour.
    std::array<float, 4> values{};
    Color color = Color::White;
    bool operator==(const BatchUniforms&) const = default;
};

// Collects textured, coloured triangles (sprites, lines, particles, UI) and lines, and draws
// consecutive ones that share a texture, mode (or added shader and its uniforms), blend and
// primitive in one call. The state and the matrix are set for what follows; a change draws what
// was collected first.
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
    // Triangles drawn with an added shader: `texture` on unit 0, `uniforms` for the whole draw
    // (draws with equal uniforms share a call).
    void SetShaderState(std::uint32_t texture, BatchShaderId shader, const BatchUniforms& uniforms,
                        BatchBlend blend);
    // Builds a fragment stage over the batch's vertices and returns its id; 0, with the reason
    // in `error`, when it does not build. `body` is GLSL after a prelude that declares
    // `vUv`, `vColor`, `uTexture`, `uValues` (vec4), `uColor` (vec4), `out vec4 oColor` and
    // `vec2 QuadUv()` (the quad's own 0..1 coordinates). Valid until Shutdown.
    BatchShaderId AddShader(std::string_view name, std::string_view body, std::string& error);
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
        BatchShaderId shader = 0;
        BatchUniforms uniforms;
        bool operator==(const State&) const = default;
    };
    // An added shader's program and the locations of its uniforms.
    struct Shader {
        GlProgram program;
        int viewProjection = -1;
        int texture = -1;
        int uvToQuad = -1;
        int values = -1;
        int color = -1;
    };

    GlProgram _program;
    int _viewProjection = -1;
    int _texture = -1;
    int _mode = -1;
    std::uint32_t _vertexArray = 0;
    std::uint32_t _vertexBuffer = 0;
    std::size_t _bufferCapacity = 0;
    std::vector<BatchVertex> _vertices;
    // Added shaders; id i is entry i - 1.
    std::vector<Shader> _shaders;
    State _state;
    Matrix4x4 _matrix = Matrix4x4::Identity;
    GlyphAtlas* _atlas = nullptr;
    RenderStats* _stats = nullptr;
};

}  // namespace blush
