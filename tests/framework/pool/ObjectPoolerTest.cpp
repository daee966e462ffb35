#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "framework/pool/ObjectPooler.h"
#include "framework/pool/PoolTypes.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/AssetFolder.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

using test::ExpectNear;

class ObjectPools : public ::testing::Test {
protected:
    ObjectPools() {
        icon = GameObject::Create("Icon");
        // An unusual scale on the template lets a test see that the copies take it over.
        icon->transform().SetLocalScale({2.0f, 2.0f, 2.0f});
        pooler = GameObject::Create("Pooler")->AddComponent<ObjectPooler>();
    }

    Engine engine{test::QuietOptions()};
    // Built from the engine, so it has to be declared after it.
    test::LogCapture log{engine};
    GameObject* icon = nullptr;
    ObjectPooler* pooler = nullptr;
};

TEST_F(ObjectPools, CopiesAreInactiveChildrenHandedOutInRotationReusingActiveOnes) {
    pooler->AddToPool("MoneyIcon", icon, 3);
    ASSERT_EQ(pooler->PoolDictionary().size(), 1u);
    const auto& queue = pooler->PoolDictionary()[0].queue;
    ASSERT_EQ(queue.size(), 3u);
    std::vector<GameObject*> copies;
    for (const auto& copy : queue) {
        EXPECT_FALSE(copy->ActiveSelf());
        EXPECT_EQ(copy->Parent(), &pooler->gameObject());
        ExpectNear(copy->transform().LocalScale(), {2.0f, 2.0f, 2.0f});
        // The pointers are noted in queue order before the first spawn, since the reference
        // follows the live queue and spawning rotates it.
        copies.push_back(copy.Get());
    }
    EXPECT_TRUE(ObjectPooler::Instance() == pooler);

    std::vector<GameObject*> spawned;
    for (int i = 0; i < 4; ++i) spawned.push_back(pooler->SpawnFromPool("MoneyIcon"));
    // The fourth spawn of a pool of three wraps round to the first copy; no new copy is made and
    // null is not returned.
    EXPECT_EQ(spawned, (std::vector<GameObject*>{copies[0], copies[1], copies[2], copies[0]}));
    for (GameObject* copy : copies) EXPECT_TRUE(copy->ActiveSelf());  // still in use when reused
    // A spawned copy goes back into the queue at once, so the size stays 3 however many are handed
    // out.
    EXPECT_EQ(pooler->PoolDictionary()[0].queue.size(), 3u);
    EXPECT_EQ(log.lines.size(), 0u);
}

TEST_F(ObjectPools, ADuplicateTagIsRefusedWithAWarningAndTheFirstPoolStays) {
    // The warning starts with the name of the pooler's object, so the rename fixes the text
    // expected below.
    pooler->gameObject().SetName("ObjectPooler");
    pooler->AddToPool("MoneyIcon", icon, 3);
    pooler->AddToPool("MoneyIcon", icon, 5);
    ASSERT_EQ(log.Count(LogType::Warning), 1);
    EXPECT_EQ(log.lines[0].text, "ObjectPooler: \"MoneyIcon\" Tag has already exists! Skipped.");
    ASSERT_EQ(pooler->PoolDictionary().size(), 1u);
    EXPECT_EQ(pooler->PoolDictionary()[0].queue.size(), 3u);
    // Three children, not eight: the refused call left no copies behind.
    EXPECT_EQ(pooler->gameObject().Children().size(), 3u);
}

TEST_F(ObjectPools, AnEmptyPoolAndAnUnknownTagHandOutNothingQuietly) {
    pooler->AddToPool("Empty", icon, 0);
    EXPECT_EQ(pooler->SpawnFromPool("Empty"), nullptr);
    EXPECT_EQ(pooler->Spawn("Empty", Vector3{1.0f, 2.0f, 3.0f}), nullptr);
    EXPECT_EQ(pooler->SpawnFromPool("Unknown"), nullptr);
    EXPECT_EQ(pooler->Spawn("Unknown", &icon->transform()), nullptr);
    // Neither an empty pool nor an unknown tag writes to the log, which also means that the
    // warning counted at the end can only come from the destroyed copy.
    EXPECT_EQ(log.lines.size(), 0u);
    // A destroyed copy leaves the ring (with a warning) rather than being handed out.
    pooler->AddToPool("One", icon, 1);
    // Index 1, because the pool "Empty" was registered first. Its only copy is destroyed here, so
    // the ring has nothing left to give.
    engine.Destroy(pooler->PoolDictionary()[1].queue.front().Get());
    EXPECT_EQ(pooler->SpawnFromPool("One"), nullptr);
    EXPECT_EQ(log.Count(LogType::Warning), 1);
}

