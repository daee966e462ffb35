#include "game/store/CurrencyUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/pool/ObjectPooler.h"
#include "framework/tween/TweenExtension.h"
#include "game/store/GameEconomy.h"
#include "game/store/MoneyIconGroup.h"

namespace blush {

namespace {

constexpr double kGroupedCountDelay = 1.25;
constexpr double kIconInterval = 0.04;
constexpr double kCoinInterval = 0.1;
constexpr int kMostFlyingIcons = 10;
constexpr int kMostBurstCoins = 6;
constexpr int kCounterSiblingIndex = 100;

// A money icon from the pool, its picture shown afresh (a burst coin ends hidden and faded).
GameObject* FreshIcon(GameObject* icon) {
    if (!icon) return nullptr;
    if (Image* image = icon->GetComponentInChildren<Image>(true)) {
        image->gameObject().SetActive(true);
        Color color = image->color;
        color.a = 1.0f;
        image->color = color;
        if (&image->gameObject() != icon) {
            image->transform().SetLocalPosition(Vector3{});
            image->transform().SetLocalRotation(Quaternion::Identity);
        }
    }
    return icon;
}

}  // namespace

void CurrencyUI::Awake() {
    moneyIconGroup = gameObject().GetComponentInChildren<MoneyIconGroup>(true);
    if (Transform* number = transform().Find("PlayerMoney")) moneyText = number->gameObject().GetComponentInChildren<Text>(true);
    ShowMoney(GameEconomy::PlayerMoney());
    if (gameObject().ActiveSelf()) {
        if (Ref<ObjectPooler> pooler = ObjectPooler::Instance()) {
            pooler->AddToPool(kMoneyIconPool, PoolTemplate(moneyIconTemplate), kMoneyIconPoolSize);
        } else {
            Engine::Current().Log().Info("ObjectPooler missing !");
        }
    }
    cam = Camera::Main();
    transform().SetSiblingIndex(kCounterSiblingIndex);
}

void CurrencyUI::OnDisable() {
    // A count stopped half-way leaves nothing counting; the counter shows the balance.
    if (_groupedCounting) {
        _groupedCounting = false;
        isMoneyCounting = false;
    }
    ShowMoney(GameEconomy::PlayerMoney());
}

void CurrencyUI::ShowMoney(double value) {
    if (moneyText) moneyText->text = std::to_string(static_cast<long long>(std::ceil(value)));
}

int CurrencyUI::ShownMoney() const {
    if (!moneyText) return 0;
    try {
        return std::stoi(moneyText->text);
    } catch (const std::exception&) {
        return 0;
    }
}

void CurrencyUI::AddMoney(int amount) {
    if (isMoneyCounting) {
        // The running count reads the balance when it ends and counts on to it.
        GameEconomy::AdjustPlayerMoney(amount);
        return;
    }
    StartCoroutine(GroupedCredit(amount));
}

Routine CurrencyUI::GroupedCredit(int amount) {
    _shown = GameEconomy::PlayerMoney();
    isMoneyCounting = true;
    _groupedCounting = true;
    GameEconomy::AdjustPlayerMoney(amount);
    if (moneyIconGroup) moneyIconGroup->Init();
    co_await WaitForSecondsRealtime{kGroupedCountDelay};
    int balance = GameEconomy::PlayerMoney();
    while (static_cast<int>(std::ceil(_shown)) != balance) {
        Tween count = Tween::To([this] { return static_cast<float>(_shown); },
                                [this](float value) {
                                    _shown = value;
                                    ShowMoney(value);
                                },
                                static_cast<float>(balance), moneyAnimationDuration)
                          .SetEase(Ease::OutCubic);
        co_await count.AwaitCompletion();
        _shown = balance;
        ShowMoney(balance);
        balance = GameEconomy::PlayerMoney();
    }
    _groupedCounting = false;
    isMoneyCounting = false;
}

void CurrencyUI::AddMoney(int amount, const Vector3& from, bool multiple) {
    if (amount == 0) return;
    StartCoroutine(CreditFrom(amount, from, multiple));
}

Routine CurrencyUI::CreditFrom(int amount, Vector3 from, bool multiple) {
    const double next = static_cast<double>(GameEconomy::PlayerMoney()) + amount;
    GameEconomy::AdjustPlayerMoney(amount);
    const Vector3 point = cam ? cam->WorldToScreenPoint(from) : from;
    const int icons = multiple ? std::clamp(amount, 1, kMostFlyingIcons) : 1;
    Ref<ObjectPooler> pooler = ObjectPooler::Instance();
    for (int i = 0; i < icons; ++i) {
        GameObject* icon = pooler ? FreshIcon(pooler->Spawn(kMoneyIconPool, point, &transform())) : nullptr;
        if (icon && target) {
            Ref<GameObject> flying = icon;
            DOMove(icon->transform(), target->Position(), moneyAnimationDuration)
                .SetEase(Ease::InBack)
                .SetId("icon")
                .OnComplete([this, flying, next] {
                    if (target) {
                        TweenManager::Current().Complete(*target, false);
                        DOPunchScale(*target, Vector3{0.9f, 0.9f, 0.9f}, 0.2f, 2, 0.5f);
                    }
                    if (flying) flying->SetActive(false);
                    ShowMoney(Mathf::Lerp(static_cast<float>(ShownMoney()), static_cast<float>(next), 0.5f));
                });
        }
        co_await WaitForSecondsRealtime{kIconInterval};
    }
    co_await WaitForSecondsRealtime{moneyAnimationDuration};
    ShowMoney(std::clamp(next, 0.0, 2147483647.0));
}

void CurrencyUI::SpendMoney(int amount, bool isAnimated) {
    const int before = GameEconomy::PlayerMoney();
    isMoneyCounting = true;
    GameEconomy::AdjustPlayerMoney(-static_cast<std::int64_t>(amount));
    TweenManager::Current().Complete("SpendMoney", false);
    auto value = std::make_shared<float>(static_cast<float>(before));
    Tween::To([value] { return *value; },
              [this, value](float now) {
                  *value = now;
                  ShowMoney(now);
              },
              static_cast<float>(before) - static_cast<float>(amount), moneyAnimationDuration)
        .SetEase(Ease::OutCubic)
        .SetId("SpendMoney")
        .SetTarget(this)
        .OnComplete([this] { isMoneyCounting = false; });
    if (isAnimated) StartCoroutine(BurstCoins(amount));
}

Routine CurrencyUI::BurstCoins(int amount) {
    Random& random = Engine::Current().Rng();
    Ref<ObjectPooler> pooler = ObjectPooler::Instance();
    const int coins = std::clamp(amount, 1, kMostBurstCoins);
    for (int i = 0; i < coins; ++i) {
        GameObject* icon = pooler && target ? FreshIcon(pooler->Spawn(kMoneyIconPool, target.Get())) : nullptr;
        Image* image = icon ? icon->GetComponentInChildren<Image>(true) : nullptr;
        if (image) {
            const std::string spinId = "moneyRotate" + std::to_string(i);
            const Vector3 landing{random.Range(-100.0f, 100.0f), -random.Range(200.0f, 300.0f), 0.0f};
            DOLocalMove(image->transform(), landing, moneyAnimationDuration)
                .SetEase(Ease::OutCubic)
                .OnComplete([spinId] { TweenManager::Current().Kill(spinId); });
            DOLocalRotate(image->transform(), Vector3{0.0f, 0.0f, 360.0f}, random.Range(0.5f, 1.0f), RotateMode::Beyond360)
                .SetEase(Ease::OutCubic)
                .SetLoops(-1, LoopType::Incremental)
                .SetId(spinId);
            Ref<Image> faded = image;
            Ref<GameObject> copy = icon;
            TweenExtension::DOAlpha(*image, 0.0f, moneyAnimationDuration).OnComplete([faded, copy] {
                if (!faded) return;
                faded->gameObject().SetActive(false);
                if (copy) copy->SetActive(false);
                Color color = faded->color;
                color.a = 1.0f;
                faded->color = color;
            });
        }
        co_await WaitForSecondsRealtime{kCoinInterval};
    }
}

void CurrencyUI::Add() {
    AddMoney(100);
}

void CurrencyUI::Spend() {
    SpendMoney(50, true);
}

void CurrencyUI::Reflect(Fields& fields) {
    fields.Field("target", target);
    fields.Field("moneyIconTemplate", moneyIconTemplate);
    fields.Field("moneyAnimationDuration", moneyAnimationDuration);
    fields.Method("Add", [this](const MessageArg&) { Add(); });
    fields.Method("Spend", [this](const MessageArg&) { Spend(); });
}

}  // namespace blush
