#include "app/window/DrawBatch.h"

#include <GL/glcorearb.h>

#include <cstddef>
#include <utility>

#include "app/window/GlyphAtlas.h"
#include "app/window/RenderStats.h"

namespace blush {

namespace {

// Three position, two uv and four colour floats; the attribute layout in Init relies on these
// counts.
static_assert(sizeof(BatchVertex) == 9 * sizeof(float), "batch vertices are nine packed floats");

// The locations 0 to 2 must match the attribute indices enabled in Init.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uMode;
out vec4 oColor;
void main() {
    vec4 color = vColor;
    if (uMode == 0) {
        color *= texture(uTexture, vUv);
    } else if (uMode == 1) {
        color.a *= texture(uTexture, vUv).r;
    } else {
        float distance = length(vUv * 2.0 - 1.0);
        color.a *= 1.0 - smoothstep(0.4, 1.0, distance);
    }
    oColor = color;
}
)";

// Declarations every added shader's body starts from.
constexpr const char* kShaderPrelude = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec4 uUvToQuad;
uniform vec4 uValues;
uniform vec4 uColor;
out vec4 oColor;
vec2 QuadUv() {
    return vUv * uUvToQuad.xy + uUvToQuad.zw;
}
)";

// With a buffer bound, glVertexAttribPointer reads its pointer argument as a byte offset into that
// buffer.
const void* ByteOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

}  // namespace

bool DrawBatch::Init(std::string& error) {
    if (!_program.Build("batch", kVertexShader, kFragmentShader, error))
        return false;
    _viewProjection = _program.Uniform("uViewProjection");
    _texture = _program.Uniform("uTexture");
    _mode = _program.Uniform("uMode");
    glGenVertexArrays(1, &_vertexArray);
    glGenBuffers(1, &_vertexBuffer);
    // The vertex array records the attribute layout along with the buffer bound at each pointer
    // call, so both must be bound first.
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    constexpr GLsizei stride = sizeof(BatchVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, ByteOffset(offsetof(BatchVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, ByteOffset(offsetof(BatchVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, ByteOffset(offsetof(BatchVertex, color)));
    glBindVertexArray(0);
    _vertices.reserve(4096);
    return true;
}

BatchShaderId DrawBatch::AddShader(std::string_view name, std::string_view body,
                                  std::string& error) {
    const std::string fragment = std::string(kShaderPrelude) + std::string(body);
    Shader shader;
    if (!shader.program.Build(name, kVertexShader, fragment.c_str(), error))
        return 0;
    shader.viewProjection = shader.program.Uniform("uViewProjection");
    shader.texture = shader.program.Uniform("uTexture");
    shader.uvToQuad = shader.program.Uniform("uUvToQuad");
    shader.values = shader.program.Uniform("uValues");
    shader.color = shader.program.Uniform("uColor");
    _shaders.push_back(std::move(shader));
    return static_cast<BatchShaderId>(_shaders.size());
}

void DrawBatch::Shutdown() {
    _shaders.clear();
    _program.Reset();
    if (_vertexBuffer != 0)
        glDeleteBuffers(1, &_vertexBuffer);
    if (_vertexArray != 0)
        glDeleteVertexArrays(1, &_vertexArray);
    _vertexBuffer = _vertexArray = 0;
    _bufferCapacity = 0;
}

void DrawBatch::Begin(const Matrix4x4& viewProjection, GlyphAtlas* atlas, RenderStats& stats) {
    _atlas = atlas;
    _stats = &stats;
    // Vertices still pending are dropped, not drawn, so the previous pass must have been ended
    // first.
    _vertices.clear();
    _matrix = viewProjection;
}

void DrawBatch::SetState(std::uint32_t texture, BatchMode mode, BatchBlend blend,
                         BatchPrimitive primitive) {
    const State next{texture, mode, blend, primitive, 0, BatchUniforms{}};
    if (next == _state)
        return;
    Flush();
    _state = next;
}

void DrawBatch::SetShaderState(std::uint32_t texture, BatchShaderId shader,
                               const BatchUniforms& uniforms, BatchBlend blend) {
    const State next{texture, BatchMode::Textured, blend, BatchPrimitive::Triangles, shader,
                     uniforms};
    if (next == _state)
        return;
    Flush();
    _state = next;
}

void DrawBatch::Triangle(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c) {
    _vertices.push_back(a);
    _vertices.push_back(b);
    _vertices.push_back(c);
}

void DrawBatch::Quad(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c,
                     const BatchVertex& d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
}

void DrawBatch::Fan(std::span<const BatchVertex> points) {
    // n points give n - 2 triangles, five giving three; fewer than three points give none.
    for (std::size_t i = 2; i < points.size(); ++i)
        Triangle(points[0], points[i - 1], points[i]);
}

// Needs BatchPrimitive::Lines to be set; under Triangles these two points would be taken as
// corners of a triangle.
void DrawBatch::Line(const BatchVertex& a, const BatchVertex& b) {
    _vertices.push_back(a);
    _vertices.push_back(b);
}

void DrawBatch::Flush() {
    if (_vertices.empty())
        return;
    if (!_program.Valid()) {
        _vertices.clear();
        return;
    }
    if (_atlas && _state.mode == BatchMode::Coverage)
        _atlas->Flush();
    const Shader* shader = _state.shader != 0 && _state.shader <= _shaders.size()
                               ? &_shaders[_state.shader - 1]
                               : nullptr;
    // Other draws may have used their own program since the last flush.
    if (shader) {
        const BatchUniforms& uniforms = _state.uniforms;
        shader->program.Use();
        glUniformMatrix4fv(shader->viewProjection, 1, GL_FALSE, &_matrix.m[0][0]);
        glUniform1i(shader->texture, 0);
        glUniform4fv(shader->uvToQuad, 1, uniforms.uvToQuad.data());
        glUniform4fv(shader->values, 1, uniforms.values.data());
        glUniform4f(shader->color, uniforms.color.r, uniforms.color.g, uniforms.color.b,
                    uniforms.color.a);
    } else {
        _program.Use();
        glUniformMatrix4fv(_viewProjection, 1, GL_FALSE, &_matrix.m[0][0]);
        glUniform1i(_texture, 0);
        glUniform1i(_mode, static_cast<GLint>(_state.mode));
    }
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    const std::size_t bytes = _vertices.size() * sizeof(BatchVertex);
    if (bytes > _bufferCapacity)
        _bufferCapacity = bytes * 2;
    // Fresh storage each time, so the driver need not wait for earlier draws that read the old.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_bufferCapacity), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _vertices.data());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _state.texture);
    glEnable(GL_BLEND);
    if (_state.blend == BatchBlend::Additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(_state.primitive == BatchPrimitive::Lines ? GL_LINES : GL_TRIANGLES, 0,
                 static_cast<GLsizei>(_vertices.size()));
    glBindVertexArray(0);
    if (_stats)
        ++_stats->drawCalls;
    _vertices.clear();
}

void DrawBatch::End() {
    Flush();
    _atlas = nullptr;
}

}  // namespace blush
