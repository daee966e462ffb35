#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRecipe.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureRecipe.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"

namespace blush::fuzz {

int FuzzRecipes(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = AsText(data, size);
    const std::string file = std::string(kInputName) + ".json";
    const AssetFile mesh("meshes/" + file, text);
    const AssetFile texture("textures/" + file, text);
    const AssetFile material("materials/" + file, text);

    Engine engine(QuietEngineOptions());
    MeshRecipe::Load(engine, kInputName);
    TextureRecipe::Load(engine, kInputName);
    engine.Loaded().Load<Material>(kInputName);
    return 0;
}

}  // namespace blush::fuzz

#ifdef BLUSH_FUZZ
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return blush::fuzz::FuzzRecipes(data, size);
}
#endif
