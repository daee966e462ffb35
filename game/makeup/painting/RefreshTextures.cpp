#include "game/makeup/painting/RefreshTextures.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/paint/PaintableTexture.h"

namespace blush {

void RefreshTextures::UpdateTextures() {
    for (PaintableTexture* paint : gameObject().GetComponentsInChildren<PaintableTexture>(false)) paint->Reapply();
}

void RefreshTextures::Reflect(Fields& fields) {
    fields.Method("UpdateTextures", [this](const MessageArg&) { UpdateTextures(); });
}

}  // namespace blush
