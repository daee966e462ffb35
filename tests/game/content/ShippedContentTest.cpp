#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "game/flow/EndgameCamPivot.h"
#include "game/flow/EventManager.h"
#include "game/flow/GameSettings.h"
#include "game/flow/RestartScene.h"
#include "game/makeup/outcome/WorldTimer.h"
#include "game/flow/SceneLoadSettingsSO.h"
#include "game/makeup/painting/CharPositionManager.h"
#include "game/makeup/customer/NPCController.h"
#include "tests/game/content/ShippedLevel.h"

namespace blush {
namespace {

using test::ShippedLevel;

std::vector<std::string> Names(const std::vector<SceneReference>& scenes) {
    std::vector<std::string> names;
    for (const SceneReference& scene : scenes) names.push_back(scene.Name());
    return names;
}

TEST(ShippedContent, TheSceneListsPlayTheTutorialsOnceThenCycleTheGameScenes) {
    ShippedLevel level(test::kTutorialScenes.front());
    const Ref<SceneLoadSettingsSO> lists = GameSettings::SelectedSceneLoadSettings();
    ASSERT_TRUE(lists);
    EXPECT_EQ(Names(lists->tutorialScenes), test::kTutorialScenes);
    EXPECT_EQ(Names(lists->gameSceneList), test::kGameScenes);
    const std::vector<std::string>& build = level.engine().Scenes().BuildScenes();
    for (const std::string& scene : test::LevelScenes()) {
        EXPECT_NE(std::find(build.begin(), build.end(), scene), build.end()) << scene;
        // Both sides must agree: a scene has "GameScene" in its name exactly when it is in the
        // game list. GameManager recognises a game scene by that text, so a tutorial named this
        // way would be counted as one.
        EXPECT_EQ(scene.find("GameScene") != std::string::npos,
                  std::find(test::kGameScenes.begin(), test::kGameScenes.end(), scene) != test::kGameScenes.end());
    }
}

TEST(ShippedContent, EveryLevelPlacesItsWorldTimerEndCameraPivotAndRestartButton) {
    for (const std::string& scene : test::LevelScenes()) {
        SCOPED_TRACE(scene);
        ShippedLevel level(scene);
        const auto timers = level.engine().FindObjectsOfType<WorldTimer>();
        ASSERT_EQ(timers.size(), 1u);
        EXPECT_EQ(level.engine().FindObjectsOfType<EndgameCamPivot>().size(), 1u);
        const auto restarts = level.engine().FindObjectsOfType<RestartScene>(true);
        ASSERT_EQ(restarts.size(), 1u);
        EXPECT_TRUE(restarts[0]->GetComponent<Button>());

        // The timer's animation waits for a failed level, then plays.
        TweenAnimation* spin = timers[0]->GetComponent<TweenAnimation>();
        ASSERT_TRUE(spin);
        const Quaternion before = timers[0]->transform().LocalRotation();
        level.Seconds(1.0);
        EXPECT_EQ(timers[0]->transform().LocalRotation(), before);
        EventManager::Instance()->InvokeFailGame();
        level.Seconds(0.5);
        EXPECT_NE(timers[0]->transform().LocalRotation(), before);
        EXPECT_TRUE(level.Problems().empty()) << level.Problems().front();
    }
}

TEST(ShippedContent, EveryGameSceneHasItsOwnRegionSequenceAndTargets) {
    // Both sets outlive the loop, and insert().second is false for a value already present, so a
    // scene that repeats an earlier one fails. Vectors compare element by element, so the same
    // regions in another order count as a different sequence.
    std::set<std::vector<int>> sequences;
    std::set<std::vector<std::uint32_t>> targets;
    for (const std::string& scene : test::kGameScenes) {
        // Built inside the loop so that one engine is torn down before the next scene starts and
        // Instance() refers to the current level.
        ShippedLevel level(scene);
        std::vector<int> sequence;
        std::vector<std::uint32_t> colors;
        for (const PaintableObject& region : CharPositionManager::Instance()->PaintableObjects()) {
            sequence.push_back(static_cast<int>(region.Type));
            const Color32 c = region.Color.ToColor32();
            // Packs the colour as 0xRRGGBB, so 255, 128, 0 becomes 0xFF8000. Alpha is dropped, so
            // targets that differ just in alpha count as equal.
            colors.push_back(static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b);
        }
        EXPECT_TRUE(sequences.insert(sequence).second) << scene;
        EXPECT_TRUE(targets.insert(colors).second) << scene;
    }
}

// The customer's five region layers, whichever the level paints.
class ShippedCustomer : public ::testing::Test {
protected:
    ShippedCustomer() : level(test::kGameScenes.front()) {}

