#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/FollowStage.h"
#include "engine/vcam/VirtualCamera.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/engine/vcam/VcamTestSupport.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

using test::ExpectNear;
using test::ExpectSameRotation;

// GoogleTest builds a new fixture for each test, so no camera or activation order carries over
// from one test to the next.
class CameraBrains : public ::testing::Test {
protected:
    Engine engine{test::QuietOptions()};

    // Looks the main camera up on each call and does not check for null, so MakeMainCamera must
    // have run first.
    Transform& Main() const { return Camera::Main()->transform(); }
    float MainFieldOfView() const { return Camera::Main()->FieldOfView(); }
};

// --- Which camera is active.

struct Switch {
    const char* camera;  // "A" or "B"
    bool live;
    const char* expected;  // the active camera afterwards; "" for none
};

TEST_F(CameraBrains, TheMostRecentlyActivatedLiveCameraIsActive) {
    CameraBrain* brain = test::MakeMainCamera();
    std::map<std::string, VirtualCamera*> cameras{
        {"A", test::MakeVirtualCamera("A", {1, 0, 0}, {}, 60.0f, false)},
        {"B", test::MakeVirtualCamera("B", {2, 0, 0}, {}, 60.0f, false)}};
    // Both cameras start off. Activating a camera puts it on top, and turning the top one off
    // falls back to the other if it is live. Switch 4 turns A off while B is active and changes
    // nothing, and switch 5 brings A back above B.
    const Switch switches[] = {
        {"A", true, "A"}, {"B", true, "B"},  {"B", false, "A"}, {"B", true, "B"}, {"A", false, "B"},
        {"A", true, "A"}, {"A", false, "B"}, {"B", false, ""},  {"B", true, "B"},
    };
    Vector3 shown = Main().Position();
    int index = 0;
    for (const Switch& change : switches) {
        cameras[change.camera]->gameObject().SetActive(change.live);
        engine.Step();
        const std::string expected = change.expected;
        // Names the switch in failure messages, since all of them share the same checks.
        SCOPED_TRACE("switch " + std::to_string(index++) + " to " + expected);
        VirtualCamera* active = brain->ActiveVirtualCamera();
        if (expected.empty()) {
            EXPECT_EQ(active, nullptr);
            ExpectNear(Main().Position(), shown);  // left where it was
            continue;
        }
        ASSERT_NE(active, nullptr);
        EXPECT_EQ(active, cameras[expected]);
        shown = cameras[expected]->transform().Position();
        ExpectNear(Main().Position(), shown);  // blend time 0: a cut
    }
}

TEST_F(CameraBrains, DisablingTheComponentOrDestroyingTheObjectFallsBack) {
    CameraBrain* brain = test::MakeMainCamera();
    VirtualCamera* a = test::MakeVirtualCamera("A", {1, 0, 0});
    VirtualCamera* b = test::MakeVirtualCamera("B", {2, 0, 0});
    VirtualCamera* c = test::MakeVirtualCamera("C", {3, 0, 0});
    // All three are live at once, so the one made last wins. Disabling C and then destroying B
    // uncovers the earlier ones in reverse order.
    engine.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), c);
    c->SetEnabled(false);
    engine.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
    ExpectNear(Main().Position(), {2, 0, 0});
    Destroy(&b->gameObject());
    engine.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);
    ExpectNear(Main().Position(), {1, 0, 0});
}

TEST_F(CameraBrains, TheFirstCameraIsACutEvenWithABlendTime) {
    CameraBrain* brain = test::MakeMainCamera(2.0f);
    // Far from the virtual camera, so a blend from here would be plain to see.
    Main().SetPosition({-50, 0, 0});
    test::MakeVirtualCamera("A", {4, 5, 6}, {10, 20, 0}, 35.0f);
    engine.Step();
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(Main().Position(), {4, 5, 6});
    ExpectSameRotation(Main().Rotation(), Quaternion::Euler(10, 20, 0));
    EXPECT_FLOAT_EQ(MainFieldOfView(), 35.0f);
}

