/*
 * Checks how transforms combine local and world placement, and how the object tree is changed and
 * searched. The fixture gives the parent an offset, a quarter turn and a scale of 2 together, so
 * applying them in the wrong order gives visibly different numbers. The child starts as a separate
 * root, and each test attaches it in the way it needs.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

// The tolerance absorbs float rounding from the rotations.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class Transforms : public ::testing::Test {
protected:
    Transforms() {
        // Create takes no engine argument, so it relies on the engine member, which is constructed
        // before this body runs.
        parent = &GameObject::Create("Parent")->transform();
        child = &GameObject::Create("Child")->transform();
        parent->SetPosition({1.0f, 2.0f, 3.0f});
        parent->SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
        parent->SetLocalScale({2.0f, 2.0f, 2.0f});
    }

    test::HookLog log;  // before the engine: its teardown still records hooks
    Engine engine{test::QuietOptions()};
    Transform* parent = nullptr;
    Transform* child = nullptr;
};

TEST_F(Transforms, WorldPlacementComposesParentRotationScaleAndPosition) {
    child->SetParent(parent, false);
    child->SetLocalPosition({0.0f, 0.0f, 1.0f});
    // One unit forward, scaled by 2 and turned 90 degrees about y: +2 along x.
    ExpectNear(child->Position(), {3.0f, 2.0f, 3.0f});
    ExpectNear(child->Forward(), {1.0f, 0.0f, 0.0f});
    ExpectNear(child->LossyScale(), {2.0f, 2.0f, 2.0f});
    ExpectNear(child->InverseTransformPoint(child->TransformPoint({0.3f, -1.0f, 2.0f})), {0.3f, -1.0f, 2.0f});

    // The inverse case: the world offset from the parent is (0, 0, -2). Undoing the quarter turn
    // gives (2, 0, 0), and dividing by the scale of 2 gives (1, 0, 0).
    child->SetPosition({1.0f, 2.0f, 1.0f});
    ExpectNear(child->LocalPosition(), {1.0f, 0.0f, 0.0f});
    parent->SetPosition({0.0f, 0.0f, 0.0f});  // the child's cached world placement follows
    ExpectNear(child->Position(), {0.0f, 0.0f, -2.0f});
}

TEST_F(Transforms, ReparentingKeepsOrDropsTheWorldPlacement) {
    child->SetPosition({5.0f, 0.0f, 0.0f});
    // Passing true keeps the world placement, so the local values must cancel the parent's turn
    // and scale.
    child->SetParent(parent, true);
    ExpectNear(child->Position(), {5.0f, 0.0f, 0.0f});
    ExpectNear(child->LossyScale(), {1.0f, 1.0f, 1.0f});
    ExpectNear(child->EulerAngles(), {0.0f, 0.0f, 0.0f});

    // Passing false keeps the local values instead, and the world placement changes with the
    // parent.
    child->SetParent(nullptr, false);
    const Vector3 local = child->LocalPosition();
    child->SetParent(parent, false);
    ExpectNear(child->LocalPosition(), local);
    EXPECT_EQ(child->Parent(), parent);
    // A child is not counted as a root, so only Parent is left.
    EXPECT_EQ(engine.ActiveScene()->RootCount(), 1);
}

TEST_F(Transforms, HierarchyNavigationBySiblingIndexNameAndPath) {
    Transform* a = &GameObject::Create("A")->transform();
    Transform* b = &GameObject::Create("B")->transform();
    Transform* leaf = &GameObject::Create("Leaf")->transform();
    a->SetParent(parent);
    b->SetParent(parent);
    leaf->SetParent(b);
    EXPECT_EQ(parent->ChildCount(), 2);
    EXPECT_EQ(parent->GetChild(1), b);
    EXPECT_THROW(parent->GetChild(2), std::out_of_range);
    b->SetAsFirstSibling();
    EXPECT_EQ(parent->GetChild(0), b);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    EXPECT_EQ(parent->Find("B/Leaf"), leaf);
    // A transform's Find starts at its direct children and needs the full path, while the engine's
    // Find takes a bare name at any depth.
    EXPECT_EQ(parent->Find("Leaf"), nullptr);
    EXPECT_EQ(leaf->GetGameObject()->Path(), "/Parent/B/Leaf");
    EXPECT_EQ(engine.Find("/Parent/B/Leaf"), leaf->GetGameObject());
    EXPECT_EQ(engine.Find("Leaf"), leaf->GetGameObject());
    EXPECT_TRUE(leaf->IsChildOf(parent));
    EXPECT_EQ(leaf->Root(), parent);

    test::LogCapture capture(engine);
    parent->SetParent(leaf);  // a cycle is refused
    EXPECT_EQ(parent->Parent(), nullptr);
    EXPECT_TRUE(capture.Contains(LogType::Error, "under its own descendant"));
}

TEST_F(Transforms, ReparentingUnderAnInactiveParentDeactivates) {
    // Attached while the child is still active, so there is an enabled component for the
    // reparenting to disable.
    child->GetGameObject()->AddComponent<test::Recorder>(log, "c");
    parent->GetGameObject()->SetActive(false);
    child->SetParent(parent);
    EXPECT_FALSE(child->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(log.back(), "c.OnDisable");
    EXPECT_EQ(engine.Find("Child"), nullptr);
}

}  // namespace
}  // namespace blush
