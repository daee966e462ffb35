#pragma once

namespace blush {

class TypeRegistry;

// Registers every make-up component (pots, painting, scoring, the customer and her stage, the
// outcome, hints) by the names scene files use.
void RegisterMakeupTypes(TypeRegistry& types);

}  // namespace blush
