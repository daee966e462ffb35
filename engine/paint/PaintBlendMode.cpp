/*
 * Binds the three paint parameters to named fields, for reading and writing alike.
 */
#include "engine/paint/PaintBlendMode.h"

#include "engine/core/Reflection.h"

namespace blush {

void PaintBlendMode::Reflect(Fields& fields) {
    fields.Field("color", color);
    fields.Field("texture", texture);
    fields.Field("opacity", opacity);
}

}  // namespace blush
