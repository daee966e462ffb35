#include "game/makeup/painting/PaintableObject.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace blush {

void PaintableObject::Reflect(Fields& fields) {
    fields.Field("PaintableTexture", PaintableTexture);
    fields.Field("Color", Color);
    fields.Field("Renderer", Renderer);
    fields.Field("MatIndex", MatIndex);
    fields.Field("CamPosition", CamPosition);
    fields.Field("Type", Type);
    fields.Field("TipIndex", TipIndex);
}

}  // namespace blush
