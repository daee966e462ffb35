/*
 * Stacks the child rects of an object in a column and reports the sizes the column itself asks
 * for. ChildSizes rates one child on one axis, and Totals combines the children: sums down the
 * column, maxima across it. The size getters and the vertical pass both build on Totals, so what
 * is reported and what is laid out agree. While enabled, the group is registered with UiRuntime,
 * which runs SetLayoutHorizontal before SetLayoutVertical.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/UiRuntime.h"

namespace blush {

namespace {

using Axis = RectTransform::Axis;

// Subscript of the axis in a Vector2: 0 is x, 1 is y.
int Index(Axis axis) {
    return axis == Axis::Horizontal ? 0 : 1;
}

}  // namespace

// Direct children in sibling order, without those that opt out of layout or have no RectTransform.
// Built anew on each call, so there is no cached list to keep current.
std::vector<RectTransform*> VerticalLayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> children;
    for (const auto& child : gameObject().Children()) {
        if (LayoutUtility::IgnoresLayout(*child))
            continue;
        if (auto* rect = child->GetComponent<RectTransform>())
            children.push_back(rect);
    }
    return children;
}

VerticalLayoutGroup::Sizes VerticalLayoutGroup::ChildSizes(const RectTransform& child,
                                                           Axis axis) const {
    const bool horizontal = axis == Axis::Horizontal;
    const bool control = horizontal ? childControlWidth : childControlHeight;
    const bool expand = horizontal ? childForceExpandWidth : childForceExpandHeight;
    Sizes sizes{};
    if (control) {
        sizes.min = LayoutUtility::GetMinSize(child.gameObject(), axis);
        sizes.preferred = LayoutUtility::GetPreferredSize(child.gameObject(), axis);
        sizes.flexible = LayoutUtility::GetFlexibleSize(child.gameObject(), axis);
    } else {
        // A child whose size is not controlled offers its current size as both minimum and
        // preferred, so its slot never shrinks below it.
        const float size = child.GetRect().Size()[Index(axis)];
        sizes = {size, size, 0.0f};
    }
    // Forced expansion raises a flexible size of 0 to 1 and leaves 3 as it is. For an uncontrolled
    // child this widens the slot, not the child.
    if (expand)
        sizes.flexible = Mathf::Max(sizes.flexible, 1.0f);
    return sizes;
}

VerticalLayoutGroup::Sizes VerticalLayoutGroup::Totals(Axis axis) const {
    const std::vector<RectTransform*> children = LayoutChildren();
    const bool alongColumn = axis == Axis::Vertical;
    Sizes totals{0.0f, 0.0f, 0.0f};
    for (const RectTransform* child : children) {
        const Sizes sizes = ChildSizes(*child, axis);
        if (alongColumn) {
            totals.min += sizes.min;
            totals.preferred += sizes.preferred;
            totals.flexible += sizes.flexible;
        } else {
            totals.min = Mathf::Max(totals.min, sizes.min);
            totals.preferred = Mathf::Max(totals.preferred, sizes.preferred);
            totals.flexible = Mathf::Max(totals.flexible, sizes.flexible);
        }
    }
    // One gap fewer than there are children. The empty check matters because size() is unsigned
    // and 0 - 1 would wrap to a huge count.
    const float gaps =
        alongColumn && !children.empty() ? spacing * static_cast<float>(children.size() - 1) : 0.0f;
    const float pad = alongColumn ? padding.Vertical() : padding.Horizontal();
    totals.min += gaps + pad;
    // Two children preferring 30 and 50, with spacing 10 and padding 5 at both ends, prefer 100 in
    // total. The maximum keeps preferred from falling below the minimum, which the vertical pass
    // relies on.
    totals.preferred = Mathf::Max(totals.min, totals.preferred + gaps + pad);
    return totals;
}

float VerticalLayoutGroup::MinWidth() const {
    return Totals(Axis::Horizontal).min;
}
float VerticalLayoutGroup::PreferredWidth() const {
    return Totals(Axis::Horizontal).preferred;
}
float VerticalLayoutGroup::FlexibleWidth() const {
    return Totals(Axis::Horizontal).flexible;
}
float VerticalLayoutGroup::MinHeight() const {
    return Totals(Axis::Vertical).min;
}
float VerticalLayoutGroup::PreferredHeight() const {
    return Totals(Axis::Vertical).preferred;
}
float VerticalLayoutGroup::FlexibleHeight() const {
    return Totals(Axis::Vertical).flexible;
}

// Distance from the left or top edge to where content of the given size begins. With 200
// available, content of 80, padding 10 on both sides and centre alignment, it is 10 + (200 - 100)
// * 0.5 = 60. Content that is too large makes the difference negative and shifts the start back by
// the same fraction.
float VerticalLayoutGroup::StartOffset(Axis axis, float requiredWithoutPadding) const {
    const bool horizontal = axis == Axis::Horizontal;
    const RectTransform* own = GetComponent<RectTransform>();
    const float available = own ? own->GetRect().Size()[Index(axis)] : 0.0f;
    const float required =
        requiredWithoutPadding + (horizontal ? padding.Horizontal() : padding.Vertical());
    // Across: 0 left, 1 right; down the column: 0 top, 1 bottom.
    const float alignment =
        horizontal ? HorizontalFraction(childAlignment) : 1.0f - VerticalFraction(childAlignment);
    return (horizontal ? padding.left : padding.top) + (available - required) * alignment;
}

void VerticalLayoutGroup::SetLayoutHorizontal() {
    const RectTransform* own = GetComponent<RectTransform>();
    if (!own)
        return;
    const float width = own->GetRect().width;
    const float inner = width - padding.Horizontal();
    const float alignment = HorizontalFraction(childAlignment);
    for (RectTransform* child : LayoutChildren()) {
        const Sizes sizes = ChildSizes(*child, Axis::Horizontal);
        // Fills the inner width within the child's limits. With width 200, padding 10 per side,
        // minimum 50 and preferred 120, the slot is 120 wide, or 180 if the child is flexible. The
        // inner maximum keeps the upper bound from dropping below the lower one.
        const float required =
            Mathf::Clamp(inner, sizes.min,
                         Mathf::Max(sizes.min, sizes.flexible > 0.0f ? width : sizes.preferred));
        const float start = StartOffset(Axis::Horizontal, required);
        if (childControlWidth) {
            child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, start, required);
        } else {
            // The child keeps its width and is aligned within its slot: 100 in a centred slot of
            // 180 starts 40 further in.
            const float size = child->GetRect().width;
            child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left,
                                                 start + (required - size) * alignment, size);
        }
    }
}

void VerticalLayoutGroup::SetLayoutVertical() {
    const RectTransform* own = GetComponent<RectTransform>();
    if (!own)
        return;
    std::vector<RectTransform*> children = LayoutChildren();
    // Only the placement order changes; the totals do not depend on it.
    if (reverseArrangement)
        std::reverse(children.begin(), children.end());
    const float height = own->GetRect().height;
    const Sizes totals = Totals(Axis::Vertical);
    float position = padding.top;
    float flexibleShare = 0.0f;
    // Height left once every child has its preferred size. If nothing is flexible, the whole block
    // moves by the alignment; otherwise the surplus is divided per flexible unit: 100 over a total
    // of 2 gives 50 for each.
    const float surplus = height - totals.preferred;
    if (surplus > 0.0f) {
        if (totals.flexible == 0.0f) {
            // StartOffset adds the padding itself, so it is taken out of the total here.
            position = StartOffset(Axis::Vertical, totals.preferred - padding.Vertical());
        } else {
            flexibleShare = surplus / totals.flexible;
        }
    }
    float minToPreferred = 0.0f;
    // Equal totals would divide by zero. Otherwise a height of 150 between 100 and 200 gives 0.5,
    // and a child with minimum 20 and preferred 60 gets 40. Below the total minimum the factor
    // stays 0, so children keep their minimum and run past the end.
    if (totals.min != totals.preferred) {
        minToPreferred = Mathf::Clamp01((height - totals.min) / (totals.preferred - totals.min));
    }
    const float alignment = 1.0f - VerticalFraction(childAlignment);
    for (RectTransform* child : children) {
        const Sizes sizes = ChildSizes(*child, Axis::Vertical);
        const float size = Mathf::Lerp(sizes.min, sizes.preferred, minToPreferred) +
                           sizes.flexible * flexibleShare;
        if (childControlHeight) {
            child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, position, size);
        } else {
            const float current = child->GetRect().height;
            child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top,
                                                 position + (size - current) * alignment, current);
        }
        // Advances by the slot, not by the child's own height, so an uncontrolled child does not
        // shift the ones after it.
        position += size + spacing;
    }
}

void VerticalLayoutGroup::OnEnable() {
    // The runtime is remembered so that OnDisable and the destructor can unregister without
    // looking up the current engine.
    _runtime = &UiRuntime::Of(Engine::Current());
    // The same object is passed as the component, which is the key for removal, and as the
    // controller to call.
    _runtime->AddLayoutController(this, this);
}

void VerticalLayoutGroup::OnDisable() {
    if (_runtime)
        _runtime->RemoveLayoutController(this);
}

// Covers destruction without a preceding OnDisable; after one, the second removal finds nothing
// and has no effect. The pointer is null if the group was never enabled.
VerticalLayoutGroup::~VerticalLayoutGroup() {
    if (_runtime)
        _runtime->RemoveLayoutController(this);
}

void VerticalLayoutGroup::Reflect(Fields& fields) {
    fields.Field("padding", padding);
    fields.Field("spacing", spacing);
    fields.Field("childAlignment", childAlignment);
    fields.Field("reverseArrangement", reverseArrangement);
    fields.Field("childControlWidth", childControlWidth);
    fields.Field("childControlHeight", childControlHeight);
    fields.Field("childForceExpandWidth", childForceExpandWidth);
    fields.Field("childForceExpandHeight", childForceExpandHeight);
}

}  // namespace blush
