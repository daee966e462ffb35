#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

// A collider keeps the rigid body it found between calls; each change below is made right
// after a call that filled that cache, and the next call must see it.
TEST(AttachedRigidbodyCache, FollowsBodiesAddedRemovedAndSwitchedInItsParents) {
    Engine engine(test::QuietOptions());
    GameObject* root = GameObject::Create("Root");
    GameObject* middle = GameObject::Create("Middle");
    middle->transform().SetParent(&root->transform());
    GameObject* leaf = GameObject::Create("Leaf");
    leaf->transform().SetParent(&middle->transform());
    const BoxCollider* collider = leaf->AddComponent<BoxCollider>();
    GameObject* elsewhere = GameObject::Create("Elsewhere");
    elsewhere->AddComponent<Rigidbody>();

    const auto body = [](const char* name) { return GameObject::Find(name)->GetComponent<Rigidbody>(); };
    struct Step {
        std::string change;
        std::function<void()> apply;
        std::string owner;  // the object of the attached body afterwards, "" for none
    };
    const std::vector<Step> steps = {
        {"a body on the root", [&] { root->AddComponent<Rigidbody>(); }, "Root"},
        {"a nearer body", [&] { middle->AddComponent<Rigidbody>(); }, "Middle"},
        {"the nearer one disabled", [&] { body("Middle")->SetEnabled(false); }, "Root"},
        {"and enabled again", [&] { body("Middle")->SetEnabled(true); }, "Middle"},
        {"the nearer one destroyed", [&] { Destroy(body("Middle")); }, "Root"},
        {"one on the collider's object", [&] { leaf->AddComponent<Rigidbody>(); }, "Leaf"},
        {"that one removed at once", [&] { DestroyImmediate(body("Leaf")); }, "Root"},
        {"moved under another body",
         [&] { leaf->transform().SetParent(&elsewhere->transform()); }, "Elsewhere"},
        {"that parent deactivated and the leaf kept active",
         [&] {
             leaf->transform().SetParent(&middle->transform());
             root->SetActive(false);
             leaf->transform().SetParent(nullptr);
         },
         ""},
        {"moved back under the inactive root", [&] { leaf->transform().SetParent(&middle->transform()); }, ""},
        {"the root activated", [&] { root->SetActive(true); }, "Root"},
    };
    EXPECT_EQ(collider->AttachedRigidbody(), nullptr);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply();
        const Rigidbody* found = collider->AttachedRigidbody();
        EXPECT_EQ(found ? found->Name() : "", step.owner);
        EXPECT_EQ(collider->AttachedRigidbody(), found);
    }
}

}  // namespace
}  // namespace blush
