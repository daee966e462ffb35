#pragma once

namespace blush {

class TypeRegistry;

// Registers the customer's, stage's and level outcome's components by the names scene files use.
void RegisterCustomerTypes(TypeRegistry& types);

}  // namespace blush
