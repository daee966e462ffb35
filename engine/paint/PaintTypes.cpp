/*
 * Ties each component class to the string scene files know it by; changing a string here cuts
 * existing scenes off from that component.
 */
#include "engine/paint/PaintTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/paint/PointerPainter.h"
#include "engine/paint/SphereBrush.h"

namespace blush {

void RegisterPaintTypes(TypeRegistry& types) {
    types.RegisterComponent<PaintableTexture>("PaintableTexture");
    types.RegisterComponent<SphereBrush>("SphereBrush");
    types.RegisterComponent<PointerPainter>("PointerPainter");
}

}  // namespace blush
