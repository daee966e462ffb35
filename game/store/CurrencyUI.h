#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace blush {

class Camera;
class MoneyIconGroup;
class Prefab;
class Routine;
class Text;
class Transform;

// The money counter: credits and debits the wallet (GameEconomy) and animates each change with
// a counting number and money icons from the "MoneyIcon" pool, which it registers (30 copies of
// `moneyIconTemplate`) when it is created on an active object. The number is the plain decimal
// balance, the first text under the child "PlayerMoney".
class CurrencyUI final : public Component {
public:
    static constexpr const char* kMoneyIconPool = "MoneyIcon";
    static constexpr int kMoneyIconPoolSize = 30;

    Ref<MoneyIconGroup> moneyIconGroup;
    Ref<Text> moneyText;
    // True while a grouped credit or a debit is counting.
    bool isMoneyCounting = false;
    Ref<Camera> cam;
    // The counter's coin, where icons land.
    Ref<Transform> target;
    Ref<Prefab> moneyIconTemplate;
    // Seconds of each count and icon flight.
    float moneyAnimationDuration = 1.0f;

    // Grouped credit with the pre-placed icons: credits at once, then counts up after 1.25 s.
    // While a count runs, the amount is still credited and the running count goes on to the
    // new balance.
    void AddMoney(int amount);
    // Credit with icons flying from a world position (1 icon, or clamp(amount, 1, 10) when
    // `multiple`); each landing closes half the gap on the counter. 0 does nothing.
    void AddMoney(int amount, const Vector3& from, bool multiple = false);
    // Debit with a count-down; with `isAnimated` up to 6 coins burst from the counter. Does not
    // check the balance (the wallet stores at least 0).
    void SpendMoney(int amount, bool isAnimated = true);
    // Scene-control bindings: AddMoney(100) and SpendMoney(50, true).
    void Add();
    void Spend();

    // The integer the counter shows (0 when it has no text).
    int ShownMoney() const;

    void Awake() override;
    void OnDisable() override;
    // "target", "moneyIconTemplate", "moneyAnimationDuration"; methods "Add", "Spend".
    void Reflect(Fields& fields) override;

private:
    Routine GroupedCredit(int amount);
    Routine CreditFrom(int amount, Vector3 from, bool multiple);
    Routine BurstCoins(int amount);
    void ShowMoney(double value);

    double _shown = 0.0;
    bool _groupedCounting = false;
};

}  // namespace blush
