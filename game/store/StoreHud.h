#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace blush {

class GameObject;

// The wallet's counter and the shop button belong to the screen before a level starts: when the
// make-up starts they hide (at the close stations they would cover the customer's face, and
// later the outcome panels' titles), and the next level scene brings them back with itself.
class StoreHud final : public Component {
public:
    // The objects hidden while the make-up runs.
    std::vector<Ref<GameObject>> objects;

    void Start() override;
    // "objects" (paths).
    void Reflect(Fields& fields) override;
};

}  // namespace blush
