#include "game/store/Content3DRenderSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace blush {

void Content3DRenderSystem::Init() {
    if (transform().ChildCount() > 0) transform().GetChild(0)->gameObject().SetActive(true);
}

void Content3DRenderSystem::Hide() {
    if (transform().ChildCount() > 0) transform().GetChild(0)->gameObject().SetActive(false);
}

}  // namespace blush
