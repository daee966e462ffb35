#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/math/Color.h"

namespace blush {

// An allocator that leaves elements made without a value unwritten: a texel buffer grown by
// resize is copied into at once, so writing each new texel first would be a second pass over
// memory the copy writes anyway (and, for a type with member initialisers, a loop of single
// stores). Elements made from a value are copied as usual.
template <class T>
struct UnwrittenAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UnwrittenAllocator<U>;
    };
    UnwrittenAllocator() = default;
    template <class U>
    UnwrittenAllocator(const UnwrittenAllocator<U>&) noexcept {}
    template <class U>
    void construct(U*) noexcept {}
    template <class U, class... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

// Texels that are copied in after they are sized (see UnwrittenAllocator).
using TexelBuffer = std::vector<Color32, UnwrittenAllocator<Color32>>;

// What one paint command changed, for undoing it: runs of consecutive texels (by index
// y * width + x) and the values they held before, one after another in the order of the runs.
struct PaintCommand {
    struct Run {
        std::uint32_t start = 0;
        std::uint32_t length = 0;
    };

    std::vector<Run> runs;
    TexelBuffer previous;

    std::size_t TexelCount() const { return previous.size(); }
    // Memory held, in bytes.
    std::size_t Bytes() const { return runs.capacity() * sizeof(Run) + previous.capacity() * sizeof(Color32); }
};

}  // namespace blush
