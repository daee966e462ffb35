/*
 * Covers the ways to find things: components by type across scenes and along the hierarchy, Ref
 * handles, and layers by name. Lookups by type pass over inactive objects unless called with true,
 * and match derived types as well. Handles and lookups treat an object as gone from the Destroy
 * call on, before the step that removes it.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

class Marker : public Component {};
// Derives from Marker so that a search for the base type has to find it too.
class SpecialMarker : public Marker {};

class Lookups : public ::testing::Test {
protected:
    Engine engine{test::QuietOptions()};
};

TEST_F(Lookups, ByTypeAmongScenesRespectsActivation) {
    GameObject* root = GameObject::Create("Root");
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->transform().SetParent(&root->transform());
    auto* rootMarker = root->AddComponent<Marker>();
    auto* hiddenMarker = hidden->AddComponent<SpecialMarker>();
    hidden->SetActive(false);
    Scene& other = engine.CreateScene("Other");
    auto* otherMarker = GameObject::Create("Elsewhere", &other)->AddComponent<Marker>();

    // Results come scene by scene; the marker on the inactive object is left out.
    EXPECT_EQ(engine.FindObjectsOfType<Marker>(), (std::vector<Marker*>{rootMarker, otherMarker}));
    EXPECT_EQ(engine.FindObjectsOfType<Marker>(true),
              (std::vector<Marker*>{rootMarker, hiddenMarker, otherMarker}));
    EXPECT_EQ(engine.FindObjectOfType<SpecialMarker>(), nullptr);
    EXPECT_EQ(engine.FindObjectOfType<SpecialMarker>(true), hiddenMarker);
    EXPECT_EQ(root->GetComponentInChildren<SpecialMarker>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<SpecialMarker>(true), hiddenMarker);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 2u);
    EXPECT_EQ(hidden->GetComponentInParent<Marker>(true), hiddenMarker);
    // The search starts at the object itself. Its own marker is inactive, so without the flag the
    // parent's is returned.
    EXPECT_EQ(hidden->GetComponentInParent<Marker>(), rootMarker);
    EXPECT_EQ(hiddenMarker->GetComponent<Transform>(), &hidden->transform());
}

TEST_F(Lookups, HandlesCompareEqualToNoneOnceDestroyed) {
    GameObject* object = GameObject::Create("A");
    auto* marker = object->AddComponent<Marker>();
    Ref<Marker> handle(marker);
    Ref<Component> widened = handle;
    Ref<Marker> none;
    EXPECT_TRUE(handle == marker);
    EXPECT_TRUE(widened == handle);
    EXPECT_TRUE(none == nullptr);
    EXPECT_THROW(none->Name(), NullReferenceError);
    // Destroying the object also empties the handles to its components, at once.
    engine.Destroy(object);
    EXPECT_TRUE(handle == nullptr);
    EXPECT_TRUE(widened == none);  // two handles to nothing are equal
    EXPECT_EQ(object->GetComponent<Marker>(), nullptr);
    engine.Step();
    EXPECT_THROW((*handle).Name(), NullReferenceError);
}

TEST_F(Lookups, LayersByName) {
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Glitter"), -1);
    engine.Layers().SetName(9, "Glitter");
    // The unknown name adds no bit, so the mask is 1 + 512 = 513.
    EXPECT_EQ(LayerMask::GetMask({"Default", "Glitter", "Nope"}).value, 1u | (1u << 9));
    EXPECT_FALSE(LayerMask{LayerMask::kDefaultRaycastLayers}.Contains(2));
    // Layers run from 0 to 31, one bit each in the mask; both ends of the range are checked.
    EXPECT_THROW(engine.Layers().SetName(32, "x"), std::out_of_range);
    EXPECT_THROW(GameObject::Create("A")->SetLayer(-1), std::out_of_range);
}

}  // namespace
}  // namespace blush
