/*
 * Keeps the active render texture in the engine's statics, so Active() gives nullptr when no
 * engine is current, while SetActive() goes through Engine::Current(). Clear() converts the colour
 * once, fills the texels and then calls MarkUploaded(), as Drawn() does.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace blush {

namespace {

struct ActiveRenderTexture {
    Ref<RenderTexture> texture;
};

}  // namespace

RenderTexture::RenderTexture(int width, int height) : Texture(width, height) {}

RenderTexture::~RenderTexture() = default;

RenderTexture* RenderTexture::Active() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->Statics<ActiveRenderTexture>().texture.Get() : nullptr;
}

void RenderTexture::SetActive(RenderTexture* texture) {
    Engine::Current().Statics<ActiveRenderTexture>().texture = texture;
}

void RenderTexture::Clear(const Color& color) {
    std::fill(_pixels.begin(), _pixels.end(), color.ToColor32());
    MarkUploaded();
}

}  // namespace blush
