/*
 * Answers what a chain of canvas groups adds up to for one object: an alpha product and two yes/no
 * flags. The three static queries share a single walk up the parents and differ in the visitor
 * they pass, so the rules about which groups count live in that walk. Nothing is cached; each
 * query walks again.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Mathf.h"

namespace blush {

namespace {

// Visits the enabled groups from `object` upwards until one that ignores its parents; the
// visitor returns false to stop early.
template <class Visit>
void ForEachGroup(const GameObject& object, Visit&& visit) {
    for (const GameObject* o = &object; o; o = o->Parent()) {
        // Stopping is decided after the component loop, so other enabled groups on the same object
        // still count when one ignores its parents.
        bool stop = false;
        for (const auto& component : o->Components()) {
            auto* group = dynamic_cast<CanvasGroup*>(component.get());
            if (!group || !group->IsAlive() || !group->Enabled())
                continue;
            if (!visit(*group))
                return;
            stop = stop || group->ignoreParentGroups;
        }
        if (stop)
            return;
    }
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) {
    _alpha = alpha > 0.0f ? Mathf::Min(alpha, 1.0f) : 0.0f;
}

float CanvasGroup::AlphaAt(const GameObject& object) {
    float alpha = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& group) {
        alpha *= group.Alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    bool interactable = true;
    ForEachGroup(object, [&](const CanvasGroup& group) {
        // Plain assignment works as an AND because the walk continues only while the value is
        // true; without groups the initial true stands.
        interactable = group.interactable;
        return interactable;
    });
    return interactable;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    bool blocks = true;
    ForEachGroup(object, [&](const CanvasGroup& group) {
        blocks = group.blocksRaycasts;
        return blocks;
    });
    return blocks;
}

void CanvasGroup::Reflect(Fields& fields) {
    fields.Field("alpha", _alpha);
    fields.Field("interactable", interactable);
    fields.Field("blocksRaycasts", blocksRaycasts);
    fields.Field("ignoreParentGroups", ignoreParentGroups);
    // Reading writes the field directly, so a stored 1.5 has to be clamped to 1 here.
    if (fields.Reading())
        SetAlpha(_alpha);
}

}  // namespace blush
