#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/LayoutSource.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextAnchor.h"

namespace blush {

// Stacks the active child rects in a column inside the padding, `spacing` apart, in sibling
// order from the top (or, with reverseArrangement, from the bottom up: the first child lowest
// and each next one above it). childAlignment places the column when it is smaller than the
// rect and each child across it. A controlled size is set between the child's min and
// preferred size to fit, and grows into spare room in proportion to flexible sizes
// (force-expand counts each child as flexible 1); an uncontrolled one is left as it is. As a
// layout source it offers the column's size. Runs in the Layout phase while enabled.
class VerticalLayoutGroup final : public Component, public LayoutSource, public LayoutController {
public:
    RectOffset padding;
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool reverseArrangement = false;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    // The children the group places: active, with a RectTransform, not ignoring layout.
    std::vector<RectTransform*> LayoutChildren() const;

    float MinWidth() const override;
    float PreferredWidth() const override;
    float FlexibleWidth() const override;
    float MinHeight() const override;
    float PreferredHeight() const override;
    float FlexibleHeight() const override;

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    void OnEnable() override;
    void OnDisable() override;
    ~VerticalLayoutGroup() override;
    // "padding", "spacing", "childAlignment", "reverseArrangement", "childControlWidth",
    // "childControlHeight", "childForceExpandWidth", "childForceExpandHeight".
    void Reflect(Fields& fields) override;

private:
    struct Sizes {
        float min;
        float preferred;
        float flexible;
    };
    Sizes ChildSizes(const RectTransform& child, RectTransform::Axis axis) const;
    Sizes Totals(RectTransform::Axis axis) const;
    float StartOffset(RectTransform::Axis axis, float requiredWithoutPadding) const;

    class UiRuntime* _runtime = nullptr;
};

}  // namespace blush
