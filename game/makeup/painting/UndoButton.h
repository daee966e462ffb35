#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace blush {

class PaintableTexture;

// Undoes the last paint command of one paintable texture; Undo is callable by name, so a UI
// button's click can be bound to it.
class UndoButton final : public Component {
public:
    void Undo();
    void SetTexture(PaintableTexture* texture);

    // "_texture"; method "Undo".
    void Reflect(Fields& fields) override;

private:
    Ref<PaintableTexture> _texture;
};

}  // namespace blush
