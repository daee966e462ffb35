#include "app/window/WorldPass.h"

#include <GL/glcorearb.h>

#include <algorithm>
#include <cmath>

#include "app/window/CameraView.h"
#include "app/window/DrawBatch.h"
#include "app/window/MeshCache.h"
#include "app/window/RenderStats.h"
#include "app/window/TextureCache.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace blush {

namespace {

constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec2 aUv2;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform int uUseUv2;
// The eye (w 1) of a perspective view, or the direction to the viewer (w 0) of an orthographic one.
uniform vec4 uViewer;
uniform float uPull;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    // Moved along the line of sight: the same pixels, only nearer the eye.
    if (uPull > 0.0 && uViewer.w > 0.5)
        world.xyz += (uViewer.xyz - world.xyz) * uPull;
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = uUseUv2 == 1 ? aUv2 : aUv;
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* kFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uLit;
uniform int uBlended;
uniform vec3 uToLight;
uniform vec4 uViewer;
uniform vec3 uAmbient;
uniform vec3 uLightColor;
uniform int uStriped;
uniform float uStripePeriod;
out vec4 oColor;
void main() {
    vec4 base = texture(uMainTex, vUv) * uColor;
    vec3 rgb = base.rgb;
    if (uStriped == 1) {
        // Diagonal bands on screen: the colour over 40% of each period, a pale tint of it over
        // the rest, with edges a pixel soft.
        float phase = fract((gl_FragCoord.x + gl_FragCoord.y) / uStripePeriod);
        float soft = 1.0 / uStripePeriod;
        float band = smoothstep(0.0, soft, phase) * (1.0 - smoothstep(0.4 - soft, 0.4, phase));
        rgb = mix(mix(base.rgb, vec3(1.0), 0.7), base.rgb, band);
    }
    float length2 = dot(vNormal, vNormal);
    if (uLit == 1 && length2 > 1e-8) {
        vec3 n = vNormal * inversesqrt(length2);
        vec3 v = uViewer.w > 0.5 ? normalize(uViewer.xyz - vWorld) : uViewer.xyz;
        float diffuse = max(dot(n, uToLight), 0.0);
        float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0);
        rgb = base.rgb * (uAmbient + uLightColor * diffuse) + base.rgb * (0.25 * rim);
    }
    // Opaque surfaces cover what is behind them, whatever their texture's alpha says.
    oColor = vec4(rgb + uEmission, uBlended == 1 ? base.a : 1.0);
}
)";

// The light's travel in the viewer's space: forward, down and a little to the right.
const Vector3 kLightTravelInView = Vector3{0.25f, -0.35f, 0.9f}.Normalized();
// Ambient and light add up to about one, for example 0.34 + 0.68 = 1.02 in red, so a surface
// facing the light keeps roughly its texture's brightness and one turned away keeps about a third.
constexpr float kAmbient[3] = {0.34f, 0.34f, 0.36f};
constexpr float kLightColor[3] = {0.68f, 0.67f, 0.64f};

// Layer n shows when bit n of the mask is set: a mask of 5 shows layers 0 and 2. The shift binds
// tighter than the `&`, so the bit is moved down before it is tested.
bool Sees(const Camera& camera, const Component& component) {
    return (camera.CullingMask() >> component.gameObject().Layer() & 1u) != 0;
}

// The upper 3x3 of the inverse transpose, column by column, for normals.
void NormalMatrix(const Matrix4x4& model, float out[9]) {
    // The inverse transpose keeps normals perpendicular to the surface under uneven scale: where x
    // is stretched by 2, the normal's x is halved. Matrices are stored as m[column][row], so
    // reading m[row][column] does the transposing.
    const Matrix4x4 inverse = model.Inverse();
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row)
            out[column * 3 + row] = inverse.m[row][column];
    }
}

// The sign of the 3x3 determinant tells whether the placement turns the mesh inside out: a scale
// of (-1, 1, 1) gives -1, while (-1, -1, 1) gives 1 and is only a half turn.
bool Mirrors(const Matrix4x4& model) {
    const float* x = model.m[0];
    const float* y = model.m[1];
    const float* z = model.m[2];
    const float det = x[0] * (y[1] * z[2] - y[2] * z[1]) - y[0] * (x[1] * z[2] - x[2] * z[1]) +
                      z[0] * (x[1] * y[2] - x[2] * y[1]);
    return det < 0.0f;
}

