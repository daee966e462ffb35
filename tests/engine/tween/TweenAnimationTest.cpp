/*
 * Checks the component that builds a tween from its fields, both when a scene file fills them in
 * and when code sets them. The fields are read at the component's Start, so a test sets them after
 * adding the component and before running the first frame. From then on the tween is reached
 * through Play, Pause or GetTween, and it ends with the object that holds the component.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTypes.h"
#include "tests/support/AssetFolder.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

TEST(TweenAnimations, PlayAsTheSceneFileSetsThem) {
    test::AssetFolder assets;
    assets.Write("scenes/Timer.json", R"({"objects": [
      {"name": "Bob", "position": [0, 1, 0], "components": [{"type": "TweenAnimation", "fields": {
         "animationType": "LocalMove", "endValue": [0, 3, 0], "duration": 0.5, "ease": "Linear",
         "loops": 2, "loopType": "Yoyo", "id": "bob"}}]},
      {"name": "Clock", "components": [
         {"type": "Image", "fields": {"color": "#FF0000"}},
         {"type": "TweenAnimation", "fields": {"animationType": "Fade", "endFloat": 0, "duration": 1,
          "ease": "Linear", "autoPlay": false}}]}]})");
    EngineOptions options = test::QuietOptions();
    options.assetsFolder = assets.Path();
    Engine engine(options);
    test::LogCapture logs(engine);
    // The types have to be registered before LoadScene, because the scene names its components by
    // text.
    RegisterUiTypes(engine.Types());
    RegisterTweenTypes(engine.Types());
    ASSERT_TRUE(engine.Scenes().LoadScene("Timer"));
    GameObject* bob = engine.Find("Bob");
    auto* clock = engine.Find("Clock")->GetComponent<Image>();

    engine.RunFrames(31);  // Start in frame 1, the tween's first step in frame 2
    EXPECT_FLOAT_EQ(bob->transform().LocalPosition().y, 3.0f);
    // The first of two loops has just ended at the top, so the tween is still alive under the id
    // from the file.
    EXPECT_TRUE(TweenManager::Current().IsTweening("bob"));
    EXPECT_EQ(clock->color.a, 1.0f);  // waits to be played

    engine.Find("Clock")->SendMessage("Play");
    // Bob has now made 60 steps, both loops of 0.5 s. Clock was played after frame 31 and has made
    // 30 steps of its 60, hence alpha 0.5.
    engine.RunFrames(30);
    EXPECT_FLOAT_EQ(bob->transform().LocalPosition().y, 1.0f);  // back, yoyo
    EXPECT_NEAR(clock->color.a, 0.5f, 1e-4f);
    EXPECT_EQ(logs.Count(LogType::Error), 0);
}

TEST(TweenAnimations, PausedBeforeStartingAndRefusingAMissingComponent) {
    Engine engine(test::QuietOptions());
    test::LogCapture logs(engine);
    GameObject* timer = GameObject::Create("WorldTimer");
    auto* animation = timer->AddComponent<TweenAnimation>();
    animation->animationType = TweenAnimationType::UniformScale;
    animation->endFloat = 2.0f;
    animation->duration = 0.5f;
    animation->Pause();  // before its Start, as a component that holds it does in its own Start
    engine.RunFrames(60);
    // The pause given before Start must hold once the tween exists; otherwise 60 frames would have
    // finished the scaling.
    EXPECT_EQ(timer->transform().LocalScale(), Vector3::One);
    animation->Play();
    engine.RunFrames(30);
    EXPECT_EQ(timer->transform().LocalScale(), (Vector3{2, 2, 2}));

    auto* fade = GameObject::Create("NoGraphic")->AddComponent<TweenAnimation>();
    fade->animationType = TweenAnimationType::Fade;
    // The missing Graphic is noticed when the component starts, so one frame is needed before the
    // error appears.
    engine.Step();
    EXPECT_TRUE(logs.Contains(LogType::Error, "needs a Graphic"));
    EXPECT_FALSE(fade->GetTween().IsActive());
}

TEST(TweenAnimations, DieWithTheirComponent) {
    Engine engine(test::QuietOptions());
    GameObject* spinner = GameObject::Create("Spinner");
    auto* animation = spinner->AddComponent<TweenAnimation>();
    animation->animationType = TweenAnimationType::LocalRotate;
    animation->endValue = {0, 0, 360};
    animation->rotateMode = RotateMode::Beyond360;
    // An endless tween cannot finish by itself, so its end below must come from the destroyed
    // object.
    animation->loops = -1;
    engine.RunFrames(10);
    // The handle is copied out first, since the component must not be used once its object is
    // destroyed.
    const Tween tween = animation->GetTween();
    EXPECT_TRUE(tween.IsActive());
    Destroy(spinner);
    engine.Step();
    EXPECT_FALSE(tween.IsActive());
}

}  // namespace
}  // namespace blush
