#pragma once

namespace blush {

class Engine;
class TypeRegistry;

// Registers the rendering components under the names scene files use: "Camera", "MeshFilter",
// "MeshRenderer", "SkinnedMeshRenderer", "SpriteRenderer", "LineRenderer".
void RegisterRenderTypes(TypeRegistry& types);

// Registers the loaders of the rendering assets: Texture2D from "textures/<name>.png",
// Material from "materials/<name>.json", Sprite (a whole texture, by the texture's name) and
// Mesh (the built-in meshes: "Cube", "Sphere", "Capsule", "Plane").
void InstallRenderLoaders(Engine& engine);

}  // namespace blush
