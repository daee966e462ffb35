/*
 * Checks what HapticManager lets through to Haptics. Two gates stand in front of an effect: a
 * short lock taken by the effect before it, and a continuous haptic that is still running. The
 * calls are static, but the lock is released in the update of a HapticManager component, so the
 * tests need one in the engine and alternate calls with steps. Haptics records the requests that
 * pass, and the tests compare that list. Further tests cover advanced patterns loaded from text
 * assets, the fallback for bad ones, and setup from a scene file.
 */
#include "framework/haptics/HapticManager.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Haptics.h"
#include "framework/haptics/HapticTypes.h"
#include "tests/support/AssetFolder.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

// Frames of 1/32 s, exact in binary: the 0.1 s lock is released in the 4th frame (0.125 s), a
// 2 s continuous haptic ends in the 64th.
EngineOptions Options() {
    EngineOptions options = test::QuietOptions();
    options.step = 1.0 / 32.0;
    return options;
}

// Asks for two effects in each of its updates.
class DoubleCaller final : public Component {
public:
    // Both calls fall in the same update, so the second meets the lock that the first has just
    // taken.
    void Update() override {
        HapticManager::Haptic(HapticType::Selection);
        HapticManager::Haptic(HapticType::Failure);
    }
};

class HapticManagerTest : public ::testing::Test {
protected:
    HapticManagerTest() {
        manager = GameObject::Create("HapticManager")->AddComponent<HapticManager>();
        // The tests compare the complete request list, so it is emptied once the manager exists.
        Haptics::ClearRequests();
    }

    // The types of the haptics played so far (the trace types).
    static std::vector<std::string> Played() { return Haptics::PlayedTypes(); }

    Engine engine{Options()};
    HapticManager* manager = nullptr;
};

TEST_F(HapticManagerTest, TheLockLetsOneEffectThroughUntilATenthOfASecondOfUnscaledTimeHasPassed) {
    for (const float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(testing::Message() << "time scale " << timeScale);
        // Each pass gets its own engine, since the list expected at the end holds the two effects
        // of one pass alone.
        Engine run(Options());
        // At time scale 0 the scaled time stands still, so a lock that still opens must be
        // counting unscaled time.
        run.Clock().SetTimeScale(timeScale);
        GameObject::Create("HapticManager")->AddComponent<HapticManager>();
        HapticManager::Haptic(HapticType::LightImpact);
        HapticManager::Haptic(HapticType::HeavyImpact);  // same frame: locked
        run.RunFrames(3);                                // 0.09375 s
        // Dropped and not queued: Success is missing from the final list even though the lock
        // opens one frame later.
        HapticManager::Haptic(HapticType::Success);
        EXPECT_TRUE(HapticManager::IsLocked());
        run.Step();  // 0.125 s: released in this frame's update
        EXPECT_FALSE(HapticManager::IsLocked());
        HapticManager::Haptic(HapticType::RigidImpact);
        EXPECT_EQ(Haptics::PlayedTypes(), (std::vector<std::string>{"LightImpact", "RigidImpact"}));
    }
}

TEST_F(HapticManagerTest, TwoCallsInOneFrameFromComponentsPlayOnlyTheFirst) {
    GameObject::Create("Caller")->AddComponent<DoubleCaller>();
    engine.Step();
    EXPECT_EQ(Played(), std::vector<std::string>{"Selection"});
    ASSERT_EQ(Haptics::Requests().size(), 1u);
    const Haptics::Request& played = Haptics::Requests().front();
    EXPECT_FALSE(played.fallbackVibration);
    EXPECT_FALSE(played.rumble);
    EXPECT_EQ(played.controllerId, -1);
}

TEST_F(HapticManagerTest, WithoutAManagerTheLockIsNeverReleased) {
    engine.Destroy(manager->GetGameObject());
    engine.Step();
    HapticManager::Haptic(HapticType::LightImpact);
    // 60 frames are 1.875 s, far beyond the 0.1 s lock, yet the second effect is dropped because
    // no component is left to release the lock.
    engine.RunFrames(60);
    HapticManager::Haptic(HapticType::LightImpact);
    EXPECT_EQ(Played(), std::vector<std::string>{"LightImpact"});
}

