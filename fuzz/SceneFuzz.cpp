#include "app/host/HostStart.h"
#include "engine/core/Asset.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/SceneManager.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"

namespace blush::fuzz {

int FuzzScene(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = AsText(data, size);
    const std::string file = std::string(kInputName) + ".json";
    const AssetFile scene("scenes/" + file, text);
    const AssetFile prefab("prefabs/" + file, text);
    const AssetFile dataAsset("data/" + file, text);

    Engine engine(QuietEngineOptions());
    RegisterAllTypes(engine.Types());
    engine.Scenes().LoadScene(kInputName);
    if (const Ref<Prefab> loaded = engine.Loaded().Load<Prefab>(kInputName)) Instantiate(loaded);
    engine.Loaded().Load<DataAsset>(kInputName);
    // The first frame starts what was loaded.
    engine.Step();
    return 0;
}

}  // namespace blush::fuzz

#ifdef BLUSH_FUZZ
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return blush::fuzz::FuzzScene(data, size);
}
#endif
