/*
 * Builds tweens that read and write one named material property through getter and setter lambdas
 * handed to SubjectTween. The overloads without a name pass Material::kColor to the named ones, so
 * each kind of value has a single path.
 */
#include "engine/tween/MaterialTweens.h"

#include <utility>

#include "engine/render/Material.h"
#include "engine/tween/SubjectTween.h"

namespace blush {

Tween DOColor(Material& material, const Color& endValue, float duration) {
    return DOColor(material, endValue, std::string(Material::kColor), duration);
}

Tween DOColor(Material& material, const Color& endValue, std::string property, float duration) {
    // The lambdas outlive this call, so they capture a pointer and their own copy of the name, not
    // references to the parameters.
    Material* m = &material;
    return SubjectTween<Color>(
        material, [m, property] { return m->GetColor(property); },
        [m, property](Color c) { m->SetColor(property, c); }, endValue, duration);
}

Tween DOFade(Material& material, float endValue, float duration) {
    return DOFade(material, endValue, std::string(Material::kColor), duration);
}

Tween DOFade(Material& material, float endValue, std::string property, float duration) {
    Material* m = &material;
    return SubjectTween<float>(
        material, [m, property] { return m->GetColor(property).a; },
        [m, property](float a) {
            // The colour is read afresh on each step, so changes made meanwhile to red, green or
            // blue are kept.
            Color c = m->GetColor(property);
            c.a = a;
            m->SetColor(property, c);
        },
        endValue, duration);
}

Tween DOFloat(Material& material, float endValue, std::string property, float duration) {
    Material* m = &material;
    return SubjectTween<float>(
        material, [m, property] { return m->GetFloat(property); },
        [m, property](float value) { m->SetFloat(property, value); }, endValue, duration);
}

}  // namespace blush
