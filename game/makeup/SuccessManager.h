#pragma once

#include "engine/core/Ref.h"
#include "framework/Singleton.h"
#include "game/makeup/SuccessEnum.h"

namespace blush {

class Text;

// Turns the end of the customer's walk-out into the level's success: the success haptic, then
// the UI manager's success completion. Its success text starts invisible.
class SuccessManager final : public Singleton<SuccessManager> {
public:
    void Start() override;

private:
    Ref<Text> _tmpText;
    SuccessEnum _successEnum = SuccessEnum::Low;
};

}  // namespace blush
