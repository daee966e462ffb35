#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

// Camera::Main and a camera's view are kept between calls; every change that can alter them
// must show in the next call, made right after a call that filled the cache.

struct MainCase {
    std::string name;
    std::function<void()> change;
    std::string expected;  // the main camera's object afterwards, "" for none
};

class MainCameraCache : public ::testing::TestWithParam<MainCase> {
protected:
    MainCameraCache() {
        Camera* spare = GameObject::Create("Spare")->AddComponent<Camera>();
        (void)spare;
        GameObject* rig = GameObject::Create("Rig");
        GameObject* first = GameObject::Create("A");
        first->SetTag("MainCamera");
        first->transform().SetParent(&rig->transform());
        first->AddComponent<Camera>();
        GameObject* second = GameObject::Create("B");
        second->SetTag("MainCamera");
        second->AddComponent<Camera>();
    }

    Engine engine{test::QuietOptions()};
};

GameObject& Named(const char* name) {
    return *GameObject::Find(name);
}

Camera& CameraOf(const char* name) {
    return *Named(name).GetComponent<Camera>();
}

TEST_P(MainCameraCache, FollowsEveryChangeAfterALookup) {
    ASSERT_EQ(Camera::Main(), &CameraOf("A"));
    GetParam().change();
    Camera* main = Camera::Main();
    EXPECT_EQ(main ? main->Name() : "", GetParam().expected);
    // And again, from the cache filled by that call.
    EXPECT_EQ(Camera::Main(), main);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, MainCameraCache,
    ::testing::Values(
        MainCase{"CameraDisabled", [] { CameraOf("A").SetEnabled(false); }, "B"},
        MainCase{"CameraDisabledAndEnabled",
                 [] {
                     CameraOf("A").SetEnabled(false);
                     ASSERT_EQ(Camera::Main(), &CameraOf("B"));
                     CameraOf("A").SetEnabled(true);
                 },
                 "A"},
        MainCase{"ObjectDeactivated", [] { Named("A").SetActive(false); }, "B"},
        MainCase{"ParentDeactivated", [] { Named("Rig").SetActive(false); }, "B"},
        MainCase{"ObjectDestroyed", [] { Destroy(&Named("A")); }, "B"},
        MainCase{"CameraDestroyed", [] { Destroy(&CameraOf("A")); }, "B"},
        MainCase{"ObjectDestroyedAtOnce", [] { DestroyImmediate(&Named("A")); }, "B"},
        MainCase{"BothDestroyed",
                 [] {
                     Destroy(&Named("Rig"));
                     Destroy(&CameraOf("B"));
                 },
                 ""},
        MainCase{"TagCleared", [] { Named("A").SetTag("Untagged"); }, "B"},
        MainCase{"EarlierCameraTagged", [] { Named("Spare").SetTag("MainCamera"); }, "Spare"},
        MainCase{"LaterCameraMovedFirst", [] { Named("B").transform().SetSiblingIndex(0); }, "B"},
        MainCase{"FirstCameraMovedUnderTheLater",
                 [] { Named("A").transform().SetParent(&Named("B").transform()); }, "B"},
        MainCase{"CameraAddedToAnEarlierObject",
                 [] {
                     GameObject* early = GameObject::Create("Early");
                     early->SetTag("MainCamera");
                     early->transform().SetSiblingIndex(0);
                     ASSERT_EQ(Camera::Main(), &CameraOf("A"));  // no camera on it yet
                     early->AddComponent<Camera>();
                 },
                 "Early"}),
    [](const ::testing::TestParamInfo<MainCase>& param) { return param.param.name; });

// A camera's view is kept while its transform's placement stays; after any change of the
// placement (its own or an ancestor's) or of the lens it sees like a camera made afresh there.
struct ViewCase {
    std::string name;
    std::function<void(Camera& eye)> change;
};

class CameraViewCache : public ::testing::TestWithParam<ViewCase> {
protected:
    Engine engine{test::QuietOptions()};
};

TEST_P(CameraViewCache, FollowsItsPlacementAndLens) {
    GameObject* base = GameObject::Create("Base");
    GameObject* rig = GameObject::Create("Rig");
    rig->transform().SetParent(&base->transform());
    GameObject* eyeObject = GameObject::Create("Eye");
    eyeObject->transform().SetParent(&rig->transform());
    eyeObject->transform().SetLocalPosition({0.5f, 1.0f, -10.0f});
    Camera* eye = eyeObject->AddComponent<Camera>();
    const Vector3 point{1.0f, 2.0f, 3.0f};
    const Vector3 screenPoint{100.0f, 900.0f, 5.0f};
    (void)eye->WorldToScreenPoint(point);
    (void)eye->ScreenPointToRay(screenPoint);

    GetParam().change(*eye);

    GameObject* freshObject = GameObject::Create("Fresh");
    freshObject->transform().SetPositionAndRotation(eyeObject->transform().Position(),
                                                    eyeObject->transform().Rotation());
    Camera* fresh = freshObject->AddComponent<Camera>();
    fresh->SetFieldOfView(eye->FieldOfView());
    test::ExpectNear(eye->WorldToScreenPoint(point), fresh->WorldToScreenPoint(point), 1e-2f);
    test::ExpectNear(eye->ScreenToWorldPoint(screenPoint), fresh->ScreenToWorldPoint(screenPoint),
                     1e-4f);
    test::ExpectNear(eye->ScreenPointToRay(screenPoint).direction,
                     fresh->ScreenPointToRay(screenPoint).direction, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, CameraViewCache,
    ::testing::Values(
        ViewCase{"Unchanged", [](Camera&) {}},
        ViewCase{"Moved", [](Camera& eye) { eye.transform().SetLocalPosition({3.0f, 0.0f, -8.0f}); }},
        ViewCase{"Turned",
                 [](Camera& eye) { eye.transform().SetLocalEulerAngles({10.0f, 30.0f, 0.0f}); }},
        ViewCase{"ParentTurned",
                 [](Camera& eye) {
                     eye.transform().Parent()->SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
                 }},
        ViewCase{"GrandparentScaled",
                 [](Camera&) { GameObject::Find("Base")->transform().SetLocalScale({2.0f, 2.0f, 2.0f}); }},
        ViewCase{"GrandparentMovedTwice",
                 [](Camera& eye) {
                     Transform& base = GameObject::Find("Base")->transform();
                     base.SetLocalPosition({0.0f, 5.0f, 0.0f});
                     (void)eye.WorldToScreenPoint(Vector3::Zero);
                     eye.transform().SetLocalPosition({0.0f, 0.0f, -4.0f});
                     base.SetLocalPosition({7.0f, 5.0f, 0.0f});
                 }},
        ViewCase{"Reparented",
                 [](Camera& eye) {
                     GameObject* other = GameObject::Create("Other");
                     other->transform().SetPosition({-4.0f, 2.0f, 6.0f});
                     other->transform().SetEulerAngles({0.0f, 0.0f, 45.0f});
                     eye.transform().SetParent(&other->transform(), false);
                 }},
        ViewCase{"FieldOfViewChanged", [](Camera& eye) { eye.SetFieldOfView(35.0f); }}),
    [](const ::testing::TestParamInfo<ViewCase>& param) { return param.param.name; });

}  // namespace
}  // namespace blush
