#pragma once

#include "engine/math/Color.h"
#include "framework/Singleton.h"

namespace blush {

// The colours of the store's tab buttons: the open tab and an available one.
class StoreColors final : public Singleton<StoreColors> {
public:
    static constexpr Color kDefaultSelected{1.0f, 0.55f, 0.7f, 1.0f};
    static constexpr Color kDefaultUnlocked{0.95f, 0.85f, 0.9f, 1.0f};

    Color clusterSelectedColor = kDefaultSelected;
    Color clusterUnlockedColor = kDefaultUnlocked;

    // "clusterSelectedColor", "clusterUnlockedColor".
    void Reflect(Fields& fields) override;
};

}  // namespace blush
