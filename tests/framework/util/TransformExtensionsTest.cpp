/*
 * Checks the helpers that change one world coordinate, clone a transform, destroy children and set
 * layers through a hierarchy. Each test builds a small tree with Make, calls the helper and reads
 * the tree back, often as a list of child names. Positions are compared in world space under moved
 * or scaled parents, so that mixing up local and world values would show. The objects live in the
 * fixture's engine, and the tests hold plain references and pointers to them.
 */
#include "framework/util/TransformExtensions.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

class TransformExtensionsTest : public ::testing::Test {
protected:
    Transform& Make(const std::string& name, Transform* parent = nullptr) {
        Transform& transform = GameObject::Create(name)->transform();
        if (parent)
            transform.SetParent(parent, false);
        return transform;
    }

    std::vector<std::string> ChildNames(const Transform& parent) {
        std::vector<std::string> names;
        // Names come in sibling order, so comparing the lists also checks where a new child was
        // placed.
        for (int i = 0; i < parent.ChildCount(); ++i)
            names.push_back(parent.GetChild(i)->Name());
        return names;
    }

    Engine engine{test::QuietOptions()};
};

TEST_F(TransformExtensionsTest, ChangeOneWorldCoordinate) {
    Transform& parent = Make("Parent");
    parent.SetPosition({10.0f, 0.0f, 0.0f});
    parent.SetLocalScale({2.0f, 2.0f, 2.0f});
    Transform& child = Make("Child", &parent);
    child.SetLocalPosition({1.0f, 1.0f, 1.0f});  // world (12, 2, 2)
    // The changes build on each other: each call replaces one coordinate of the position the
    // previous call left and returns the new world position.
    EXPECT_EQ(TransformExtensions::ChangeX(child, 0.0f), (Vector3{0.0f, 2.0f, 2.0f}));
    EXPECT_EQ(TransformExtensions::ChangeY(child, -1.0f), (Vector3{0.0f, -1.0f, 2.0f}));
    EXPECT_EQ(TransformExtensions::ChangeZ(child, 7.0f), (Vector3{0.0f, -1.0f, 7.0f}));
    EXPECT_EQ(child.Position(), (Vector3{0.0f, -1.0f, 7.0f}));
}

TEST_F(TransformExtensionsTest, ClonesLandAtTheGivenPositionOrTheOriginNotTheOriginalsPlace) {
    Transform& parent = Make("Parent");
    parent.SetPosition({0.0f, 10.0f, 0.0f});
    Transform& original = Make("Puff", &parent);
    original.SetLocalPosition({5.0f, 5.0f, 5.0f});
    original.SetLocalScale({3.0f, 3.0f, 3.0f});
    // A child of the original, there to show that a clone brings its descendants along.
    Make("Tip", &original);

    Transform* plain = TransformExtensions::CloneTransform(original);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Parent(), &parent);
    EXPECT_EQ(plain->Name(), "Puff");
    // The original stands at world (5, 15, 5). The clone keeps its scale but not its place, and
    // goes to the world origin although its parent sits at y = 10.
    EXPECT_EQ(plain->Position(), (Vector3{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(plain->LocalScale(), (Vector3{3.0f, 3.0f, 3.0f}));
    EXPECT_EQ(ChildNames(*plain), (std::vector<std::string>{"Tip"}));

    Transform* named =
        TransformExtensions::CloneTransform(original, Vector3{1.0f, 2.0f, 3.0f}, "Second");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->Name(), "Second");
    EXPECT_EQ(named->Position(), (Vector3{1.0f, 2.0f, 3.0f}));

    Transform& elsewhere = Make("Elsewhere");
    Transform* moved =
        TransformExtensions::CloneTransform(original, &elsewhere, Vector3{0.0f, 1.0f, 0.0f});
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->Parent(), &elsewhere);
    EXPECT_EQ(moved->Position(), (Vector3{0.0f, 1.0f, 0.0f}));
    // The original, then the two clones in the order they were made. The third went under the
    // other parent.
    EXPECT_EQ(ChildNames(parent), (std::vector<std::string>{"Puff", "Puff", "Second"}));
}

TEST_F(TransformExtensionsTest, DestroyChildrenSparesIgnoredNamesAndTheParent) {
    Transform& parent = Make("Parent");
    // "Keep" and "keep" differ only in case, and only the exact match is spared.
    for (const char* name : {"A", "Keep", "B", "keep"})
        Make(name, &parent);
    // Index 1 is "Keep", so a spared child must also keep its own children.
    Make("Grandchild", parent.GetChild(1));
    const std::vector<std::string> ignore{"Keep"};
    TransformExtensions::DestroyChildren(parent, ignore);
    // The children are read after a step, so the test doesn't depend on destroyed objects leaving
    // the tree at once.
    engine.Step();
    EXPECT_EQ(ChildNames(parent), (std::vector<std::string>{"Keep"}));
    EXPECT_EQ(parent.GetChild(0)->ChildCount(), 1);

    TransformExtensions::DestroyChildren(parent);
    engine.Step();
    EXPECT_EQ(parent.ChildCount(), 0);
    EXPECT_FALSE(parent.gameObject().IsDestroyed());
}

TEST_F(TransformExtensionsTest, SetAllChildrenLayerReachesEveryDescendant) {
    Transform& root = Make("Root");
    Transform& a = Make("A", &root);
    Transform& deep = Make("Deep", &a);
    Transform& b = Make("B", &root);
    // The given transform gets the layer too, not just those below it.
    TransformExtensions::SetAllChildrenLayer(root, 5);
    for (const Transform* t : {&root, &a, &deep, &b})
        EXPECT_EQ(t->gameObject().Layer(), 5) << t->Name();
    // Applied further down, the change doesn't climb to the root.
    TransformExtensions::SetAllChildrenLayer(a, 2);
    EXPECT_EQ(root.gameObject().Layer(), 5);
    EXPECT_EQ(deep.gameObject().Layer(), 2);
}

}  // namespace
}  // namespace blush
