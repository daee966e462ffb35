#include "engine/render/RenderTexture.h"

#include <algorithm>

#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/JsonFields.h"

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

std::unique_ptr<RenderTexture> RenderTexture::Load(Engine& engine, std::string_view name) {
    const auto tree = engine.AssetFiles().LoadJson("rendertextures", name);
    if (!tree) return nullptr;
    if (!tree->Root().IsObject()) {
        engine.Log().Error(tree->File() + ": expected a render texture: {\"width\": ..., \"height\": ...}");
        return nullptr;
    }
    int width = 256;
    int height = 256;
    JsonReadFields reader(tree->Root(), JsonReadContext{&engine.Log(), tree->File(), std::string(name), "RenderTexture", {}});
    reader.Field("width", width);
    reader.Field("height", height);
    auto texture = std::make_unique<RenderTexture>(width, height);
    texture->SetName(std::string(name));
    return texture;
}

void RenderTexture::Clear(const Color& color) {
    std::fill(_pixels.begin(), _pixels.end(), color.ToColor32());
    MarkUploaded();
}

}  // namespace blush
