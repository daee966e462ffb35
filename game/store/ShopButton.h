#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace blush {

class WarningIcon;

// The game screen's store button: a tap opens the store at its first tab; its warning icon is
// lit and wobbling while the balance is at least `warningIconMoneyAmount`. It listens to the
// wallet from its creation to its destruction.
class ShopButton final : public Component {
public:
    int warningIconMoneyAmount = 2000;
    Ref<WarningIcon> warningIcon;

    // Lights or puts out the warning icon by the balance.
    void UpdateWarningIcon();

    void Awake() override;
    void OnDestroy() override;
    // "warningIconMoneyAmount".
    void Reflect(Fields& fields) override;

private:
    std::uint64_t _moneySubscription = 0;
};

}  // namespace blush