// --- Blends.

struct BlendCase {
    const char* name;
    Ease ease;
    // InQuad gives 0.5 * 0.5 = 0.25, and OutQuad gives 1 - 0.25 = 0.75.
    float halfway;  // eased progress halfway through
};

// Adds the parameter to the same fixture, so TEST_P bodies can use its engine and helpers.
class CameraBlends : public CameraBrains, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(CameraBlends, ABlendPassesBetweenThePosesAndEndsExactlyOnTheNewCamera) {
    const BlendCase& blend = GetParam();
    CameraBrain* brain = test::MakeMainCamera(1.0f, blend.ease);
    test::MakeVirtualCamera("A", {0, 0, 0}, {0, 0, 0}, 40.0f);
    VirtualCamera* b = test::MakeVirtualCamera("B", {10, 0, 20}, {0, 90, 0}, 80.0f, false);
    engine.Step();
    b->gameObject().SetActive(true);
    engine.Step();  // the step that sees the change still shows A
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
    ExpectNear(Main().Position(), {0, 0, 0});
    EXPECT_FLOAT_EQ(MainFieldOfView(), 40.0f);

    engine.RunFrames(30);  // 0.5 s
    EXPECT_TRUE(brain->IsBlending());
    const float k = blend.halfway;
    // For OutQuad, k is 0.75: position (7.5, 0, 15), field of view 70 and a turn of 67.5 degrees.
    ExpectNear(Main().Position(), {10 * k, 0, 20 * k}, 1e-3f);
    EXPECT_NEAR(MainFieldOfView(), 40.0f + 40.0f * k, 1e-3f);
    ExpectSameRotation(Main().Rotation(), Quaternion::Euler(0, 90 * k, 0), 0.05f);

    // Frame 59 of 60. Even OutQuad, the closest to its end by now, is still about 0.003 short in
    // x, so the blend must not have snapped yet.
    engine.RunFrames(29);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_NE(Main().Position(), (Vector3{10, 0, 20}));
    engine.Step();  // 1 s
    EXPECT_FALSE(brain->IsBlending());
    // An exact comparison, so no rounding from the interpolation may remain in the final pose.
    EXPECT_TRUE(Main().Position().ExactlyEquals(b->transform().Position()));
    EXPECT_TRUE(Main().Rotation().ExactlyEquals(b->transform().Rotation()));
    EXPECT_FLOAT_EQ(MainFieldOfView(), 80.0f);
}

