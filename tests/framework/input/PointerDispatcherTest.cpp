/*
 * Drives pointer input through a real engine and checks which object hears which message, and in
 * what order. The fixture puts a main camera, a dispatcher and two box-collider pots in the scene,
 * and the listener on each pot appends "object.message" to one shared list. A test sets the
 * pointer's position or pressed state, steps a single frame and compares that list, which is
 * emptied before the step, so an expectation covers one frame only.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "framework/input/PointerDispatcher.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

// Records the pointer messages its object receives.
class Listener : public Component {
public:
    explicit Listener(std::vector<std::string>& heard) : _heard(heard) {}
    void Awake() override {
        // The handler keeps the pointer by value; it points to a string literal, so it is still
        // valid after the loop and Awake have ended.
        for (const char* message : {"MouseDown", "MouseDrag", "MouseUp", "MouseOver", "MouseHoldUp"}) {
            OnMessage(message, [this, message](const MessageArg&) { _heard.push_back(Name() + "." + message); });
        }
    }

private:
    std::vector<std::string>& _heard;
};

class Dispatch : public ::testing::Test {
protected:
    Dispatch() {
        GameObject* camera = GameObject::Create("Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>();
        GameObject::Create("Dispatcher")->AddComponent<PointerDispatcher>();
        left = MakePot("Left", -1.0f);
        right = MakePot("Right", 1.0f);
    }

    GameObject* MakePot(const char* name, float x) {
        GameObject* pot = GameObject::Create(name);
        pot->transform().SetPosition({x, 0.0f, 5.0f});
        pot->AddComponent<BoxCollider>()->SetSize({1.0f, 1.0f, 1.0f});
        pot->AddComponent<Listener>(heard);
        return pot;
    }

    // The screen point over a world point.
    void PointAt(GameObject* object) {
        const Vector3 screen = Camera::Main()->WorldToScreenPoint(object->transform().Position());
        engine.InputState().SetPointerPosition({screen.x, screen.y});
    }
    void PointAtNothing() { engine.InputState().SetPointerPosition({1.0f, 1.0f}); }
    std::vector<std::string> Frame() {
        heard.clear();
        engine.Step();
        return heard;
    }

    std::vector<std::string> heard;  // before the engine: teardown may still send messages
    Engine engine{test::QuietOptions()};
    GameObject* left = nullptr;
    GameObject* right = nullptr;
};

using Heard = std::vector<std::string>;

TEST_F(Dispatch, PressDragAndReleaseFollowThePointer) {
    PointAt(left);
    EXPECT_EQ(Frame(), (Heard{"Left.MouseOver"}));
    engine.InputState().SetPointerPressed(true);
    EXPECT_EQ(Frame(), (Heard{"Left.MouseOver", "Left.MouseDown"}));
    PointAt(right);
    // Moving on while pressed sends MouseHoldUp to the object left behind before the new one hears
    // anything. The drag then goes to Right, although the press began on Left.
    EXPECT_EQ(Frame(), (Heard{"Left.MouseHoldUp", "Right.MouseOver", "Right.MouseDrag"}));
    PointAtNothing();
    // With nothing under the pointer, the last object hit still gets the drag, but no MouseOver.
    EXPECT_EQ(Frame(), (Heard{"Right.MouseDrag"}));
    engine.InputState().SetPointerPressed(false);
    EXPECT_EQ(Frame(), (Heard{"Right.MouseUp"}));
}

TEST_F(Dispatch, APressOnNothingKeepsTheRememberedObject) {
    PointAt(left);
    Frame();
    PointAtNothing();
    engine.InputState().SetPointerPressed(true);
    // Left was only hovered, yet it stays remembered: the press on empty space sends nothing, and
    // the release still reaches Left.
    EXPECT_EQ(Frame(), (Heard{}));
    engine.InputState().SetPointerPressed(false);
    EXPECT_EQ(Frame(), (Heard{"Left.MouseUp"}));
}

TEST_F(Dispatch, ADestroyedRememberedObjectGetsNothing) {
    PointAt(left);
    engine.InputState().SetPointerPressed(true);
    Frame();
    engine.Destroy(left);
    PointAt(right);
    // Left was destroyed while pressed, so no MouseHoldUp comes before the messages to Right.
    EXPECT_EQ(Frame(), (Heard{"Right.MouseOver", "Right.MouseDrag"}));
    engine.Destroy(right);
    EXPECT_EQ(Frame(), (Heard{}));
    engine.InputState().SetPointerPressed(false);
    EXPECT_EQ(Frame(), (Heard{}));
}

TEST_F(Dispatch, TheMaskLimitsWhatRaysHit) {
    // The mask has one bit per layer, so bit 9 lets rays hit layer 9 only; Left keeps its default
    // layer and is passed over.
    engine.FindObjectOfType<PointerDispatcher>()->SetMask(1u << 9);
    right->SetLayer(9);
    PointAt(left);
    EXPECT_EQ(Frame(), (Heard{}));
    PointAt(right);
    EXPECT_EQ(Frame(), (Heard{"Right.MouseOver"}));
}

}  // namespace
}  // namespace blush