TEST_F(HapticManagerTest, AContinuousHapticBlocksEffectsUntilItsUnscaledTimeRunsOut) {
    // At half speed, scaled time would need 128 frames to reach 2 s. The haptic ends in the 64th,
    // so its time is unscaled.
    engine.Clock().SetTimeScale(0.5f);
    HapticManager::StartContinuousHaptic(0.7f, 0.2f, 2.0f);
    EXPECT_TRUE(HapticManager::IsContinuousHapticContinue());
    HapticManager::Haptic(HapticType::MediumImpact);
    HapticManager::Haptic(AdvancedHapticType::Boing);
    // 63 frames are 1.96875 s, one frame short of the end. The effect lock alone would have opened
    // long before, so what blocks the next call is the continuous haptic.
    engine.RunFrames(63);
    HapticManager::Haptic(HapticType::MediumImpact);
    EXPECT_TRUE(HapticManager::IsContinuousHapticContinue());
    engine.Step();  // 2 s of unscaled time
    EXPECT_FALSE(HapticManager::IsContinuousHapticContinue());
    // This plays one frame after a blocked call, so a blocked effect does not take the lock;
    // otherwise three more frames would be needed.
    HapticManager::Haptic(HapticType::MediumImpact);
    EXPECT_EQ(Played(), (std::vector<std::string>{"continuous", "MediumImpact"}));
    const Haptics::Request& continuous = Haptics::Requests().front();
    EXPECT_EQ(continuous.intensity, 0.7f);
    EXPECT_EQ(continuous.sharpness, 0.2f);
    EXPECT_EQ(continuous.duration, 2.0f);
    EXPECT_EQ(continuous.effect, HapticEffect::None);
}

TEST_F(HapticManagerTest, StopReleasesAtOnceAndStopWithoutAContinuousHapticDoesNothing) {
    // Nothing is running yet, so this call leaves no "continuous-stop" in the list, unlike the one
    // below.
    HapticManager::StopContinuousHaptic();
    HapticManager::StartContinuousHaptic(1.0f, 1.0f, 2.0f);
    engine.RunFrames(10);
    HapticManager::StopContinuousHaptic();
    // Plays without a step in between, although 2 - 10/32 = 1.6875 s of the haptic were left.
    HapticManager::Haptic(HapticType::Warning);
    EXPECT_EQ(Played(), (std::vector<std::string>{"continuous", "continuous-stop", "Warning"}));
}

TEST_F(HapticManagerTest, StartingWhileOneRunsChangesNothingIncludingTheTimeLeft) {
    HapticManager::StartContinuousHaptic(0.5f, 0.5f, 2.0f);
    engine.RunFrames(32);
    // This is the time left: 32 frames of 1/32 s take 1 s off the 2 s. The values are exact in
    // binary, so EXPECT_EQ works on them.
    EXPECT_EQ(HapticManager::ContinuousDurationTime(), 1.0f);
    HapticManager::StartContinuousHaptic(1.0f, 1.0f, 5.0f);
    EXPECT_EQ(HapticManager::ContinuousDurationTime(), 1.0f);
    EXPECT_EQ(Haptics::Requests().size(), 1u);
    // 32 + 31 = 63 frames since the first start. The next step is the 64th and ends the haptic at
    // its original 2 s, so the 5 s asked for in between were ignored.
    engine.RunFrames(31);
    EXPECT_TRUE(HapticManager::IsContinuousHapticContinue());
    engine.Step();
    EXPECT_FALSE(HapticManager::IsContinuousHapticContinue());
}

