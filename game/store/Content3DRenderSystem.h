#pragma once

#include "framework/Singleton.h"

namespace blush {

// The root of the store's 3D preview: its first child is the rig (cameras, and under the rig's
// child 1 one group of preview objects per tab).
class Content3DRenderSystem final : public Singleton<Content3DRenderSystem> {
public:
    // Activates the rig.
    void Init();
    // Deactivates the rig.
    void Hide();
};

}  // namespace blush
