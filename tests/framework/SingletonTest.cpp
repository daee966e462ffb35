/*
 * Checks how Manager::Instance() picks its component: it looks among the active ones in the
 * running engine, gives null when there are none, and keeps the result until that instance is
 * gone. Each test therefore builds an Engine before it touches the singleton, then uses scenes,
 * SetActive and Destroy to change what a search can find. The value field tells the instances
 * apart.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "framework/Singleton.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

class Manager : public Singleton<Manager> {
public:
    int value = 0;
};

class SingletonAccess : public ::testing::Test {
protected:
    Engine engine{test::QuietOptions()};
};

TEST_F(SingletonAccess, NeverCreatesAndNeverFindsInactive) {
    EXPECT_TRUE(Manager::Instance() == nullptr);
    EXPECT_THROW(Manager::Instance()->value = 1, NullReferenceError);
    // Still empty after two Instance() calls, so the lookups themselves added no Manager.
    EXPECT_TRUE(engine.FindObjectsOfType<Manager>(true).empty());

    GameObject* object = GameObject::Create("Manager");
    object->AddComponent<Manager>();
    object->SetActive(false);
    EXPECT_TRUE(Manager::Instance() == nullptr);
    object->SetActive(true);
    EXPECT_TRUE(Manager::Instance() == object->GetComponent<Manager>());
}

TEST_F(SingletonAccess, SearchesAgainAfterTheCachedOneIsDestroyed) {
    Scene& first = engine.CreateScene("First");
    GameObject::Create("M", &first)->AddComponent<Manager>()->value = 1;
    EXPECT_EQ(Manager::Instance()->value, 1);
    engine.UnloadScene(first);
    Scene& second = engine.CreateScene("Second");
    GameObject::Create("M", &second)->AddComponent<Manager>()->value = 2;
    EXPECT_EQ(Manager::Instance()->value, 2);
}

TEST_F(SingletonAccess, TwoLiveInstancesGiveTheFirstCreatedAndOneWarning) {
    test::LogCapture capture(engine);
    Scene& later = engine.CreateScene("Later");
    GameObject::Create("Second", &later)->AddComponent<Manager>()->value = 2;
    GameObject::Create("First")->AddComponent<Manager>()->value = 1;  // earlier scene, created later
    // Creation order decides, not scene order: "Second" was made first, so its 2 wins over the 1
    // in the earlier scene.
    EXPECT_EQ(Manager::Instance()->value, 2);
    engine.Destroy(engine.Find("Second"));
    EXPECT_EQ(Manager::Instance()->value, 1);
    GameObject::Create("Third")->AddComponent<Manager>();
    engine.Destroy(engine.Find("First"));
    // "Third" is now the only one left, so this new search finds a single instance and the warning
    // count stays at 1.
    Manager::Instance();
    EXPECT_EQ(capture.Count(LogType::Warning), 1);
    EXPECT_TRUE(capture.Contains(LogType::Warning, "2 live instances of Manager"));
}

TEST(SingletonEngine, ANewEngineStartsWithAnEmptyCache) {
    {
        Engine first(test::QuietOptions());
        GameObject::Create("M")->AddComponent<Manager>();
        EXPECT_TRUE(Manager::Instance());
    }
    Engine second(test::QuietOptions());
    EXPECT_FALSE(Manager::Instance());
}

}  // namespace
}  // namespace blush
