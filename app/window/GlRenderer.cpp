#include "app/window/GlRenderer.h"

#include <GL/glcorearb.h>

#include <algorithm>
#include <chrono>

#include "app/window/CameraView.h"
#include "app/window/DrawBatch.h"
#include "app/window/GlyphAtlas.h"
#include "app/window/MeshCache.h"
#include "app/window/TextureCache.h"
#include "app/window/UiPass.h"
#include "app/window/WorldPass.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/NativePluginEvents.h"
#include "engine/ui/Canvas.h"

namespace blush {

// The passes are built from the members above them, so those must stay declared first: members are
// initialised in declaration order and destroyed in reverse.
struct GlRenderer::Parts {
    TextureCache textures;
    MeshCache meshes;
    GlyphAtlas atlas;
    DrawBatch batch;
    WorldPass world{textures, meshes, batch};
    UiPass ui{textures, atlas, batch};
};

namespace {

// glClear obeys the scissor box and the depth mask, so Render sets both before calling this.
void Clear(const Camera& camera) {
    const Color& background = camera.BackgroundColor();
    switch (camera.ClearFlags()) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor:
            glClearColor(background.r, background.g, background.b, background.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
}

}  // namespace

GlRenderer::GlRenderer() : _parts(std::make_unique<Parts>()) {}

GlRenderer::~GlRenderer() {
    Shutdown();
}

bool GlRenderer::Init(Logger& log, std::string& error) {
    Shutdown();
    _parts = std::make_unique<Parts>();
    _parts->textures.Init(log);
    _parts->atlas.Init();
    if (!_parts->batch.Init(error) || !_parts->ui.Init(error) || !_parts->world.Init(log, error)) {
        Shutdown();
        return false;
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    _ready = true;
    return true;
}

void GlRenderer::Shutdown() {
    if (!_parts)
        return;
    _parts->world.Shutdown();
    _parts->batch.Shutdown();
    _parts->atlas.Shutdown();
    _parts->meshes.Shutdown();
    _parts->textures.Shutdown();
    _ready = false;
}

TextureCache& GlRenderer::Textures() {
    return _parts->textures;
}

void GlRenderer::Render(Engine& engine, const RenderTarget& target) {
    // Reset before the readiness test, so Stats() shows zeros instead of an older frame when
    // nothing is drawn.
    _stats = {};
    if (!_ready)
        return;
    const auto started = std::chrono::steady_clock::now();
    Parts& parts = *_parts;
    parts.atlas.BeginFrame();
    parts.world.Collect(engine);
    parts.ui.Collect(engine);

    std::vector<Camera*> cameras = Camera::AllCameras();
    // Render textures come first so that later cameras can sample this frame's contents. A texture
    // camera of depth 5 and two target cameras of depths 0 and -1 run in the order 5, -1, 0; equal
    // depths keep the order of AllCameras.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        const bool aToTexture = a->TargetTexture() != nullptr;
        const bool bToTexture = b->TargetTexture() != nullptr;
        if (aToTexture != bToTexture)
            return aToTexture;
        return a->Depth() < b->Depth();
    });

    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, target.width, target.height);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    for (const Camera* camera : cameras) {
        std::uint32_t framebuffer = target.framebuffer;
        if (RenderTexture* texture = camera->TargetTexture()) {
            framebuffer = parts.textures.Framebuffer(*texture, _stats);
            // 0 would name the window's own framebuffer, so a camera whose texture has none is
            // skipped.
            if (framebuffer == 0)
                continue;
        }
        const CameraView view = CameraView::Of(*camera);
        if (view.width <= 0 || view.height <= 0)
            continue;
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(view.x, view.y, view.width, view.height);
        glScissor(view.x, view.y, view.width, view.height);
        glEnable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        Clear(*camera);
        parts.world.Draw(*camera, view, _stats);
        // The culling mask is shifted right by the canvas's layer and the lowest bit tested: a
        // mask of 4 shows layer 2 but not layer 1.
        parts.ui.Draw(
            [camera](const Canvas& root) {
                if (root.renderMode == RenderMode::ScreenSpaceCamera)
                    return root.worldCamera.Get() == camera;
                return root.renderMode == RenderMode::WorldSpace &&
                       (camera->CullingMask() >> root.gameObject().Layer() & 1u) != 0;
            },
            view, true, _stats);
        if (!camera->TargetTexture())
            parts.world.DrawDebugShapes(view, _stats);
        glDisable(GL_SCISSOR_TEST);
        ++_stats.cameras;
    }

    // The loop may have ended on a render texture or a partial viewport.
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    // A camera canvas without a camera matched nothing in the loop, so it is drawn here as an
    // overlay.
    parts.ui.Draw(
        [](const Canvas& root) {
            return root.renderMode == RenderMode::ScreenSpaceOverlay ||
                   (root.renderMode == RenderMode::ScreenSpaceCamera && !root.worldCamera);
        },
        CameraView::Pixels(target.width, target.height), false, _stats);
    parts.ui.DrawImmediateGui(engine, target.width, target.height, _stats);

    parts.textures.EndFrame();
    parts.meshes.EndFrame();
    _stats.cpuSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

void GlRenderer::RunPluginEvents(Engine& engine, const RenderTarget& target) {
    NativePluginEvents& events = NativePluginEvents::Of(engine);
    if (!_ready || events.Pending() == 0)
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, target.width, target.height);
    events.RunIssued();
    // A plug-in may leave its own bindings; the frame's code expects these.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
}

}  // namespace blush
