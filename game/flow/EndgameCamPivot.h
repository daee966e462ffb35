#pragma once

#include "engine/core/Component.h"

namespace blush {

// The pivot of the end-sequence camera; it only subscribes an empty handler to the end's start.
class EndgameCamPivot final : public Component {
public:
    void Start() override;
};

}  // namespace blush
