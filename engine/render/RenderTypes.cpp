#include "engine/render/RenderTypes.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRecipe.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureRecipe.h"

namespace blush {

void RegisterRenderTypes(TypeRegistry& types) {
    types.RegisterComponent<Camera>("Camera");
    types.RegisterComponent<MeshFilter>("MeshFilter");
    types.RegisterComponent<MeshRenderer>("MeshRenderer");
    types.RegisterComponent<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    types.RegisterComponent<SpriteRenderer>("SpriteRenderer");
    types.RegisterComponent<LineRenderer>("LineRenderer");
}

void InstallRenderLoaders(Engine& engine) {
    Resources& resources = engine.Loaded();
    // Loaders run inside the engine's calls, so they reach it by reference.
    resources.RegisterLoader(typeid(Texture2D),
                             [&engine](std::string_view name) -> std::unique_ptr<Asset> {
                                 return Texture2D::Load(engine, name);
                             });
    // A field of any texture type names a 2D texture file.
    resources.RegisterAlias(typeid(Texture), typeid(Texture2D));
    resources.RegisterLoader(typeid(RenderTexture),
                             [&engine](std::string_view name) -> std::unique_ptr<Asset> {
                                 return RenderTexture::Load(engine, name);
                             });
    resources.RegisterLoader(typeid(Material),
                             [&engine](std::string_view name) -> std::unique_ptr<Asset> {
                                 return Material::Load(engine, name);
                             });
    resources.RegisterLoader(typeid(Sprite),
                             [&engine](std::string_view name) -> std::unique_ptr<Asset> {
                                 return Sprite::Load(engine, name);
                             });
    resources.RegisterLoader(
        typeid(Mesh), [&engine](std::string_view name) -> std::unique_ptr<Asset> {
            std::unique_ptr<Mesh> mesh = MeshBuilder::BuiltIn(name);
            if (!mesh) {
                engine.Log().Error("No mesh named \"" + std::string(name) +
                                   "\": the built-in meshes are Cube, Sphere, Capsule and Plane");
            }
            return mesh;
        });
    // Procedural content: recipes in "textures/<name>.json" and "meshes/<name>.json" take the
    // place of the two loaders above, which still serve every name without a recipe.
    TextureRecipe::Install(engine);
    MeshRecipe::Install(engine);
}

}  // namespace blush
