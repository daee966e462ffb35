#include "game/store/RenderTextureController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"

namespace blush {

namespace {

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

}  // namespace

std::string RenderTextureController::TextureNameFor(std::string_view ownName, std::string_view parentName,
                                                    std::string_view grandparentName) {
    if (Contains(grandparentName, "Gift") || Contains(parentName, "Gift")) return kGiftBoxTexture;
    if (Contains(grandparentName, "ContentRndSystem") || Contains(parentName, "ContentRndSystem") ||
        Contains(ownName, "3DContentRnd"))
        return kContentTexture;
    return {};
}

void RenderTextureController::OnEnable() {
    if (rt) return;
    const Transform* parent = transform().Parent();
    const Transform* grandparent = parent ? parent->Parent() : nullptr;
    const std::string name = TextureNameFor(gameObject().Name(), parent ? parent->gameObject().Name() : std::string(),
                                            grandparent ? grandparent->gameObject().Name() : std::string());
    if (!name.empty()) rt = Engine::Current().Loaded().Load<RenderTexture>(name);
    cam = gameObject().GetComponent<Camera>();
    uiRenderer = gameObject().GetComponent<RawImage>();
    if (cam) {
        cam->SetTargetTexture(rt.Get());
    } else if (uiRenderer) {
        uiRenderer->color = Color::White;
        uiRenderer->texture = rt.Get();
    }
}

void RenderTextureController::Reflect(Fields& fields) {
    fields.Field("rt", rt);
}

}  // namespace blush