BatchVertex Vertex(const Vector3& position, float u, float v, const Color& color) {
    return BatchVertex{position, Vector2{u, v}, color};
}

}  // namespace

WorldPass::WorldPass(TextureCache& textures, MeshCache& meshes, DrawBatch& batch)
    : _textures(textures), _meshes(meshes), _batch(batch) {}

bool WorldPass::Init(Logger& log, std::string& error) {
    _log = &log;
    if (!_program.Build("mesh", kVertexShader, kFragmentShader, error))
        return false;
    _uniforms.model = _program.Uniform("uModel");
    _uniforms.viewProjection = _program.Uniform("uViewProjection");
    _uniforms.normalMatrix = _program.Uniform("uNormalMatrix");
    _uniforms.color = _program.Uniform("uColor");
    _uniforms.emission = _program.Uniform("uEmission");
    _uniforms.mainTex = _program.Uniform("uMainTex");
    _uniforms.lit = _program.Uniform("uLit");
    _uniforms.blended = _program.Uniform("uBlended");
    _uniforms.useUv2 = _program.Uniform("uUseUv2");
    _uniforms.toLight = _program.Uniform("uToLight");
    _uniforms.viewer = _program.Uniform("uViewer");
    _uniforms.ambient = _program.Uniform("uAmbient");
    _uniforms.lightColor = _program.Uniform("uLightColor");
    _uniforms.striped = _program.Uniform("uStriped");
    _uniforms.pull = _program.Uniform("uPull");
    _uniforms.stripePeriod = _program.Uniform("uStripePeriod");
    return true;
}

// Also drops the collected pointers, so they do not outlast the scene they came from.
void WorldPass::Shutdown() {
    _program.Reset();
    _renderers.clear();
    _particleSystems.clear();
}

void WorldPass::Collect(Engine& engine) {
    _renderers = engine.FindObjectsOfType<Renderer>();
    // Only tests that hold for every camera are made here. Layers are left to Draw, because each
    // camera has its own culling mask.
    std::erase_if(_renderers, [](const Renderer* renderer) { return !renderer->Enabled(); });
    _particleSystems = engine.FindObjectsOfType<ParticleSystem>();
    std::erase_if(_particleSystems, [](const ParticleSystem* system) {
        return !system->Enabled() || system->GetParticles().empty();
    });
}

