#include "game/store/MoneyIconGroup.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "framework/pool/ObjectPooler.h"
#include "framework/util/Helper.h"
#include "game/store/CurrencyUI.h"
#include "game/store/MoneyIconAnimations.h"

namespace blush {

namespace {

constexpr float kLandedScale = 1.1f;
constexpr float kPulseSeconds = 0.2f;
constexpr float kSettleSeconds = 2.5f;

}  // namespace

void MoneyIconGroup::OnEnable() {
    if (anims.empty()) Collect();
}

void MoneyIconGroup::Collect() {
    Random& random = Engine::Current().Rng();
    for (int i = 0; i < transform().ChildCount(); ++i) {
        auto* anim = transform().GetChild(i)->gameObject().GetComponent<MoneyIconAnimations>();
        if (!anim) continue;
        anim->target = target;
        anim->duration = random.Range(1.5f, 1.8f);
        anims.emplace_back(anim);
    }
}

void MoneyIconGroup::Init() {
    if (anims.empty()) Collect();
    Ref<ObjectPooler> pooler = ObjectPooler::Instance();
    for (const Ref<MoneyIconAnimations>& anim : anims) {
        if (!anim) continue;
        if (pooler) pooler->Spawn(CurrencyUI::kMoneyIconPool, &anim->transform());
        anim->gameObject().SetActive(true);
        anim->onComplete.RemoveAllListeners();
        GameObject* icon = &anim->gameObject();
        anim->onComplete.AddListener([this, icon] {
            if (target) target->SetLocalScale(Vector3{kLandedScale, kLandedScale, kLandedScale});
            StartCoroutine(Helper::InvokeAction(
                [this] {
                    if (target) target->SetLocalScale(Vector3{1.0f, 1.0f, 1.0f});
                },
                kPulseSeconds));
            icon->SetActive(false);
        });
    }
    StartCoroutine(Helper::InvokeAction(
        [this] {
            if (target) target->SetLocalScale(Vector3{1.0f, 1.0f, 1.0f});
        },
        kSettleSeconds));
}

void MoneyIconGroup::Reflect(Fields& fields) {
    fields.Field("target", target);
}

}  // namespace blush
