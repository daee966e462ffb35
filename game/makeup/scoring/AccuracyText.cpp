#include "game/makeup/scoring/AccuracyText.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"

namespace blush {

void AccuracyText::Reflect(Fields& fields) {
    fields.Field("text", text);
    fields.Field("addText", addText);
}

}  // namespace blush
