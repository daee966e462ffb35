/*
 * Checks how renderers and mesh filters keep shared assets apart from per-object copies, how
 * bounds follow mesh and transform, and how a scene file is turned into cameras, meshes and
 * materials. The fixture's renderers start out on one shared box and one shared material. Asking
 * for an object's own material or mesh puts a copy in its slot and leaves the shared one
 * unchanged. The scene test builds its own engine, because the assets folder goes in through the
 * options and the types and loaders must be registered before the scene is loaded.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/AssetFolder.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

using test::ExpectNear;

class Renderers : public ::testing::Test {
protected:
    Renderers() {
        shared.SetName("Lipstick");
        shared.SetColor(Color::Red);
        other.SetName("Gloss");
    }

    // Gives the new object a filter on the shared box and a renderer on the shared material. The
    // returned pointer does not own the renderer and is good only while its game object lives.
    MeshRenderer* MakeRenderer(const std::string& name) {
        GameObject* object = GameObject::Create(name);
        object->AddComponent<MeshFilter>()->SetSharedMesh(box.get());
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(&shared);
        return renderer;
    }

    // Comes before the materials and the mesh so that it exists when they are built and is
    // destroyed after them.
    Engine engine{test::QuietOptions()};
    Material shared;
    Material other;
    // One side is longer than the others, so a rotation shows in the bounds.
    std::unique_ptr<Mesh> box = MeshBuilder::Box({2.0f, 1.0f, 1.0f});
};

TEST_F(Renderers, MaterialMakesAPerObjectCopyThatLeavesTheSharedOneAlone) {
    MeshRenderer* first = MakeRenderer("First");
    MeshRenderer* second = MakeRenderer("Second");

    // The first call copies the material in the slot, colour included, and marks the copy in its
    // name. Later edits through own therefore reach this object alone.
    Material* own = first->material();
    EXPECT_NE(own, &shared);
    EXPECT_EQ(own->Name(), "Lipstick (Instance)");
    EXPECT_EQ(own->color(), Color::Red);
    own->SetColor(Color::Blue);
    EXPECT_EQ(shared.color(), Color::Red);
    // Reading sharedMaterial() makes no copy, so the second renderer still points at the very same
    // material.
    EXPECT_EQ(second->sharedMaterial(), &shared);
    // The copy takes the slot and is made once.
    EXPECT_EQ(first->sharedMaterial(), own);
    EXPECT_EQ(first->material(), own);

    // Putting a shared material back releases the copy.
    Ref<Material> handle(own);
    // The renderer owned the copy, so replacing it destroys it. From here on own dangles, while
    // handle turns null and can still be tested.
    first->SetSharedMaterial(&other);
    EXPECT_TRUE(handle == nullptr);
    EXPECT_EQ(first->sharedMaterial(), &other);
    // The copies die with their renderer.
    handle = second->material();
    engine.DestroyImmediate(&second->gameObject());
    // Stepping before the check lets the test hold whether the copy goes at once or at the end of
    // a frame.
    engine.Step();
    EXPECT_TRUE(handle == nullptr);
}

TEST_F(Renderers, MaterialsCopiesEverySlotAndAnEmptySlotGetsADefault) {
    MeshRenderer* renderer = MakeRenderer("Face");
    // The empty slot in the middle shows that copying keeps slot positions: it must neither be
    // skipped nor close the gap.
    renderer->SetSharedMaterials({Ref<Material>(&shared), Ref<Material>(), Ref<Material>(&other)});
    const std::vector<Material*> copies = renderer->materials();
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(copies[0]->color(), Color::Red);
    EXPECT_EQ(copies[1]->Shader(), Material::kDefaultShader);
    EXPECT_EQ(copies[2]->Name(), "Gloss (Instance)");
    // The slots already hold their copies, so a second call has to return the same pointers and
    // not copy the copies.
    EXPECT_EQ(renderer->materials(), copies);
    for (std::size_t slot = 0; slot < copies.size(); ++slot)
        EXPECT_EQ(renderer->sharedMaterials()[slot], copies[slot]);

    GameObject* bare = GameObject::Create("Bare");
    bare->AddComponent<MeshFilter>();
    auto* empty = bare->AddComponent<MeshRenderer>();
    // With no material ever set, sharedMaterial() reports null, whereas material() creates one and
    // with it the first slot.
    EXPECT_EQ(empty->sharedMaterial(), nullptr);
    ASSERT_NE(empty->material(), nullptr);
    EXPECT_EQ(empty->sharedMaterials().size(), 1u);
}

TEST_F(Renderers, BoundsFollowTheMeshAndTheTransform) {
    MeshRenderer* renderer = MakeRenderer("Box");
    ExpectNear(renderer->localBounds().extents, {1.0f, 0.5f, 0.5f});
    Transform& t = renderer->transform();
    t.SetPosition({1.0f, 2.0f, 3.0f});
    t.SetEulerAngles({0.0f, 90.0f, 0.0f});  // the long x side turns onto z
    t.SetLocalScale({1.0f, 4.0f, 1.0f});
    // The box is centred on its origin, so the centre is just the position. The half sizes (1,
    // 0.5, 0.5) are scaled to (1, 2, 0.5), then the quarter turn swaps x and z to give (0.5, 2,
    // 1).
    const Bounds world = renderer->bounds();
    ExpectNear(world.center, {1.0f, 2.0f, 3.0f});
    ExpectNear(world.extents, {0.5f, 2.0f, 1.0f});

    // The renderer takes its mesh from the filter, so removing it there leaves bounds of zero size
    // instead of stale ones.
    renderer->GetComponent<MeshFilter>()->SetSharedMesh(nullptr);
    ExpectNear(renderer->bounds().extents, Vector3::Zero);
}

TEST_F(Renderers, MeshFilterCopiesTheSharedMeshForEditing) {
    MeshRenderer* renderer = MakeRenderer("Box");
    MeshFilter* filter = renderer->GetComponent<MeshFilter>();
    // Works like material(): the first call copies the shared mesh into the filter, and later
    // calls return that copy.
    Mesh* own = filter->mesh();
    const Vector3 first = box->vertices[0];
    EXPECT_NE(own, box.get());
    EXPECT_EQ(filter->sharedMesh(), own);
    EXPECT_EQ(filter->mesh(), own);
    own->vertices[0] = {9.0f, 9.0f, 9.0f};
    // Needed after moving a vertex so that the bounds take it in. The renderer then reports 9 as
    // its largest x, which proves it reads the filter's copy and not the box.
    own->RecalculateBounds();
    EXPECT_TRUE(box->vertices[0].ExactlyEquals(first));
    EXPECT_NEAR(renderer->localBounds().Max().x, 9.0f, 1e-6f);

    GameObject* fresh = GameObject::Create("Fresh");
    // A filter that was never given a mesh makes an empty one, so callers can start filling it
    // without a null check.
    Mesh* empty = fresh->AddComponent<MeshFilter>()->mesh();
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->vertices.empty());
}

TEST(RenderSceneFiles, ScenesNameRenderComponentsMeshesAndMaterials) {
    // Declared before the engine so that the folder outlasts it.
    test::AssetFolder assets;
    assets.Write("ProjectSettings.json", R"({"scenes": ["Studio"]})");
    assets.Write("materials/Skin.json", R"({"colors": {"_Color": "#FFCC99"}})");
    // The first two objects are valid. The third has a field of view out of range and a mesh name
    // nobody knows, so one load covers both outcomes.
    assets.Write("scenes/Studio.json", R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1, -10], "components": [
        {"type": "Camera", "fields": {"fieldOfView": 40, "orthographic": false, "cullingMask": -1,
          "rect": [0, 0, 1, 0.5], "clearFlags": "Depth", "nearClipPlane": 0.5}}]},
      {"name": "Head", "components": [
        {"type": "MeshFilter", "fields": {"mesh": "Sphere"}},
        {"type": "MeshRenderer", "fields": {"materials": ["Skin"], "sortingOrder": 2}}]},
      {"name": "Broken", "components": [
        {"type": "Camera", "fields": {"fieldOfView": 500}},
        {"type": "MeshFilter", "fields": {"mesh": "Teapot"}}]}
    ]})");
    EngineOptions options = test::QuietOptions();
    options.assetsFolder = assets.Path();
    Engine engine(options);
    // The scene names its components by type and its assets by name, so both registrations have to
    // come before LoadScene.
    RegisterRenderTypes(engine.Types());
    InstallRenderLoaders(engine);
    test::LogCapture log(engine);
    ASSERT_TRUE(engine.Scenes().LoadScene("Studio"));

    Camera* main = Camera::Main();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->gameObject().Name(), "Main Camera");
    EXPECT_FLOAT_EQ(main->FieldOfView(), 40.0f);
    // The file's -1 stands for a mask with all 32 bits set.
    EXPECT_EQ(main->CullingMask(), 0xffffffffu);
    EXPECT_EQ(main->ClearFlags(), CameraClearFlags::Depth);
    // The viewport takes the full width and half the height, here 720 by 640 pixels.
    EXPECT_EQ(main->PixelRect(), (Rect{0.0f, 0.0f, 720.0f, 640.0f}));
    // (360, 320) is the middle of that viewport, so the ray starts straight ahead of the camera on
    // the near plane: z = -10 + 0.5 = -9.5.
    ExpectNear(main->ScreenPointToRay({360.0f, 320.0f, 0.0f}).origin, {0.0f, 1.0f, -9.5f});

    GameObject* headObject = engine.Find("Head");
    ASSERT_NE(headObject, nullptr);
    auto* head = headObject->GetComponent<MeshRenderer>();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->SortingOrder(), 2);
    ASSERT_NE(head->sharedMaterial(), nullptr);
    // FF, CC and 99 are 255, 204 and 153; divided by 255 they give 1, 0.8 and 0.6.
    EXPECT_EQ(head->sharedMaterial()->color(), (Color{1.0f, 0.8f, 0.6f, 1.0f}));
    ExpectNear(head->bounds().extents, {0.5f, 0.5f, 0.5f}, 1e-3f);

    // A bad value and an unknown mesh: one line each, and the objects still load.
    GameObject* broken = engine.Find("Broken");
    ASSERT_NE(broken, nullptr);
    const Camera* lens = broken->GetComponent<Camera>();
    const MeshFilter* filter = broken->GetComponent<MeshFilter>();
    ASSERT_TRUE(lens && filter);
    // The value 500 is limited to 179, not dropped in favour of a default.
    EXPECT_EQ(lens->FieldOfView(), 179.0f);
    EXPECT_TRUE(log.Contains(LogType::Error, "field of view"));
    EXPECT_TRUE(log.Contains(LogType::Error, "Teapot"));
    // The component survives the unknown name and is simply left without a mesh.
    EXPECT_EQ(filter->sharedMesh(), nullptr);
}

}  // namespace
}  // namespace blush