void WorldPass::Draw(const Camera& camera, const CameraView& view, RenderStats& stats) {
    // Rebuilt for each call, since depth and visibility depend on the view.
    _opaque.clear();
    _blended.clear();
    for (const Renderer* renderer : _renderers) {
        if (!Sees(camera, *renderer))
            continue;
        const Matrix4x4& model = renderer->transform().LocalToWorldMatrix();
        if (const auto* meshRenderer = dynamic_cast<const MeshRenderer*>(renderer)) {
            const auto* filter = meshRenderer->GetComponent<MeshFilter>();
            const Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
            // A renderer without a filter, a mesh or a GPU copy is skipped without a message.
            if (const GpuMesh* gpu = mesh ? _meshes.For(*mesh, stats) : nullptr)
                AddMeshItems(*renderer, *gpu, view);
        } else if (const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(renderer)) {
            if (const GpuMesh* gpu = _meshes.ForSkinned(*skinned, stats))
                AddMeshItems(*renderer, *gpu, view);
        } else {
            Item item;
            item.renderer = renderer;
            item.model = model;
            item.sortingOrder = renderer->SortingOrder();
            if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(renderer)) {
                if (!sprite->sprite())
                    continue;
                item.kind = Kind::Sprite;
                item.depth = view.Depth(renderer->transform().Position());
            } else if (const auto* line = dynamic_cast<const LineRenderer*>(renderer)) {
                // One point spans no segment, and DrawLine relies on this check: it reads the last
                // element of its length list, which must not be empty.
                if (line->PositionCount() < 2)
                    continue;
                item.kind = Kind::Line;
                // Lines sort by the centre of their bounds, because their points may lie far from
                // the object's origin, which sprites and particle systems use.
                item.depth = view.Depth(line->bounds().center);
            } else {
                continue;
            }
            _blended.push_back(item);
        }
    }
    for (const ParticleSystem* system : _particleSystems) {
        if (!Sees(camera, *system))
            continue;
        Item item;
        // A particle item carries `particles` and no renderer, so only the Particles case below
        // may handle it.
        item.kind = Kind::Particles;
        item.particles = system;
        item.depth = view.Depth(system->transform().Position());
        _blended.push_back(item);
    }

    // Nearest first, so the depth test can reject hidden pixels before they are shaded.
    std::stable_sort(_opaque.begin(), _opaque.end(),
                     [](const Item& a, const Item& b) { return a.depth < b.depth; });
    // Sorting order outranks depth: an item of order 0 at depth 2 is drawn before one of order 1
    // at depth 9. Within one order the farthest goes first, because alpha blending needs what lies
    // behind to be there already. Stable sorting keeps the material slots of one mesh in their
    // order.
    std::stable_sort(_blended.begin(), _blended.end(), [](const Item& a, const Item& b) {
        if (a.sortingOrder != b.sortingOrder)
            return a.sortingOrder < b.sortingOrder;
        return a.depth > b.depth;
    });

    glEnable(GL_DEPTH_TEST);
    // LEQUAL accepts a surface drawn again at the same depth. Extra material slots that repeat the
    // last sub-mesh need this; with LESS their draws would be rejected.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    if (!_opaque.empty()) {
        UseMeshProgram(view);
        for (const Item& item : _opaque)
            DrawMesh(item, stats);
    }

    // Blended items are tested against the opaque depths but write none, or one drawn early would
    // cut holes into those drawn later behind it.
    glDepthMask(GL_FALSE);
    bool meshProgram = false;
    _batch.Begin(view.viewProjection, nullptr, stats);
    for (const Item& item : _blended) {
        if (item.kind == Kind::Mesh) {
            // Quads queued so far sort before this mesh, so they must reach GL first or they would
            // appear over it.
            _batch.Flush();
            // Consecutive meshes share one setup. A batched item clears the flag, since the bound
            // program may have changed by the next mesh.
            if (!meshProgram)
                UseMeshProgram(view);
            meshProgram = true;
            glEnable(GL_BLEND);
            glEnable(GL_CULL_FACE);
            DrawMesh(item, stats);
            continue;
        }
        meshProgram = false;
        // Flat quads can be seen from both sides, and culling would hide a sprite turned around.
        // The mesh branch flushes before it enables culling, so quads queued here are drawn
        // without it.
        glDisable(GL_CULL_FACE);
        switch (item.kind) {
            case Kind::Sprite:
                DrawSprite(static_cast<const SpriteRenderer&>(*item.renderer), stats);
                break;
            case Kind::Line:
                DrawLine(static_cast<const LineRenderer&>(*item.renderer), view, stats);
                break;
            case Kind::Particles:
                DrawParticles(*item.particles, view, stats);
                break;
            case Kind::Mesh:
                break;
        }
    }
    // Ends before the state below is restored, as queued quads still depend on it.
    _batch.End();
    // glClear obeys the depth mask too, so leaving writes off would stop the next depth clear from
    // working.
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
}

// Fills one Item with what all slots share, then changes the sub-mesh, look and uv choice for each
// slot and copies it into a list. The items point at `mesh`, so it has to stay in place until Draw
// is done.
void WorldPass::AddMeshItems(const Renderer& renderer, const GpuMesh& mesh,
                             const CameraView& view) {
    const auto& materials = renderer.sharedMaterials();
    const int subMeshes = static_cast<int>(mesh.subMeshes.size());
    if (subMeshes == 0)
        return;
    // A texture painted through the second uv set is drawn through it too.
    std::vector<int> uv2Slots;
    for (const PaintableTexture* painted : renderer.gameObject().GetComponents<PaintableTexture>()) {
        // Only painting on the main texture counts, because that is the one texture the shader
        // samples. Matching goes by material slot, so other slots of the same renderer keep the
        // first uv set.
        if (painted->UvSet() == 1 && painted->SlotName() == Material::kMainTex)
            uv2Slots.push_back(painted->MaterialIndex());
    }
    Item item;
    item.kind = Kind::Mesh;
    item.renderer = &renderer;
    item.mesh = &mesh;
    item.model = renderer.transform().LocalToWorldMatrix();
    // Slots share one depth, that of the whole renderer's bounds, so blended parts of one mesh are
    // not sorted against each other.
    item.depth = view.Depth(renderer.bounds().center);
    item.sortingOrder = renderer.SortingOrder();
    // One draw per slot; slots past the sub-meshes draw the last sub-mesh again, sub-meshes
    // past the slots are not drawn; without any slot every sub-mesh draws with a default look.
    const int draws = materials.empty() ? subMeshes : static_cast<int>(materials.size());
    for (int slot = 0; slot < draws; ++slot) {
        // With two sub-meshes and three materials, slots 0, 1 and 2 draw sub-meshes 0, 1 and 1.
        item.subMesh = std::min(slot, subMeshes - 1);
        if (materials.empty()) {
            item.look = MaterialLook::Of(Material::kDefaultShader, Color::White);
        } else if (const Material* material = materials[static_cast<std::size_t>(slot)].Get()) {
            // An empty slot beside filled ones draws nothing, unlike a renderer with no slots at
            // all, which gets the default look.
            item.look = MaterialLook::Of(*material);
        } else {
            continue;
        }
        item.useUv2 = std::find(uv2Slots.begin(), uv2Slots.end(), slot) != uv2Slots.end();
        (item.look.transparent ? _blended : _opaque).push_back(item);
    }
}

