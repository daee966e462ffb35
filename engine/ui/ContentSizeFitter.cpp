/*
 * Resizes the fitter's own rect to its measured minimum or preferred size, one axis per call.
 * Enabling registers the component with the UI runtime as a layout controller, and disabling or
 * destroying it takes it off again. The runtime pointer is stored on enable, so removal goes to
 * the same runtime that was joined.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/Engine.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRuntime.h"

namespace blush {

namespace {

void Fit(ContentSizeFitter& fitter, FitMode mode, RectTransform::Axis axis) {
    if (mode == FitMode::Unconstrained)
        return;
    RectTransform* rect = fitter.GetComponent<RectTransform>();
    if (!rect)
        return;
    const GameObject& object = fitter.gameObject();
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(object, axis)
                                                : LayoutUtility::GetPreferredSize(object, axis);
    // Writes only on a difference, so a rect that already fits is left untouched.
    if (rect->GetRect().Size()[axis == RectTransform::Axis::Horizontal ? 0 : 1] != size) {
        rect->SetSizeWithCurrentAnchors(axis, size);
    }
}

}  // namespace

void ContentSizeFitter::SetLayoutHorizontal() {
    Fit(*this, horizontalFit, RectTransform::Axis::Horizontal);
}
void ContentSizeFitter::SetLayoutVertical() {
    Fit(*this, verticalFit, RectTransform::Axis::Vertical);
}

void ContentSizeFitter::OnEnable() {
    _runtime = &UiRuntime::Of(Engine::Current());
    _runtime->AddLayoutController(this, this);
}

void ContentSizeFitter::OnDisable() {
    if (_runtime)
        _runtime->RemoveLayoutController(this);
}

ContentSizeFitter::~ContentSizeFitter() {
    // Repeats the removal after a disable, since the pointer is kept; a fitter that was never
    // enabled skips it.
    if (_runtime)
        _runtime->RemoveLayoutController(this);
}

void ContentSizeFitter::Reflect(Fields& fields) {
    fields.Field("horizontalFit", horizontalFit);
    fields.Field("verticalFit", verticalFit);
}

}  // namespace blush
