#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "game/makeup/painting/CharPositionManager.h"
#include "game/makeup/painting/InstantiateColor.h"
#include "game/makeup/pots/ColorContainer.h"
#include "tests/game/content/ShippedLevel.h"

namespace blush {
namespace {

using test::ShippedLevel;

// The first tutorial's customer seated, the camera at the lips and the coral pot picked.
class LipsBlobs : public ::testing::Test {
protected:
    LipsBlobs() : level("TutorialScene1") {
        level.SitDown();
        Object<ColorContainer>("Coral").MouseDown();
        level.Frames(1);
    }

    template <class T>
    T& Object(const std::string& name) {
        for (T* component : level.engine().FindObjectsOfType<T>()) {
            if (component->GetGameObject()->Name() == name) return *component;
        }
        ADD_FAILURE() << "no " << name;
        return *level.engine().FindObjectOfType<T>();
    }

    // The point of the lips' paint layer whose uv lies nearest `uv`.
    Vector3 LipsPoint(const Vector2& uv) {
        const PaintableObject& lips = *CharPositionManager::Instance()->CurrentRegion();
        const Mesh& mesh = *lips.Renderer->GetComponent<MeshFilter>()->sharedMesh();
        float nearest = std::numeric_limits<float>::max();
        Vector3 point;
        for (const std::uint32_t vertex : mesh.GetTriangles(lips.MatIndex)) {
            const float distance = (mesh.uv[vertex] - uv).SqrMagnitude();
            if (distance >= nearest) continue;
            nearest = distance;
            point = lips.Renderer->transform().TransformPoint(mesh.vertices[vertex]);
        }
        return point;
    }

    // Blobs made by holding the finger over `world` for a quarter of a second.
    int BlobsHeldAt(const Vector3& world) {
        InstantiateColor& painter = *InstantiateColor::Instance();
        const std::size_t before = painter.Splats.size();
        const Vector3 screen = Camera::Main()->WorldToScreenPoint(world);
        Input& input = level.engine().InputState();
        input.SetPointerPosition({screen.x, screen.y});
        input.SetPointerPressed(true);
        level.Seconds(0.25);
        input.SetPointerPressed(false);
        level.Frames(1);
        return static_cast<int>(painter.Splats.size() - before);
    }

    ShippedLevel level;
};

struct SpotCase {
    const char* name;
    Vector2 uv;  // on the lips' paint layer (the lips' mask fills frame 0, 0, 0.5, 0.25)
    bool blobs;
};

class LipsSpots : public LipsBlobs, public ::testing::WithParamInterface<SpotCase> {};

std::string SpotName(const ::testing::TestParamInfo<SpotCase>& info) { return info.param.name; }

TEST_P(LipsSpots, AFingerMakesBlobsOnlyWhereTheyLieWhollyOnTheLips) {
    const SpotCase& c = GetParam();
    const int amount = InstantiateColor::Instance()->ColorAmount();
    const int made = BlobsHeldAt(LipsPoint(c.uv));
    if (c.blobs) {
        EXPECT_GE(made, 5);
        EXPECT_EQ(InstantiateColor::Instance()->ColorAmount(), amount - made);
    } else {
        EXPECT_EQ(made, 0);
        EXPECT_EQ(InstantiateColor::Instance()->ColorAmount(), amount);  // no paint used
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, LipsSpots,
                         ::testing::Values(SpotCase{"TheMiddleOfTheLips", {0.25f, 0.11f}, true},
                                           SpotCase{"TheChinBelowThem", {0.25f, 0.02f}, false},
                                           SpotCase{"BesideTheirCorner", {0.02f, 0.11f}, false},
                                           SpotCase{"AboveTheUpperLip", {0.25f, 0.24f}, false}),
                         SpotName);

TEST_F(LipsBlobs, BlobsStayWhereTheyWerePutOnTheFaceWhileTheCustomerNods) {
    ASSERT_GE(BlobsHeldAt(LipsPoint({0.25f, 0.11f})), 1);
    const Transform& lips = CharPositionManager::Instance()->CurrentRegion()->Renderer->transform();
    const Transform& blob = InstantiateColor::Instance()->Splats.front()->transform();
    const Vector3 onTheLips = lips.InverseTransformPoint(blob.Position());
    const Vector3 inTheRoom = blob.Position();
    float nodded = 0.0f;
    // The seated customer's head nods once every 3 s.
    for (int frame = 0; frame < 180; ++frame) {
        level.Frames(1);
        nodded = std::max(nodded, Vector3::Distance(blob.Position(), inTheRoom));
        ASSERT_LT(Vector3::Distance(lips.InverseTransformPoint(blob.Position()), onTheLips), 1e-4f) << "frame " << frame;
    }
    EXPECT_GT(nodded, 1e-3f) << "the head moved, and the blob with it";
}

// Blobs are flat discs, smaller than the brush of any region a level paints.
TEST(PaintBlobContent, EveryPotsBlobIsAFlatDiscWithinTheBrushOfEveryRegion) {
    for (const std::string& scene : test::LevelScenes()) {
        SCOPED_TRACE(scene);
        ShippedLevel level(scene);
        for (ColorContainer* pot : level.engine().FindObjectsOfType<ColorContainer>()) {
            const GameObject& blob = *pot->HiddenSplash();
            const Mesh& mesh = *blob.GetComponent<MeshFilter>()->sharedMesh();
            const Vector3 size = Vector3::Scale(mesh.GetBounds().extents, blob.transform().LocalScale());
            EXPECT_LT(size.z, 0.05f * size.x) << pot->GetGameObject()->Name();
            for (const PaintableObject& region : CharPositionManager::Instance()->PaintableObjects()) {
                EXPECT_LE(std::max(size.x, size.y), CharPositionManager::BrushRadius(region.Type))
                    << pot->GetGameObject()->Name();
            }
        }
    }
}

}  // namespace
}  // namespace blush