void WorldPass::UseMeshProgram(const CameraView& view) {
    _program.Use();
    glUniformMatrix4fv(_uniforms.viewProjection, 1, GL_FALSE, &view.viewProjection.m[0][0]);
    const Vector3 travel = view.right * kLightTravelInView.x + view.up * kLightTravelInView.y +
                           view.forward * kLightTravelInView.z;
    glUniform3f(_uniforms.toLight, -travel.x, -travel.y, -travel.z);
    if (view.orthographic)
        glUniform4f(_uniforms.viewer, -view.forward.x, -view.forward.y, -view.forward.z, 0.0f);
    else
        glUniform4f(_uniforms.viewer, view.eye.x, view.eye.y, view.eye.z, 1.0f);
    glUniform3fv(_uniforms.ambient, 1, kAmbient);
    glUniform3fv(_uniforms.lightColor, 1, kLightColor);
    glUniform1i(_uniforms.mainTex, 0);
    // A hint's stripes keep their size on screen: about 40 periods over the view's height.
    glUniform1f(_uniforms.stripePeriod, std::max(8.0f, static_cast<float>(view.height) / 40.0f));
}

void WorldPass::DrawMesh(const Item& item, RenderStats& stats) {
    if (!_program.Valid())
        return;
    const GpuMesh::Range& range = item.mesh->subMeshes[static_cast<std::size_t>(item.subMesh)];
    if (range.count == 0)
        return;
    const MaterialLook& look = item.look;
    glUniformMatrix4fv(_uniforms.model, 1, GL_FALSE, &item.model.m[0][0]);
    float normal[9];
    NormalMatrix(item.model, normal);
    glUniformMatrix3fv(_uniforms.normalMatrix, 1, GL_FALSE, normal);
    glUniform4f(_uniforms.color, look.color.r, look.color.g, look.color.b, look.color.a);
    glUniform3f(_uniforms.emission, look.emission.r, look.emission.g, look.emission.b);
    glUniform1i(_uniforms.lit, look.lit ? 1 : 0);
    glUniform1i(_uniforms.blended, look.transparent ? 1 : 0);
    glUniform1i(_uniforms.useUv2, item.useUv2 ? 1 : 0);
    glUniform1i(_uniforms.striped, look.striped ? 1 : 0);
    glUniform1f(_uniforms.pull, look.pullToViewer);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, look.missingTexture ? _textures.Magenta()
                                                     : _textures.Bind(look.mainTexture, stats));
    if (look.transparent) {
        if (look.additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    // Front faces wind clockwise on screen, unless the placement mirrors them.
    glFrontFace(Mirrors(item.model) ? GL_CCW : GL_CW);
    glBindVertexArray(item.mesh->vertexArray);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::size_t>(range.first) *
                                                 sizeof(std::uint32_t)));
    glBindVertexArray(0);
    ++stats.drawCalls;
}

