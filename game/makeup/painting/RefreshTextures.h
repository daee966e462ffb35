#pragma once

#include "engine/core/Component.h"

namespace blush {

// Pushes the painted textures into their materials before they are read: UpdateTextures
// re-applies every paintable texture on this object and its active descendants, so each
// material's texture slot holds its painted texture.
class RefreshTextures final : public Component {
public:
    void UpdateTextures();

    // Method "UpdateTextures".
    void Reflect(Fields& fields) override;
};

}  // namespace blush
