#include "game/makeup/painting/UndoButton.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/paint/PaintableTexture.h"

namespace blush {

void UndoButton::Undo() {
    if (!_texture) {
        Engine::Current().Log().Error("UndoButton on \"" + Name() + "\": no paintable texture is set; nothing is undone", this);
        return;
    }
    _texture->Undo();
}

void UndoButton::SetTexture(PaintableTexture* texture) {
    _texture = texture;
}

void UndoButton::Reflect(Fields& fields) {
    fields.Field("_texture", _texture);
    fields.Method("Undo", [this](const MessageArg&) { Undo(); });
}

}  // namespace blush