void WorldPass::DrawSprite(const SpriteRenderer& renderer, RenderStats& stats) {
    const Sprite& sprite = *renderer.sprite();
    const Bounds local = sprite.LocalBounds();
    const Rect uv = sprite.UvRect();
    // A flip mirrors the picture about the pivot, the object's origin.
    const float left = renderer.FlipX() ? -local.Max().x : local.Min().x;
    // Negating swaps the two edges, so left stays below right: a sprite from -1 to 3 spans -3 to 1
    // when flipped.
    const float right = renderer.FlipX() ? -local.Min().x : local.Max().x;
    const float bottom = renderer.FlipY() ? -local.Max().y : local.Min().y;
    const float top = renderer.FlipY() ? -local.Min().y : local.Max().y;
    const Matrix4x4& model = renderer.transform().LocalToWorldMatrix();
    Color color = renderer.color();
    // The material only tints here; the picture comes from the sprite and the blend mode is fixed.
    if (const Material* material = renderer.sharedMaterial())
        color = color * material->color();
    const auto corner = [&](float x, float y, float u, float v) {
        return Vertex(model.MultiplyPoint3x4(Vector3{x, y, 0.0f}), u, v, color);
    };
    // The uvs swap along with the edges, so the picture's right side lands on the left edge. The
    // corner order stays the same for all flips.
    const float u0 = renderer.FlipX() ? uv.XMax() : uv.XMin();
    const float u1 = renderer.FlipX() ? uv.XMin() : uv.XMax();
    const float v0 = renderer.FlipY() ? uv.YMax() : uv.YMin();
    const float v1 = renderer.FlipY() ? uv.YMin() : uv.YMax();
    _batch.SetState(_textures.Bind(sprite.texture(), stats), BatchMode::Textured, BatchBlend::Alpha);
    _batch.Quad(corner(left, bottom, u0, v0), corner(right, bottom, u1, v0),
                corner(right, top, u1, v1), corner(left, top, u0, v1));
}

// Builds a ribbon turned towards the viewer: each point gets two vertices, half the width to
// either side, and neighbouring segments share them, so the joints stay closed.
void WorldPass::DrawLine(const LineRenderer& line, const CameraView& view, RenderStats& stats) {
    std::vector<Vector3> points = line.WorldPositions();
    // Repeating the first point closes the loop, and the closing segment then counts towards the
    // length as well.
    if (line.Loop() && points.size() > 2)
        points.push_back(points.front());
    const std::size_t count = points.size();
    std::vector<float> along(count, 0.0f);
    // Width, colour and u follow the distance travelled, not the point count: points at 0, 1 and 4
    // get t = 0, 0.25 and 1.
    for (std::size_t i = 1; i < count; ++i)
        along[i] = along[i - 1] + (points[i] - points[i - 1]).Magnitude();
    const float total = along.back();
    MaterialLook look = MaterialLook::Of("Sprites/Default", Color::White);
    if (const Material* material = line.sharedMaterial())
        look = MaterialLook::Of(*material);
    const std::uint32_t texture =
        look.missingTexture ? _textures.Magenta() : _textures.Bind(look.mainTexture, stats);
    _batch.SetState(texture, BatchMode::Textured, look.additive ? BatchBlend::Additive : BatchBlend::Alpha);

    std::vector<BatchVertex> left(count), right(count);
    for (std::size_t i = 0; i < count; ++i) {
        // An inner point takes its direction from the neighbour before to the one after, which
        // evens out the bend. At an open end the point itself stands in for the missing neighbour.
        const Vector3 previous = points[i == 0 ? 0 : i - 1];
        const Vector3 next = points[i + 1 < count ? i + 1 : count - 1];
        Vector3 direction = next - previous;
        // Coinciding neighbours have no direction, and a line running straight at the viewer makes
        // the cross product vanish. The view's axes step in, so that the ribbon keeps its width.
        if (direction.SqrMagnitude() < 1e-12f)
            direction = view.right;
        Vector3 side = Vector3::Cross(direction, view.TowardsViewer(points[i]));
        if (side.SqrMagnitude() < 1e-12f)
            side = view.up;
        // When all points coincide the length is zero, and t stays 0 instead of dividing by it.
        const float t = total > 0.0f ? along[i] / total : 0.0f;
        const Vector3 offset = side.Normalized() * (line.WidthAt(t) * 0.5f);
        const Color color = line.ColorAt(t) * look.color;
        left[i] = Vertex(points[i] + offset, t, 1.0f, color);
        right[i] = Vertex(points[i] - offset, t, 0.0f, color);
    }
    for (std::size_t i = 1; i < count; ++i)
        _batch.Quad(left[i - 1], right[i - 1], right[i], left[i]);
}

