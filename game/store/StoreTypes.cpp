#include "game/store/StoreTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/store/Content3DRenderSystem.h"
#include "game/store/ContentAnimation.h"
#include "game/store/ContentColor.h"
#include "game/store/CurrencyUI.h"
#include "game/store/MoneyIconAnimations.h"
#include "game/store/MoneyIconGroup.h"
#include "game/store/RenderTextureController.h"
#include "game/store/RewardManager.h"
#include "game/store/SalonCosmetic.h"
#include "game/store/ShopButton.h"
#include "game/store/StoreColors.h"
#include "game/store/StoreHud.h"
#include "game/store/StoreReferencesSO.h"
#include "game/store/StoreSystem.h"
#include "game/store/Unlockable.h"
#include "game/store/UnlockableCluster.h"
#include "game/store/WarningIcon.h"

namespace blush {

void RegisterStoreTypes(TypeRegistry& types) {
    types.RegisterDataAsset<StoreReferencesSO>("StoreReferencesSO");
    // The wallet's counter.
    types.RegisterComponent<CurrencyUI>("CurrencyUI");
    types.RegisterComponent<StoreHud>("StoreHud");
    types.RegisterComponent<MoneyIconGroup>("MoneyIconGroup");
    types.RegisterComponent<MoneyIconAnimations>("MoneyIconAnimations");
    // The store.
    types.RegisterComponent<StoreSystem>("StoreSystem");
    types.RegisterComponent<UnlockableCluster>("UnlockableCluster");
    types.RegisterComponent<Unlockable>("Unlockable");
    types.RegisterComponent<StoreColors>("StoreColors");
    types.RegisterComponent<ShopButton>("ShopButton");
    types.RegisterComponent<WarningIcon>("WarningIcon");
    types.RegisterComponent<RewardManager>("RewardManager");
    // The 3D preview and the salon's cosmetics.
    types.RegisterComponent<Content3DRenderSystem>("Content3DRenderSystem");
    types.RegisterComponent<RenderTextureController>("RenderTextureController");
    types.RegisterComponent<ContentAnimation>("ContentAnimation");
    types.RegisterComponent<ContentColor>("ContentColor");
    types.RegisterComponent<SalonCosmetic>("SalonCosmetic");
}

}  // namespace blush
