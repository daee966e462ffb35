#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Material.h"

namespace blush {

class Button;
class Canvas;
class RectTransform;
class UiRuntime;

// Base of everything a canvas draws: a colour, whether the pointer can hit it, and the
// material it is drawn with. It fills its object's RectTransform (added on Awake when the
// object has none). While enabled on an active object it is drawn and, as a raycast target,
// receives pointer events (see EventSystem).
class Graphic : public Component {
public:
    Color color = Color::White;
    // Whether the pointer hits this graphic (and so the object's handlers).
    bool raycastTarget = true;
    // The material shared with whoever else names it; none: the default UI material.
    Ref<Material> material;

    ~Graphic() override;

    RectTransform* GetRectTransform() const;
    // The nearest enabled canvas on the object or above (cached; looked up again when the
    // hierarchy or the canvases change); none outside every canvas.
    Canvas* GetCanvas() const;

    // The material drawn with: this graphic's own copy once made, else the shared one (none
    // when neither is set).
    Material* GetMaterial() const;
    // This graphic's own material, made on first use as a copy of the shared one (or a new
    // "UI/Default" material), so that setting its properties changes this graphic alone.
    Material& InstanceMaterial();

    // The colour drawn: colour x the tint of the button that targets it, with alpha x the
    // enclosing canvas groups' alpha.
    Color DrawColor() const;
    // The button whose state tints this graphic (none: no tint); a button sets itself while
    // it is enabled.
    void SetTintSource(Button* button);
    Color Tint() const;

    // Whether a screen point (pixels, origin bottom left) falls inside the graphic's rect.
    bool ContainsScreenPoint(const Vector2& screenPoint) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // "color", "raycastTarget", "material".
    void Reflect(Fields& fields) override;

protected:
    Graphic() = default;

private:
    mutable Ref<RectTransform> _rect;
    mutable Ref<Canvas> _canvas;
    mutable int _canvasEpoch = -1;
    std::unique_ptr<Material> _ownMaterial;
    Ref<Button> _tintSource;
    UiRuntime* _runtime = nullptr;
};

}  // namespace blush
