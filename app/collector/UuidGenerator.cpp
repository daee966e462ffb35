#include "app/collector/UuidGenerator.h"

#include "engine/math/Uuid.h"

namespace blush::collector {

UuidGenerator::UuidGenerator() {
    std::random_device entropy;
    std::seed_seq seed{entropy(), entropy(), entropy(), entropy()};
    _generator.seed(seed);
}

std::string UuidGenerator::Next() {
    std::lock_guard lock(_mutex);
    return UuidV4Text(_generator);
}

bool UuidGenerator::IsUuidV4(std::string_view text) { return IsUuidV4Text(text); }

}  // namespace blush::collector