TEST_F(ObjectPools, SpawnUnderAParentSitsAtItsOriginFacingItsForward) {
    pooler->AddToPool("Puff", icon, 2);
    GameObject* parent = GameObject::Create("Hand");
    parent->transform().SetPosition({1.0f, 2.0f, 3.0f});
    parent->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    GameObject* copy = pooler->Spawn("Puff", &parent->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), parent);
    EXPECT_TRUE(copy->ActiveInHierarchy());
    // The local position is zero under the new parent, so the world position equals the parent's
    // own.
    ExpectNear(copy->transform().LocalPosition(), Vector3::Zero);
    ExpectNear(copy->transform().Position(), {1.0f, 2.0f, 3.0f});
    ExpectNear(copy->transform().Forward(), parent->transform().Forward());
    // A turn of 90 degrees about y takes forward from +z to +x; this pins the direction itself,
    // not just agreement with the parent.
    ExpectNear(copy->transform().Forward(), Vector3::Right);
}

// One row per form of Spawn that takes a position; the two flags choose the overload and the
// expected facing.
struct PlacementCase {
    const char* name;
    bool withRotation;
    bool withParent;
};

class ObjectPoolPlacements : public ObjectPools, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(ObjectPoolPlacements, PlaceTheCopyInTheWorldAndKeepThatPlacementUnderTheParent) {
    const PlacementCase& row = GetParam();
    pooler->AddToPool("Icon", icon, 1);
    GameObject* parent = GameObject::Create("Counter");
    parent->transform().SetPosition({-4.0f, 0.0f, 1.0f});
    parent->transform().SetEulerAngles({0.0f, -90.0f, 0.0f});  // forward is -x
    // The parent is moved, turned and scaled, so a position wrongly taken as local to it would end
    // up far from the expected point.
    parent->transform().SetLocalScale({3.0f, 3.0f, 3.0f});
    const Vector3 position{5.0f, 6.0f, 7.0f};
    const Quaternion rotation = Quaternion::Euler(30.0f, 0.0f, 0.0f);
    Transform* under = &parent->transform();
    GameObject* copy = nullptr;
    // Exactly one of these four conditions holds for a row, so the single copy in the pool is
    // spawned once.
    if (row.withRotation && row.withParent) copy = pooler->Spawn("Icon", position, rotation, under);
    if (row.withRotation && !row.withParent) copy = pooler->Spawn("Icon", position, rotation);
    if (!row.withRotation && row.withParent) copy = pooler->Spawn("Icon", position, under);
    if (!row.withRotation && !row.withParent) copy = pooler->Spawn("Icon", position);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->ActiveSelf());
    // Without a parent argument the copy remains a child of the pooler.
    EXPECT_EQ(copy->Parent(), row.withParent ? parent : &pooler->gameObject());
    // The tolerance is stated because a world position kept under a turned and scaled parent picks
    // up rounding.
    ExpectNear(copy->transform().Position(), position, 1e-4f);
    // A given rotation is a world rotation and wins over the parent's. Without one the copy faces
    // the parent's forward, here -x, and with neither it keeps the plain +z.
    const Vector3 expectedForward = row.withRotation ? rotation * Vector3::Forward
                                    : row.withParent ? Vector3::Left
                                                     : Vector3::Forward;
    ExpectNear(copy->transform().Forward(), expectedForward, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Forms, ObjectPoolPlacements,
                         ::testing::Values(PlacementCase{"Position", false, false},
                                           PlacementCase{"PositionRotation", true, false},
                                           PlacementCase{"PositionParent", false, true},
                                           PlacementCase{"PositionRotationParent", true, true}),
                         [](const ::testing::TestParamInfo<PlacementCase>& row) { return row.param.name; });

