#include "game/store/ContentColor.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/Renderer.h"

namespace blush {

void ContentColor::Tint(Renderer& renderer, int materialIndex, const Color& tint) {
    std::vector<Material*> materials = renderer.materials();
    if (materialIndex < 0 || materialIndex >= static_cast<int>(materials.size())) {
        Engine::Current().Log().Info("\"" + renderer.gameObject().Name() + "\" has no material slot " +
                                     std::to_string(materialIndex) + " to tint");
        return;
    }
    materials[static_cast<std::size_t>(materialIndex)]->SetColor(tint);
}

void ContentColor::Awake() {
    if (Renderer* renderer = gameObject().GetComponent<Renderer>()) Tint(*renderer, materialIndex, color);
}

void ContentColor::Reflect(Fields& fields) {
    fields.Field("color", color);
    fields.Field("materialIndex", materialIndex);
}

}  // namespace blush