TEST_F(HapticManagerTest, EveryAdvancedPatternLoadsItsOwnAssetAndPlays) {
    test::LogCapture logs(engine);
    // A set merges equal texts, so the size of 15 at the end shows that no two patterns share the
    // same content.
    std::set<std::string> texts;
    for (const EnumName& entry : EnumNames<AdvancedHapticType>::kNames) {
        SCOPED_TRACE(entry.name);
        Haptics::ClearRequests();
        HapticManager::Haptic(static_cast<AdvancedHapticType>(entry.value));
        EXPECT_EQ(Played(), std::vector<std::string>{"advanced:" + std::string(entry.name)});
        const Ref<TextAsset> asset = engine.Loaded().Load<TextAsset>("AHAP/NV" + std::string(entry.name));
        ASSERT_TRUE(asset);
        texts.insert(asset->Text());
        // Four frames open the lock again; without them the next pattern in the loop would be
        // dropped.
        engine.RunFrames(4);
    }
    EXPECT_EQ(texts.size(), 15u);
    EXPECT_EQ(logs.Count(LogType::Error), 0);
}

TEST(HapticManagerAssets, AMalformedOrMissingPatternFallsBackToMediumImpact) {
    test::AssetFolder assets;
    // The JSON breaks off inside the array, so the asset is there but cannot be parsed.
    assets.Write("text/AHAP/NVBoing", "{\"Version\": 1, \"Pattern\": [");
    EngineOptions options = Options();
    options.assetsFolder = assets.Path();
    Engine engine(options);
    test::LogCapture logs(engine);
    GameObject::Create("HapticManager")->AddComponent<HapticManager>();
    HapticManager::Haptic(AdvancedHapticType::Boing);
    // The fallback effect takes the lock as well, so it has to run out before the second pattern
    // is tried.
    engine.RunFrames(4);
    HapticManager::Haptic(AdvancedHapticType::Laser);  // no such file here
    EXPECT_EQ(Haptics::PlayedTypes(), (std::vector<std::string>{"MediumImpact", "MediumImpact"}));
    EXPECT_TRUE(logs.Contains(LogType::Error, "the advanced pattern Boing is malformed"));
    // A pattern with no file is reported in the same words as one that cannot be parsed.
    EXPECT_TRUE(logs.Contains(LogType::Error, "the advanced pattern Laser is malformed"));
}

TEST_F(HapticManagerTest, KeepsItselfAcrossSceneLoadsAndInitialisesThePackageWhileEnabled) {
    EXPECT_EQ(manager->gameObject().GetScene(), &engine.PersistentScene());
    EXPECT_TRUE(Haptics::IsInitialized());
    // The package follows the component's active state: deactivating the object shuts it down, and
    // activating it again initialises it again.
    manager->gameObject().SetActive(false);
    EXPECT_FALSE(Haptics::IsInitialized());
    manager->gameObject().SetActive(true);
    EXPECT_TRUE(Haptics::IsInitialized());
}

TEST(HapticManagerScene, IsRegisteredAndReadsItsLockTimeFromTheSceneFile) {
    test::AssetFolder assets;
    // A maxTime of 0.25 replaces the 0.1 s used above, which moves the release from the 4th frame
    // to the 8th: 8/32 = 0.25.
    assets.Write("scenes/Boot.json", R"({"objects": [{"name": "Haptics", "components": [
        {"type": "HapticManager", "fields": {"maxTime": 0.25}}]}]})");
    EngineOptions options = Options();
    options.assetsFolder = assets.Path();
    Engine engine(options);
    // Comes before LoadScene, because the scene file refers to the component by its type name,
    // which has to be registered by then.
    RegisterHapticTypes(engine.Types());
    ASSERT_TRUE(engine.Scenes().LoadScene("Boot"));
    auto* manager = engine.FindObjectOfType<HapticManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->MaxTime(), 0.25f);
    HapticManager::Haptic(HapticType::SoftImpact);
    engine.RunFrames(7);  // 0.21875 s
    EXPECT_TRUE(HapticManager::IsLocked());
    engine.Step();  // 0.25 s
    EXPECT_FALSE(HapticManager::IsLocked());
}

}  // namespace
}  // namespace blush