INSTANTIATE_TEST_SUITE_P(Eases, CameraBlends,
                         ::testing::Values(BlendCase{"Linear", Ease::Linear, 0.5f},
                                           BlendCase{"OutQuad", Ease::OutQuad, 0.75f},
                                           BlendCase{"InQuad", Ease::InQuad, 0.25f}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(CameraBrains, ABlendTimeOfZeroCuts) {
    CameraBrain* brain = test::MakeMainCamera(0.0f, Ease::InOutQuad);
    test::MakeVirtualCamera("A", {0, 0, 0});
    VirtualCamera* b = test::MakeVirtualCamera("B", {7, 8, 9}, {0, 45, 0}, 50.0f, false);
    engine.Step();
    b->gameObject().SetActive(true);
    // Unlike the first step of a timed blend, the step that sees the change already shows B,
    // whatever the ease.
    engine.Step();
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(Main().Position(), {7, 8, 9});
    ExpectSameRotation(Main().Rotation(), Quaternion::Euler(0, 45, 0));
    EXPECT_FLOAT_EQ(MainFieldOfView(), 50.0f);
}

// A brain of 1 s, linear, blending to a camera at x = 10 that may set its own blend in.
struct BlendInCase {
    const char* name;
    float blendInTime;
    Ease blendInEase;
    int framesToEnd;  // steps after the one that sees the change
    float atQuarter;  // x shown 0.25 s in
};

class CameraBlendIns : public CameraBrains, public ::testing::WithParamInterface<BlendInCase> {};

TEST_P(CameraBlendIns, ACameraThatSetsItsOwnBlendInIsBlendedToThatWay) {
    const BlendInCase& c = GetParam();
    CameraBrain* brain = test::MakeMainCamera(1.0f, Ease::Linear);
    test::MakeVirtualCamera("A", {0, 0, 0});
    VirtualCamera* b = test::MakeVirtualCamera("B", {10, 0, 0}, {}, 60.0f, false);
    b->SetBlendInTime(c.blendInTime);
    b->SetBlendInEase(c.blendInEase);
    engine.Step();
    b->gameObject().SetActive(true);
    engine.Step();
    if (c.framesToEnd == 0) {
        EXPECT_FALSE(brain->IsBlending());
        ExpectNear(Main().Position(), {10, 0, 0});
        return;
    }
    engine.RunFrames(15);
    EXPECT_NEAR(Main().Position().x, c.atQuarter, 1e-3f);
    engine.RunFrames(c.framesToEnd - 16);
    EXPECT_TRUE(brain->IsBlending());
    engine.Step();
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(Main().Position(), {10, 0, 0});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CameraBlendIns,
    ::testing::Values(BlendInCase{"TheBrainsOwn", -1.0f, Ease::OutCubic, 60, 2.5f},
                      BlendInCase{"HalfASecondOutQuad", 0.5f, Ease::OutQuad, 30, 7.5f},
                      BlendInCase{"ACut", 0.0f, Ease::Linear, 0, 10.0f}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(CameraBrains, ABlendTracksAMovingCameraAndAChangeMidwayBlendsFromWhatIsShown) {
    CameraBrain* brain = test::MakeMainCamera(1.0f, Ease::Linear);
    VirtualCamera* a = test::MakeVirtualCamera("A", {0, 0, 0});
    VirtualCamera* b = test::MakeVirtualCamera("B", {10, 0, 0}, {}, 60.0f, false);
    engine.Step();
    b->gameObject().SetActive(true);
    // The first of these frames notices the change at progress 0, and the other 30 bring it to
    // 30/60.
    engine.RunFrames(31);  // halfway to B
    b->transform().SetPosition({20, 0, 0});
    engine.Step();  // 31/60 of the way to where B is now
    ExpectNear(Main().Position(), {20.0f * 31 / 60, 0, 0}, 1e-3f);
    // Back to A: a new blend from the pose shown now.
    const Vector3 shown = Main().Position();
    // The new blend starts from a snapshot of the pose on screen, about x = 10.33, not from A or
    // B, so its first step must not move the view.
    b->gameObject().SetActive(false);
    engine.Step();
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);
    ExpectNear(Main().Position(), shown);
    engine.RunFrames(30);
    // A sits at the origin, so halfway there is half of the starting position, about x = 5.17.
    ExpectNear(Main().Position(), shown * 0.5f, 1e-3f);
    engine.RunFrames(30);
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(Main().Position(), {0, 0, 0});
}

// --- The frame.

// Moves the target one unit along x in every LateUpdate.
class LateMover : public Component {
public:
    void LateUpdate() override { transform().Translate({1, 0, 0}, true); }
};

// The main camera is made before the mover, so creation order alone would run the brain too early.
// If it ran before LateUpdate, the main camera would trail the target by one unit in x.
TEST_F(CameraBrains, TheBrainSeesWhatLateUpdateMovedInTheSameFrame) {
    test::MakeMainCamera();
    GameObject* target = GameObject::Create("Target");
    target->AddComponent<LateMover>();
    VirtualCamera* follower = test::MakeVirtualCamera("Follower", {0, 0, 0});
    follower->SetFollow(&target->transform());
    follower->gameObject().AddComponent<FollowStage>()->followOffset = {0, 1, -5};
    for (int frame = 1; frame <= 3; ++frame) {
        engine.Step();
        ExpectNear(target->transform().Position(), {static_cast<float>(frame), 0, 0});
        ExpectNear(Main().Position(), {static_cast<float>(frame), 1, -5});
    }
}

}  // namespace
}  // namespace blush
