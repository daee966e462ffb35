#include "game/store/GameEconomy.h"

#include <algorithm>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/platform/SettingsStore.h"

namespace blush {

namespace {

struct EconomyEvents {
    CallbackList<int, bool> onPlayerMoneyUpdate;
};

}  // namespace

int GameEconomy::PlayerMoney() {
    return Engine::Current().Settings().GetInt(kPlayerMoneyKey, 0);
}

void GameEconomy::AdjustPlayerMoney(std::int64_t amount) {
    const std::int64_t old = PlayerMoney();
    const std::int64_t sum = old + std::clamp<std::int64_t>(amount, std::numeric_limits<std::int32_t>::min() * 2LL,
                                                            std::numeric_limits<std::int32_t>::max() * 2LL);
    const int balance = static_cast<int>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<std::int32_t>::max()));
    Engine::Current().Settings().SetInt(kPlayerMoneyKey, balance);
    CallbackList<int, bool>& event = OnPlayerMoneyUpdate();
    if (event.HasSubscribers()) event.Invoke(balance, balance - old > 0);
}

bool GameEconomy::HasPlayerEnoughMoney(int amount) {
    return PlayerMoney() >= amount;
}

CallbackList<int, bool>& GameEconomy::OnPlayerMoneyUpdate() {
    return Engine::Current().Statics<EconomyEvents>().onPlayerMoneyUpdate;
}

}  // namespace blush
