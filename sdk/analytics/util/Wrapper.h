#pragma once

#include <vector>

#include "engine/core/Reflection.h"

namespace blush {

// A one-field record that carries a bare JSON array as its list `dataArray`.
template <class T>
struct Wrapper {
    std::vector<T> dataArray;

    void Reflect(Fields& fields) { fields.Field("dataArray", dataArray); }
};

}  // namespace blush
