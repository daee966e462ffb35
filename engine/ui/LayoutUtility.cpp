/*
 * Answers what size an object wants along one axis by asking its layout sources. The public
 * getters choose the kind of size and share Combined, which scans the components and reads one
 * value from each usable source through Read. Nothing is cached, so each call reflects the
 * components as they are now.
 */
#include "engine/ui/LayoutUtility.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutSource.h"

namespace blush {

namespace {

using Axis = RectTransform::Axis;
enum class Kind { Min, Preferred, Flexible };

float Read(const LayoutSource& source, Axis axis, Kind kind) {
    const bool horizontal = axis == Axis::Horizontal;
    switch (kind) {
        case Kind::Min:
            return horizontal ? source.MinWidth() : source.MinHeight();
        case Kind::Preferred:
            return horizontal ? source.PreferredWidth() : source.PreferredHeight();
        case Kind::Flexible:
            return horizontal ? source.FlexibleWidth() : source.FlexibleHeight();
    }
    return -1.0f;
}

float Combined(const GameObject& object, Axis axis, Kind kind) {
    float best = -1.0f;
    // Starts far below the priorities 0 and 1 used by the sources, so the first opinion is
    // accepted.
    int bestPriority = -1000000;
    const auto& components = object.Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* component = components[i].get();
        auto* source = dynamic_cast<LayoutSource*>(component);
        if (!source || !component->IsAlive() || !component->Enabled())
            continue;
        const float value = Read(*source, axis, kind);
        // Skipped before its priority is considered, so a silent high-priority source does not
        // block others. An image offering 64 gives way to a LayoutElement set to 40, but wins when
        // that element stays at -1.
        if (value < 0.0f)
            continue;
        const int priority = source->LayoutPriority();
        if (priority > bestPriority) {
            bestPriority = priority;
            best = value;
        } else if (priority == bestPriority && value > best) {
            best = value;
        }
    }
    return best < 0.0f ? 0.0f : best;
}

}  // namespace

float LayoutUtility::GetMinSize(const GameObject& object, Axis axis) {
    return Combined(object, axis, Kind::Min);
}

float LayoutUtility::GetPreferredSize(const GameObject& object, Axis axis) {
    // The two kinds are combined separately and may come from different components; a minimum of
    // 80 lifts a preferred 64 to 80.
    return Mathf::Max(Combined(object, axis, Kind::Min), Combined(object, axis, Kind::Preferred));
}

float LayoutUtility::GetFlexibleSize(const GameObject& object, Axis axis) {
    return Combined(object, axis, Kind::Flexible);
}

bool LayoutUtility::IgnoresLayout(const GameObject& object) {
    if (!object.ActiveInHierarchy() || object.IsDestroyed())
        return true;
    const LayoutElement* element = object.GetComponent<LayoutElement>();
    // A disabled LayoutElement has no say, even with its flag set.
    return element && element->Enabled() && element->ignoreLayout;
}

}  // namespace blush