TEST(ObjectPoolsFromFile, TheConfiguredPoolsAreBuiltWhenTheServiceIsCreated) {
    test::AssetFolder assets;
    assets.Write("prefabs/Coin.json", R"({"name": "Coin", "scale": [0.5, 0.5, 0.5]})");
    // The list mixes both kinds of template: a prefab named in "Template" and a scene object given
    // by path in "TemplateObject". The third entry repeats the tag "Coin" on purpose.
    assets.Write("scenes/Shop.json", R"({"objects": [
        {"name": "Template", "active": false},
        {"name": "Pooler", "components": [{"type": "ObjectPooler", "fields": {"Pools": [
            {"Tag": "Coin", "Template": "Coin", "Size": 2},
            {"Tag": "Spark", "TemplateObject": "/Template", "Size": 3},
            {"Tag": "Coin", "Template": "Coin", "Size": 4}]}}]}]})");
    EngineOptions options = test::QuietOptions();
    options.assetsFolder = assets.Path();
    Engine engine(options);
    // Has to come before LoadScene, as the scene refers to the ObjectPooler component by its type
    // name.
    RegisterPoolTypes(engine.Types());
    test::LogCapture log(engine);
    ASSERT_TRUE(engine.Scenes().LoadScene("Shop"));
    const Ref<ObjectPooler> pooler = ObjectPooler::Instance();
    ASSERT_TRUE(pooler);
    // Three entries give two pools: the second "Coin" is skipped with a warning, so the first
    // keeps its size of 2 instead of 4.
    ASSERT_EQ(pooler->PoolDictionary().size(), 2u);
    EXPECT_EQ(pooler->PoolDictionary()[0].tag, "Coin");
    EXPECT_EQ(pooler->PoolDictionary()[0].queue.size(), 2u);
    EXPECT_EQ(pooler->PoolDictionary()[1].queue.size(), 3u);
    EXPECT_TRUE(log.Contains(LogType::Warning, "Pooler: \"Coin\" Tag has already exists! Skipped."));
    GameObject* coin = pooler->SpawnFromPool("Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->Name(), "Coin");
    ExpectNear(coin->transform().LocalScale(), {0.5f, 0.5f, 0.5f});
}

TEST(ObjectPoolFiles, SizesPastTheLimitMakeTheMostCopiesAndNegativeOnesNone) {
    test::AssetFolder assets;
    assets.Write("scenes/Flood.json", R"({"objects": [
        {"name": "Template", "active": false},
        {"name": "Pooler", "components": [{"type": "ObjectPooler", "fields": {"Pools": [
            {"Tag": "Flood", "TemplateObject": "/Template", "Size": 2000000000},
            {"Tag": "Negative", "TemplateObject": "/Template", "Size": -3},
            {"Tag": "Fine", "TemplateObject": "/Template", "Size": 2}]}}]}]})");
    EngineOptions options = test::QuietOptions();
    options.assetsFolder = assets.Path();
    Engine engine(options);
    RegisterPoolTypes(engine.Types());
    test::LogCapture log(engine);
    ASSERT_TRUE(engine.Scenes().LoadScene("Flood"));
    const Ref<ObjectPooler> pooler = ObjectPooler::Instance();
    ASSERT_TRUE(pooler);
    ASSERT_EQ(pooler->PoolDictionary().size(), 3u);
    EXPECT_EQ(pooler->PoolDictionary()[0].queue.size(), static_cast<std::size_t>(kMostPoolCopies));
    EXPECT_EQ(pooler->PoolDictionary()[1].queue.size(), 0u);
    EXPECT_EQ(pooler->PoolDictionary()[2].queue.size(), 2u);
    EXPECT_TRUE(log.Contains(LogType::Error, "scenes/Flood.json: /Pooler: ObjectPooler.Pools[0].Size: 2000000000 is past the limit of 1000; using 1000"));
    EXPECT_TRUE(log.Contains(LogType::Error, "ObjectPooler.Pools[1].Size: -3 is below the least of 0; keeping 0"));

    // Code that asks for more is capped the same way.
    pooler->AddToPool("FromCode", engine.ActiveScene()->Roots()[0].get(), 5000);  // the inactive template
    EXPECT_EQ(pooler->PoolDictionary()[3].queue.size(), static_cast<std::size_t>(kMostPoolCopies));
    EXPECT_TRUE(log.Contains(LogType::Error, "Pooler: the pool \"FromCode\" asks for 5000 copies, past the limit of 1000; making 1000"));
}

}  // namespace
}  // namespace blush
