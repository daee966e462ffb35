/*
 * Keeps the throw outside the Ref template, whose header then needs no TypeName.
 */
#include "engine/core/Ref.h"

#include "engine/core/TypeName.h"

namespace blush {

void ThrowNullReference(const std::type_info& type) {
    throw NullReferenceError("a handle to a missing or destroyed " + TypeName(type) + " was used");
}

}  // namespace blush
