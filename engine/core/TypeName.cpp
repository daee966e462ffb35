/*
 * Demangles a type's name and strips leading namespaces, falling back to the raw name when
 * demangling fails.
 */
#include "engine/core/TypeName.h"

#include <cstdlib>
#include <memory>
#include <string_view>

#include <cxxabi.h>

namespace blush {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    std::string name = status == 0 && text ? std::string(text.get()) : std::string(type.name());
    // In this order "blush::(anonymous namespace)::X" loses both prefixes; template arguments keep
    // theirs.
    for (const std::string_view prefix : {"blush::", "(anonymous namespace)::"}) {
        if (name.rfind(prefix, 0) == 0) name.erase(0, prefix.size());
    }
    return name;
}

}  // namespace blush
