#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace blush {

class VirtualCamera;

// Holds the level's four virtual cameras as set in the scene; it does nothing with them.
class InitializeCameras final : public Component {
public:
    void Reflect(Fields& fields) override;

private:
    Ref<VirtualCamera> _mainCam;
    Ref<VirtualCamera> _endGame;
    Ref<VirtualCamera> _success;
    Ref<VirtualCamera> _failCam;
};

}  // namespace blush
