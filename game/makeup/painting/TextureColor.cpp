#include "game/makeup/painting/TextureColor.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "framework/util/Helper.h"

namespace blush {

void TextureColor::Start() {
    cam = Camera::Main();
}

void TextureColor::Update() {
    Camera* camera = Camera::Main();
    if (!camera) return;
    const Ray ray = camera->ScreenPointToRay(Engine::Current().InputState().MousePosition());
    RaycastHit hit;
    if (!Physics::Raycast(camera->transform().Position(), ray.direction, hit, kRayLength)) return;
    Renderer* renderer = hit.gameObject ? hit.gameObject->GetComponent<Renderer>() : nullptr;
    const Texture* texture = renderer ? renderer->material()->mainTexture() : nullptr;
    if (!texture) return;
    const Vector2 uv = hit.textureCoord2;
    if (const auto* readable = dynamic_cast<const Texture2D*>(texture)) {
        Helper::Log(readable->GetPixelBilinear(uv.x, uv.y));
    } else {
        Helper::Log(texture->Sample(uv.x, uv.y));
    }
}

}  // namespace blush
