/*
 * Checks that a billboard takes over the main camera's rotation in each frame and leaves its own
 * position alone. The camera must exist before BillboardUI is added, because the component looks
 * it up at that moment and also hands it to a canvas that has no camera yet. After that the tests
 * turn the camera first and step the engine next, since the label follows during the frame.
 */
#include "framework/camera/BillboardUI.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

using test::ExpectNear;

// The camera stands away from the label, so a billboard that turned toward the camera's position,
// instead of copying its direction, would fail the Forward check.
Camera* MakeMainCamera(const Vector3& euler) {
    GameObject* object = GameObject::Create("Main Camera");
    object->SetTag("MainCamera");
    object->transform().SetPosition({0, 2, -10});
    object->transform().SetEulerAngles(euler);
    return object->AddComponent<Camera>();
}

TEST(BillboardUI, FacesTheWayTheCameraFacesWhereverItStands) {
    Engine engine(test::QuietOptions());
    Camera* camera = MakeMainCamera({0, 0, 0});
    GameObject* label = GameObject::Create("Label");
    label->transform().SetPosition({3, 1, 4});
    label->AddComponent<BillboardUI>();
    // Forward alone cannot show roll. The last turn, rolled by 90 degrees, is told from an
    // unrolled one by the Up check.
    const Vector3 turns[] = {{0, 0, 0}, {20, 135, 10}, {-40, -60, 0}, {0, 180, 90}};
    for (const Vector3& euler : turns) {
        camera->transform().SetEulerAngles(euler);
        engine.Step();
        const Transform& own = label->transform();
        ExpectNear(own.Forward(), camera->transform().Forward());
        ExpectNear(own.Up(), camera->transform().Up());
        ExpectNear(own.Position(), {3, 1, 4});
    }
}

TEST(BillboardUI, GivesTheCanvasTheMainCameraOnlyWhenItHasNone) {
    Engine engine(test::QuietOptions());
    Camera* main = MakeMainCamera({0, 0, 0});
    Camera* other = GameObject::Create("Other Camera")->AddComponent<Camera>();
    GameObject* bare = GameObject::Create("Bare");
    Canvas* bareCanvas = bare->AddComponent<Canvas>();
    bareCanvas->renderMode = RenderMode::WorldSpace;
    bare->AddComponent<BillboardUI>();
    GameObject* set = GameObject::Create("Set");
    Canvas* setCanvas = set->AddComponent<Canvas>();
    setCanvas->renderMode = RenderMode::WorldSpace;
    // Assigned before BillboardUI is added, so the component finds a camera here and keeps it.
    setCanvas->worldCamera = other;
    set->AddComponent<BillboardUI>();
    EXPECT_EQ(bareCanvas->worldCamera, main);
    EXPECT_EQ(setCanvas->worldCamera, other);
}

TEST(BillboardUI, WithoutAMainCameraLogsAndStaysPut) {
    Engine engine(test::QuietOptions());
    test::LogCapture logs(engine);
    GameObject* label = GameObject::Create("Label");
    label->transform().SetEulerAngles({0, 30, 0});
    label->AddComponent<BillboardUI>();
    // ASSERT and not EXPECT, because logs.lines.back() below needs at least one line.
    ASSERT_EQ(logs.Count(LogType::Error), 1);
    EXPECT_EQ(logs.lines.back().text, "Main Camera is empty!");
    MakeMainCamera({0, 90, 0});  // too late: the billboard took its camera when created
    engine.RunFrames(3);
    ExpectNear(label->transform().EulerAngles(), {0, 30, 0});
    EXPECT_EQ(logs.Count(LogType::Error), 1);
    EXPECT_EQ(logs.Count(LogType::Exception), 0);
}

}  // namespace
}  // namespace blush
