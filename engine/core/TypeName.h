#pragma once

#include <string>
#include <typeinfo>

namespace blush {

// The readable name of a type, without the engine's or an anonymous namespace ("Transform", "std::out_of_range").
std::string TypeName(const std::type_info& type);

template <class T>
std::string TypeName() {
    return TypeName(typeid(T));
}

}  // namespace blush
