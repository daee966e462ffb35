/*
 * Exposes the layout overrides to reflection under fixed names; a value left at its default of -1
 * expresses no opinion and lets other sources decide.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/Reflection.h"

namespace blush {

void LayoutElement::Reflect(Fields& fields) {
    fields.Field("ignoreLayout", ignoreLayout);
    fields.Field("minWidth", minWidth);
    fields.Field("minHeight", minHeight);
    fields.Field("preferredWidth", preferredWidth);
    fields.Field("preferredHeight", preferredHeight);
    fields.Field("flexibleWidth", flexibleWidth);
    fields.Field("flexibleHeight", flexibleHeight);
}

}  // namespace blush
