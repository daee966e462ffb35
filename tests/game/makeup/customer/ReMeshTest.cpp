#include <gtest/gtest.h>

#include <string>

#include "engine/paint/PaintableTexture.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/makeup/customer/NPCController.h"
#include "game/makeup/customer/ReMesh.h"
#include "tests/game/makeup/support/MakeupLevel.h"

namespace blush {
namespace {

// Two skinned cubes that follow one bone each, their colliders kept by ReMesh, and a ReMesh
// that lacks its skinned mesh.
constexpr const char* kSkins = R"(
  {"name": "Bone"}, {"name": "OtherBone"},
  {"name": "Skin", "components": [
    {"type": "SkinnedMeshRenderer", "fields": {"mesh": "Cube", "bones": ["/Bone"],
      "boneIndices": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]}},
    {"type": "MeshCollider", "fields": {"sharedMesh": "Cube"}},
    {"type": "ReMesh", "fields": {"_collider": ".", "_mesh": "."}}]},
  {"name": "OtherSkin", "position": [0, 0, 10], "components": [
    {"type": "SkinnedMeshRenderer", "fields": {"mesh": "Cube", "bones": ["/OtherBone"],
      "boneIndices": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]}},
    {"type": "MeshCollider", "fields": {"sharedMesh": "Cube"}},
    {"type": "ReMesh", "fields": {"_collider": ".", "_mesh": "."}}]},
  {"name": "Broken", "position": [0, 0, 20], "components": [
    {"type": "MeshCollider", "fields": {"sharedMesh": "Cube"}},
    {"type": "ReMesh", "fields": {"_collider": "."}}]},
  {"name": "Customer", "components": [{"type": "NPCController"}]},
  {"name": "Painted", "position": [0, 0, 30], "components": [
    {"type": "MeshFilter", "fields": {"mesh": "Cube"}}, {"type": "MeshRenderer"},
    {"type": "PaintableTexture", "fields": {"width": 8, "height": 8}}, {"type": "ReMesh"}], "children": [
    {"name": "Shown", "components": [
      {"type": "MeshFilter", "fields": {"mesh": "Cube"}}, {"type": "MeshRenderer"},
      {"type": "PaintableTexture", "fields": {"width": 8, "height": 8}}]},
    {"name": "Hidden", "active": false, "components": [
      {"type": "MeshFilter", "fields": {"mesh": "Cube"}}, {"type": "MeshRenderer"},
      {"type": "PaintableTexture", "fields": {"width": 8, "height": 8}}]}]}
)";

class ReMeshes : public ::testing::Test {
protected:
    ReMeshes() : level(kSkins) {}

    MeshCollider& Collider(const char* path) { return *level.Object(path)->GetComponent<MeshCollider>(); }
    ReMesh& Rebuilder(const char* path) { return *level.Object(path)->GetComponent<ReMesh>(); }
    // The object a ray along +x at height y (at depth z) hits first; empty when none.
    std::string HitAt(float y, float z = 0.0f) {
        RaycastHit hit;
        if (!Physics::Raycast(Vector3{-5.0f, y, z}, Vector3{1.0f, 0.0f, 0.0f}, hit, 20.0f)) return {};
        return hit.gameObject->Name();
    }

    test::MakeupLevel level;
};

TEST_F(ReMeshes, RaysHitThePoseBakedAtTheRebuildAndNotTheModelledOne) {
    level.Object("/Bone")->transform().SetPosition({0.0f, 3.0f, 0.0f});
    level.Frames(1);
    EXPECT_EQ(HitAt(0.0f), "Skin");
    EXPECT_EQ(HitAt(3.0f), "");

    Rebuilder("/Skin").ReMeshNow();
    EXPECT_EQ(HitAt(3.0f), "Skin");
    EXPECT_EQ(HitAt(0.0f), "");
    EXPECT_TRUE(Collider("/Skin").SharedMesh() == Rebuilder("/Skin").BakedMesh());

    level.Object("/Bone")->transform().SetPosition({0.0f, -3.0f, 0.0f});
    Rebuilder("/Skin").ReMeshNow();
    EXPECT_EQ(HitAt(-3.0f), "Skin");
    EXPECT_EQ(HitAt(3.0f), "");
}

TEST_F(ReMeshes, TheCustomerRebuildsEveryReMeshAndAnIncompleteOneIsLoggedAndKeepsItsShape) {
    level.Object("/Bone")->transform().SetPosition({0.0f, 3.0f, 0.0f});
    level.Object("/OtherBone")->transform().SetPosition({0.0f, 3.0f, 0.0f});
    const Mesh* brokenShape = Collider("/Broken").SharedMesh().Get();
    test::LogCapture log(level.engine());

    NPCController::Instance()->ReCalculateMesh();
    EXPECT_EQ(HitAt(3.0f), "Skin");
    EXPECT_EQ(HitAt(3.0f, 10.0f), "OtherSkin");
    EXPECT_EQ(Collider("/Broken").SharedMesh().Get(), brokenShape);
    EXPECT_TRUE(log.Contains(LogType::Error, "ReMesh on \"Broken\": no skinned mesh (_mesh)"));
}

TEST_F(ReMeshes, RefreshTexturesPutsThePaintedTexturesOfItsActiveTreeBackInTheirMaterials) {
    Texture2D stray(4, 4);
    auto slotOf = [this](const char* path) {
        return level.Object(path)->GetComponent<MeshRenderer>()->material()->mainTexture();
    };
    for (const char* path : {"/Painted", "/Painted/Shown", "/Painted/Hidden"}) {
        GameObject& object = *level.Object(path);
        object.GetComponent<PaintableTexture>()->PaintedTexture();
        object.GetComponent<MeshRenderer>()->material()->SetMainTexture(&stray);
    }

    Rebuilder("/Painted").RefreshTextures();
    EXPECT_EQ(slotOf("/Painted"), level.Object("/Painted")->GetComponent<PaintableTexture>()->PaintedTexture());
    EXPECT_EQ(slotOf("/Painted/Shown"),
              level.Object("/Painted/Shown")->GetComponent<PaintableTexture>()->PaintedTexture());
    EXPECT_EQ(slotOf("/Painted/Hidden"), &stray);
}

}  // namespace
}  // namespace blush