    std::vector<PaintableTexture*> Layers() {
        return NPCController::Instance()->GetGameObject()->GetComponentsInChildren<PaintableTexture>();
    }

    ShippedLevel level;
};

TEST_F(ShippedCustomer, RegionMasksShareNoTexelSoABrushPaintsOnlyTheCurrentRegion) {
    const std::vector<PaintableTexture*> layers = Layers();
    ASSERT_EQ(layers.size(), 5u);
    const auto* first = dynamic_cast<const Texture2D*>(layers.front()->StartingTexture());
    ASSERT_NE(first, nullptr);
    // One counter per texel, holding how many masks cover it with a non-zero alpha.
    std::vector<int> owners(static_cast<std::size_t>(first->Width() * first->Height()), 0);
    for (PaintableTexture* layer : layers) {
        const auto* mask = dynamic_cast<const Texture2D*>(layer->StartingTexture());
        ASSERT_NE(mask, nullptr);
        // The counters are sized from the first mask, so a mask of another size would index past
        // their end or line up with the wrong texels.
        ASSERT_EQ(mask->Width(), first->Width());
        ASSERT_EQ(mask->Height(), first->Height());
        const std::vector<Color32> texels = mask->GetPixels32();
        for (std::size_t i = 0; i < texels.size(); ++i) owners[i] += texels[i].a > 0 ? 1 : 0;
    }
    // A maximum of 2 or more means two regions overlap; 0 would mean that the masks are blank.
    EXPECT_EQ(*std::max_element(owners.begin(), owners.end()), 1);
}

TEST_F(ShippedCustomer, TheFaceColliderFollowsEveryRegionIntoTheSeatedPose) {
    GameObject& customer = *NPCController::Instance()->GetGameObject();
    const SkinnedMeshRenderer& skin = *customer.GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(skin.sharedMesh(), nullptr);
    // Skinning needs one set of bone indices per vertex.
    EXPECT_EQ(skin.boneIndices().size(), skin.sharedMesh()->vertices.size());
    EXPECT_EQ(skin.bones().size(), 3u);

    // The rays below need the seated pose and the collider rebuilt for it, and SitDown waits for
    // both.
    level.SitDown();
    // Raycast takes a bit mask, not a layer number: layer 8 would become 256.
    const std::uint32_t body = 1u << static_cast<unsigned>(LayerMask::NameToLayer("Body"));
    for (PaintableTexture* layer : Layers()) {
        SCOPED_TRACE(layer->GetGameObject()->Name());
        const Mesh& mesh = *layer->GetComponent<MeshFilter>()->sharedMesh();
        const Transform& placed = layer->transform();
        const std::vector<std::uint32_t>& triangles = mesh.GetTriangles(0);
        Vector3 mean;
        // Summed per triangle corner, so a vertex shared by several triangles weighs more.
        for (const std::uint32_t index : triangles) mean = mean + placed.TransformDirection(mesh.normals[index]);
        mean = mean.Normalized();
        // From just above the layer straight down onto the skin below it, along the layer's own
        // normal or, where fingers meet, along the layer's mean normal.
        const auto lies = [&](const Vector3& point, const Vector3& normal) {
            RaycastHit hit;
            // The ray passes through the point itself, from 0.03 above to 0.03 below. With the
            // 0.012 tolerance, a hit counts when it lies between 0.018 and 0.042 along the ray.
            return Physics::Raycast(Ray(point + normal * 0.03f, -normal), hit, 0.06f, body) && hit.gameObject == &customer &&
                   (hit.point - point).Magnitude() < 0.012f;
        };
        int missed = 0;
        // Samples one index in 97 to keep the number of rays down. As 97 is not a multiple of 3,
        // the samples move through the triangle corners: indices 0, 97 and 194 are corners 0, 1
        // and 2.
        for (std::size_t i = 0; i < triangles.size(); i += 97) {
            const Vector3 point = placed.TransformPoint(mesh.vertices[triangles[i]]);
            const Vector3 normal = placed.TransformDirection(mesh.normals[triangles[i]]).Normalized();
            // The mean normal is tried when the point's own normal fails; a point is missed if
            // both do.
            missed += lies(point, normal) || lies(point, mean) ? 0 : 1;
        }
        EXPECT_EQ(missed, 0);
    }
}

}  // namespace
}  // namespace blush
