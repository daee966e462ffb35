/*
 * Passes the texture and its shown part to reflection after the base fields.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/Reflection.h"

namespace blush {

void RawImage::Reflect(Fields& fields) {
    Graphic::Reflect(fields);
    fields.Field("texture", texture);
    fields.Field("uvRect", uvRect);
}

}  // namespace blush
