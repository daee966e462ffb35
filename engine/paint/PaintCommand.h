#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"

namespace blush {

// What one paint command changed, for undoing it: runs of consecutive texels (by index
// y * width + x) and the values they held before, one after another in the order of the runs.
struct PaintCommand {
    struct Run {
        std::uint32_t start = 0;
        std::uint32_t length = 0;
    };

    std::vector<Run> runs;
    std::vector<Color32> previous;

    std::size_t TexelCount() const { return previous.size(); }
    // Memory held, in bytes.
    std::size_t Bytes() const { return runs.capacity() * sizeof(Run) + previous.capacity() * sizeof(Color32); }
};

}  // namespace blush
