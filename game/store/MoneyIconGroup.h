#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace blush {

class MoneyIconAnimations;
class Transform;

// The pre-placed money icons of a grouped credit: its direct children. The first activation
// points each at `target` with a flight of 1.5 to 1.8 s; Init launches them all, and each
// landing pulses `target`.
class MoneyIconGroup final : public Component {
public:
    Ref<Transform> target;
    std::vector<Ref<MoneyIconAnimations>> anims;

    // Launches every pre-placed icon towards `target`, each carrying a "MoneyIcon" from the pool.
    void Init();

    void OnEnable() override;
    // "target".
    void Reflect(Fields& fields) override;

private:
    void Collect();
};

}  // namespace blush
