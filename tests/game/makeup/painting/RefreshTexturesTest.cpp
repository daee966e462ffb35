#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/makeup/painting/RefreshTextures.h"
#include "tests/game/makeup/support/SmallScene.h"

namespace blush {
namespace {

using test::station::SmallScene;

// A paint layer on the holder, one on an active child and one on an inactive child.
constexpr const char* kLayers = R"(
  {"name": "Holder", "components": [{"type": "MeshFilter", "fields": {"mesh": "Plane"}}, {"type": "MeshRenderer"},
    {"type": "PaintableTexture"}, {"type": "RefreshTextures"}], "children": [
    {"name": "Shown", "components": [{"type": "MeshFilter", "fields": {"mesh": "Plane"}}, {"type": "MeshRenderer"},
      {"type": "PaintableTexture"}]},
    {"name": "Hidden", "active": false, "components": [{"type": "MeshFilter", "fields": {"mesh": "Plane"}},
      {"type": "MeshRenderer"}, {"type": "PaintableTexture"}]}]})";

TEST(RefreshTextures, PutsThePaintedTexturesOfItsObjectAndActiveDescendantsBackIntoTheirMaterials) {
    SmallScene scene(kLayers);
    scene.Load();
    GameObject& holder = *scene.engine->Find("Holder");
    GameObject& shown = *holder.transform().Find("Shown")->GetGameObject();
    GameObject& hidden = *holder.transform().Find("Hidden")->GetGameObject();
    Texture2D decoy(2, 2);
    for (GameObject* object : {&holder, &shown, &hidden}) object->GetComponent<Renderer>()->material()->SetMainTexture(&decoy);

    holder.GetComponent<RefreshTextures>()->UpdateTextures();
    for (GameObject* object : {&holder, &shown}) {
        EXPECT_EQ(object->GetComponent<Renderer>()->material()->mainTexture(),
                  object->GetComponent<PaintableTexture>()->PaintedTexture())
            << object->Name();
    }
    EXPECT_EQ(hidden.GetComponent<Renderer>()->material()->mainTexture(), &decoy);
    hidden.GetComponent<Renderer>()->material()->SetMainTexture(nullptr);
}

}  // namespace
}  // namespace blush
