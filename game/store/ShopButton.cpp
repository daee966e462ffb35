#include "game/store/ShopButton.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "game/flow/UIManager.h"
#include "game/store/GameEconomy.h"
#include "game/store/StoreSystem.h"
#include "game/store/WarningIcon.h"

namespace blush {

void ShopButton::Awake() {
    if (Button* button = gameObject().GetComponent<Button>()) {
        button->onClick.AddListener([] {
            Ref<UIManager> ui = UIManager::Instance();
            Ref<StoreSystem> store = ui ? ui->StoreSystem() : Ref<StoreSystem>();
            if (store) store->InitStore(0);
        });
    }
    warningIcon = gameObject().GetComponentInChildren<WarningIcon>(true);
    UpdateWarningIcon();
    if (_moneySubscription == 0)
        _moneySubscription = GameEconomy::OnPlayerMoneyUpdate().Add([this](int, bool) { UpdateWarningIcon(); });
}

void ShopButton::OnDestroy() {
    if (_moneySubscription != 0 && Engine::CurrentOrNull()) GameEconomy::OnPlayerMoneyUpdate().Remove(_moneySubscription);
    _moneySubscription = 0;
}

void ShopButton::UpdateWarningIcon() {
    if (!warningIcon) return;
    if (GameEconomy::HasPlayerEnoughMoney(warningIconMoneyAmount)) {
        warningIcon->gameObject().SetActive(true);
        warningIcon->Play();
    } else {
        warningIcon->Stop();
        warningIcon->gameObject().SetActive(false);
    }
}

void ShopButton::Reflect(Fields& fields) {
    fields.Field("warningIconMoneyAmount", warningIconMoneyAmount);
}

}  // namespace blush