void WorldPass::DrawParticles(const ParticleSystem& system, const CameraView& view,
                              RenderStats&) {
    const auto& particles = system.GetParticles();
    std::vector<std::size_t> order(particles.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Sorts indices, as the particle list is read-only here. Far to near holds within one system;
    // systems are ordered among themselves by their origins in Draw.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return view.Depth(particles[a].position) > view.Depth(particles[b].position);
    });
    _batch.SetState(_textures.White(), BatchMode::SoftDisc, BatchBlend::Alpha);
    for (const std::size_t index : order) {
        const ParticleSystem::Particle& particle = particles[index];
        const float half = particle.size * 0.5f;
        // `size` is the full edge of a quad parallel to the view plane, so a particle of size 2
        // reaches 1 to each side of its position.
        const Vector3 right = view.right * half;
        const Vector3 up = view.up * half;
        const Vector3& at = particle.position;
        _batch.Quad(Vertex(at - right - up, 0.0f, 0.0f, particle.color),
                    Vertex(at + right - up, 1.0f, 0.0f, particle.color),
                    Vertex(at + right + up, 1.0f, 1.0f, particle.color),
                    Vertex(at - right + up, 0.0f, 1.0f, particle.color));
    }
}

void WorldPass::DrawDebugShapes(const CameraView& view, RenderStats& stats) {
    const auto& shapes = DebugDraw::Shapes();
    if (shapes.empty())
        return;
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    // Depth testing is GL state and cannot vary within a batch, so there are two rounds. Shapes
    // that ignore depth come second and end up on top.
    for (const bool depthTested : {true, false}) {
        if (depthTested)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        _batch.Begin(view.viewProjection, nullptr, stats);
        // Each Begin is followed by its own SetState, here with lines as the primitive. The white
        // texture leaves the shape's colour unchanged.
        _batch.SetState(_textures.White(), BatchMode::Textured, BatchBlend::Alpha,
                        BatchPrimitive::Lines);
        for (const DebugShape& shape : shapes) {
            if (shape.depthTest != depthTested)
                continue;
            const auto line = [&](const Vector3& a, const Vector3& b) {
                _batch.Line(Vertex(a, 0.0f, 0.0f, shape.color), Vertex(b, 0.0f, 0.0f, shape.color));
            };
            switch (shape.kind) {
                case DebugShape::Kind::Line:
                    line(shape.a, shape.b);
                    break;
                case DebugShape::Kind::WireSphere: {
                    constexpr int kSegments = 32;
                    // Three circles stand for the sphere, each lying in the plane that leaves out
                    // one axis.
                    for (int axis = 0; axis < 3; ++axis) {
                        for (int i = 0; i < kSegments; ++i) {
                            const auto point = [&](int step) {
                                // Each step turns 11.25 degrees. The last segment asks for step
                                // 32, a full turn, which closes the circle.
                                const float angle = 6.2831853f * static_cast<float>(step) / kSegments;
                                const float c = std::cos(angle) * shape.radius;
                                const float s = std::sin(angle) * shape.radius;
                                const Vector3 offset = axis == 0   ? Vector3{0.0f, c, s}
                                                       : axis == 1 ? Vector3{c, 0.0f, s}
                                                                   : Vector3{c, s, 0.0f};
                                return shape.a + offset;
                            };
                            line(point(i), point(i + 1));
                        }
                    }
                    break;
                }
                case DebugShape::Kind::WireBox: {
                    // For a box, `a` is the centre and `b` the full size, while for a line they
                    // are the end points.
                    const Vector3 half = shape.b * 0.5f;
                    const auto corner = [&](int index) {
                        // Bits 0, 1 and 2 of the index choose the sign on x, y and z: index 5 is
                        // (+x, -y, +z). The rotation is applied before the centre is added, so the
                        // box turns about its centre.
                        const Vector3 local{(index & 1) ? half.x : -half.x,
                                            (index & 2) ? half.y : -half.y,
                                            (index & 4) ? half.z : -half.z};
                        return shape.a + shape.rotation * local;
                    };
                    for (int index = 0; index < 8; ++index) {
                        // An edge joins two corners whose indices differ in one bit. Starting only
                        // where that bit is clear draws each of the 12 edges once: corner 0 leads
                        // to 1, 2 and 4, corner 7 to none.
                        for (const int bit : {1, 2, 4}) {
                            if ((index & bit) == 0)
                                line(corner(index), corner(index | bit));
                        }
                    }
                    break;
                }
            }
        }
        _batch.End();
    }
    // The last round left depth testing off, so it is turned on again along with depth writes;
    // culling stays off.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

}  // namespace blush
