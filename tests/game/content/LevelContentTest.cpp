#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/paint/SphereBrush.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/input/PointerDispatcher.h"
#include "framework/pool/ObjectPooler.h"
#include "game/makeup/scoring/AccuracyText.h"
#include "game/makeup/painting/CharPositionManager.h"
#include "game/makeup/pots/ColorContainer.h"
#include "game/makeup/scoring/ConfirmButton.h"
#include "game/makeup/scoring/ConfirmColor.h"
#include "game/makeup/painting/InstantiateColor.h"
#include "game/makeup/customer/NPCController.h"
#include "game/makeup/painting/PainterController.h"
#include "game/makeup/hints/PoofParticle.h"
#include "game/makeup/scoring/ScanController.h"
#include "game/makeup/pots/Splash.h"
#include "game/makeup/hints/TaskManager.h"
#include "game/makeup/customer/Waypoint.h"
#include "tests/game/content/ShippedLevel.h"

namespace blush {
namespace {

using test::ShippedLevel;

// A shipped level scene, entered directly.
class LevelContent : public ::testing::TestWithParam<std::string> {
protected:
    // Each test gets its own freshly loaded level, so moving the camera or seating the customer
    // affects no other test.
    LevelContent() : level(GetParam()) {}

    std::vector<PaintableObject>& Regions() { return CharPositionManager::Instance()->PaintableObjects(); }
    // The face is found through the serialized _collider reference of InstantiateColor, so the
    // tests look at the same object that the component is wired to.
    GameObject& FaceCollider() {
        GameObject* face = level.Referenced(*level.engine().FindObjectOfType<InstantiateColor>(), "_collider");
        EXPECT_NE(face, nullptr);
        return *face;
    }
    // The field is stored as a signed integer. Unsigned, it can be tested against 1u << layer for
    // any of the 32 layers.
    std::uint32_t PaintMask() {
        const auto fields = ShippedLevel::FieldsOf(*level.engine().FindObjectOfType<InstantiateColor>());
        return static_cast<std::uint32_t>(fields["_paintMask"].GetInt());
    }

    ShippedLevel level;
};

std::string SceneName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

TEST_P(LevelContent, LoadsAndSeatsTheCustomerWithoutAProblemLine) {
    ASSERT_TRUE(level.loaded);
    level.SitDown();
    // Comparing with an empty list, rather than asking whether it is empty, makes a failure print
    // the lines that were logged.
    EXPECT_EQ(level.Problems(), std::vector<std::string>{});
}

TEST_P(LevelContent, EveryRegionPaintsATextureWhoseMaskIsItsOpaqueShape) {
    ASSERT_FALSE(Regions().empty());
    EXPECT_LE(Regions().size(), 3u) << "the task list highlights three entries";
    for (const PaintableObject& region : Regions()) {
        SCOPED_TRACE(std::string(EnumText(region.Type)));
        // Fatal, because the checks below dereference both references.
        ASSERT_TRUE(region.PaintableTexture && region.Renderer);
        EXPECT_TRUE(region.PaintableTexture->Enabled());
        ASSERT_NE(region.Mask.Get(), nullptr);
        // Reading single texels needs the concrete Texture2D, so a mask of another texture type
        // ends the test here.
        const auto* mask = dynamic_cast<const Texture2D*>(region.Mask.Get());
        ASSERT_NE(mask, nullptr);
        EXPECT_GE(mask->Width(), 512);
        EXPECT_LE(mask->Width(), 1024);
        EXPECT_GE(mask->Height(), 512);
        EXPECT_LE(mask->Height(), 1024);
        // The measured material shows the painted texture; the overlay is a separate slot.
        ASSERT_GT(static_cast<int>(region.Renderer->materials().size()), std::max(region.MatIndex, region.TipIndex));
        // With one shared slot, the overlay and the painted material would replace each other.
        EXPECT_NE(region.MatIndex, region.TipIndex);
        // Compares pointers: an equal-looking copy would not show what the brush paints.
        EXPECT_EQ(region.Renderer->materials()[static_cast<std::size_t>(region.MatIndex)]->mainTexture(),
                  region.PaintableTexture->PaintedTexture());

        // Every texel that counts lies on the region's surface, and the shape is opaque but for
        // a thin soft rim, so covering the region is what the measurement rewards.
        const Mesh& mesh = *region.Renderer->GetComponent<MeshFilter>()->sharedMesh();
        // The box starts inside out so that the first vertex sets both corners: a uv of (0.3, 0.6)
        // lowers low and raises high to that same point.
        Vector2 low{1.0f, 1.0f}, high{0.0f, 0.0f};
        // The same index serves positions and uvs. The result is the bounding box of the region in
        // the texture, a looser limit than its exact outline.
        for (const std::uint32_t index : mesh.GetTriangles(region.MatIndex)) {
            low = Vector2::Min(low, mesh.uv[index]);
            high = Vector2::Max(high, mesh.uv[index]);
        }
        int counted = 0, opaque = 0, outside = 0;
        for (int y = 0; y < mask->Height(); ++y) {
            for (int x = 0; x < mask->Width(); ++x) {
                const std::uint8_t alpha = mask->GetPixel32(x, y).a;
                // Fully transparent texels are outside the shape and take no part in the counts.
                if (alpha == 0) continue;
                ++counted;
                opaque += alpha == 255 ? 1 : 0;
                // Samples the centre of the texel: column 0 of a mask 512 wide lies at 0.5 / 512,
                // not on the edge at 0.
                const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(mask->Width());
                const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(mask->Height());
                outside += u < low.x || u > high.x || v < low.y || v > high.y ? 1 : 0;
            }
        }
        // Without a minimum, an empty mask would pass the share test below, since 0 >= 0.
        EXPECT_GT(counted, 2000);
        // Whole-number arithmetic: of 2001 counted texels at least 1700 have to be fully opaque,
        // which leaves up to 15 percent for the rim.
        EXPECT_GE(opaque, counted * 85 / 100);
        EXPECT_EQ(outside, 0);
        // A mask that covered most of the texture would have no distinct shape; less than half may
        // count.
        EXPECT_LT(counted, mask->Width() * mask->Height() / 2);
    }
}

TEST_P(LevelContent, EveryRegionHasAStationThatFramesItAboveThePalette) {
    level.SitDown();
    Camera& camera = *Camera::Main();
    for (std::size_t index = 0; index < Regions().size(); ++index) {
        const PaintableObject& region = Regions()[index];
        SCOPED_TRACE(std::string(EnumText(region.Type)));
        ASSERT_TRUE(region.CamPosition);
        // The make-up camera goes to the station as a region change takes it there.
        CharPositionManager::Instance()->Move(static_cast<int>(index));
        // Gives the camera time to arrive. The next assertion confirms it, as the framing below
        // means nothing from anywhere else.
        level.Seconds(0.7);
        ASSERT_LT((camera.transform().Position() - region.CamPosition->Position()).Magnitude(), 1e-3f);
        const Bounds bounds = region.Renderer->bounds();
        // Each bit of the counter picks the low or high side of one axis: corner 5 is binary 101,
        // so high x, low y, high z. With all eight corners in front of the camera and inside the
        // frame, the whole box is too.
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 point{(corner & 1) ? bounds.Max().x : bounds.Min().x, (corner & 2) ? bounds.Max().y : bounds.Min().y,
                                (corner & 4) ? bounds.Max().z : bounds.Min().z};
            const Vector3 viewport = camera.WorldToViewportPoint(point);
            // The z of a viewport point is its depth. A point behind the camera could still give
            // plausible x and y, so depth is checked as well.
            EXPECT_GT(viewport.z, camera.NearClipPlane());
            EXPECT_GT(viewport.x, 0.02f);
            EXPECT_LT(viewport.x, 0.98f);
            // Above the pots and the confirm button, below the level caption.
            EXPECT_GT(viewport.y, 0.36f);
            EXPECT_LT(viewport.y, 0.93f);
        }
        // The painting ray through the middle of the region meets the face collider first, on
        // the region.
        RaycastHit hit;
        // The centre is projected to the screen and turned back into a ray, the same way a touch
        // on that spot would be. The paint mask leaves objects on other layers out of the test.
        ASSERT_TRUE(Physics::Raycast(camera.ScreenPointToRay(camera.WorldToScreenPoint(bounds.center)), hit, 100.0f,
                                     PaintMask()));
        EXPECT_EQ(hit.gameObject, &FaceCollider());
        Bounds near = bounds;
        // Extents are half sizes, so this widens the box by 0.02 on every side. The collider is a
        // surface of its own and may lie slightly off the rendered region.
        near.extents = near.extents + Vector3{0.02f, 0.02f, 0.02f};
        EXPECT_TRUE(near.Contains(hit.point));
    }
}

TEST_P(LevelContent, TheBrushStartsWithTheFirstRegionsMaskAndRadius) {
    const auto& brushes = PainterController::Instance()->PaintSpheres();
    ASSERT_FALSE(brushes.empty());
    const SphereBrush& brush = *brushes.front();
    const PaintableObject& first = Regions().front();
    // Checked before SitDown, so the mask has to be right in the loaded scene and not be put there
    // by a later region change.
    EXPECT_EQ(brush.BlendMode().texture.Get(), first.Mask.Get());
    // A first region of hair sets its radius when the make-up starts; any other keeps the brush's.
    if (first.Type != CharPosition::Hair) {
        // The expected radius comes from the game's own rule for the region type, so changing that
        // rule means changing the scene's brush to match.
        EXPECT_FLOAT_EQ(brush.Radius(), CharPositionManager::BrushRadius(first.Type));
    }
}

TEST_P(LevelContent, ThePaletteOffersTappablePotsOfAllSixFamilies) {
    const std::vector<ColorContainer*> pots = level.engine().FindObjectsOfType<ColorContainer>();
    PointerDispatcher* dispatcher = level.engine().FindObjectOfType<PointerDispatcher>();
    ASSERT_NE(dispatcher, nullptr);
    // Taken from the dispatcher's serialized field, so the tap below is tested against the layers
    // that real input uses.
    const auto mask = static_cast<std::uint32_t>(ShippedLevel::FieldsOf(*dispatcher)["mask"].GetInt());
    std::set<MatchColor> families;
    for (ColorContainer* pot : pots) {
        SCOPED_TRACE(pot->GetGameObject()->Path());
        const Collider* collider = pot->GetComponent<Collider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_FALSE(collider->IsTrigger());
        // The mask has one bit per layer: a pot on layer 8 needs bit 256, or taps would pass
        // through it.
        EXPECT_NE(mask & (1u << static_cast<unsigned>(pot->GetGameObject()->Layer())), 0u);
        // The template: shown by nothing and hit by nothing until cloned, a trigger blob.
        GameObject* splashTemplate = pot->Splash();
        ASSERT_NE(splashTemplate, nullptr);
        EXPECT_TRUE(splashTemplate->ActiveSelf());
        // Active itself but switched off by a parent: a clone placed under an active parent
        // appears at once, without being switched on.
        EXPECT_FALSE(splashTemplate->ActiveInHierarchy());
        ASSERT_NE(splashTemplate->GetComponent<Renderer>(), nullptr);
        ASSERT_NE(splashTemplate->GetComponent<Collider>(), nullptr);
        EXPECT_TRUE(splashTemplate->GetComponent<Collider>()->IsTrigger());
        const Splash* splash = splashTemplate->GetComponent<Splash>();
        ASSERT_NE(splash, nullptr);
        // A set, so several pots of one family count once and the final size is the number of
        // different families.
        families.insert(splash->MatchColor);
        // A tap reaches the pot through the dispatcher's mask from the main camera.
        const Vector3 screen = Camera::Main()->WorldToScreenPoint(pot->transform().Position());
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Camera::Main()->ScreenPointToRay(screen), hit, PointerDispatcher::kRayLength, mask));
        // The hit has to be the pot itself: another collider on a masked layer in front of it
        // would swallow the tap.
        EXPECT_EQ(hit.gameObject, pot->GetGameObject());
    }
    EXPECT_EQ(families.size(), 6u);
}

TEST_P(LevelContent, TheConfirmButtonScannerAndTaskListAreInPlace) {
    Button* confirm = ConfirmColor::Instance()->ConfirmButtonOf();
    ASSERT_NE(confirm, nullptr);
    EXPECT_NE(confirm->GetComponent<ConfirmButton>(), nullptr);
    // Hidden in the loaded scene and shown at the end of this test, once the customer is seated;
    // the two checks depend on SitDown lying between them.
    EXPECT_FALSE(confirm->GetGameObject()->ActiveSelf());

    ScanController* scanner = level.engine().FindObjectOfType<ScanController>();
    ASSERT_NE(scanner, nullptr);
    ASSERT_GT(scanner->transform().ChildCount(), 0);
    // The first child has to start switched off, while the ScanController object itself is found
    // in the scene.
    EXPECT_FALSE(scanner->transform().GetChild(0)->GetGameObject()->ActiveSelf());
    AccuracyText* display = level.engine().FindObjectOfType<AccuracyText>(true);
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(display->text && display->addText);

    level.SitDown();
    TaskManager* tasks = level.engine().FindObjectOfType<TaskManager>();
    ASSERT_NE(tasks, nullptr);
    // The list has a fixed three entries, however many regions the level has.
    for (std::size_t entry = 0; entry < 3; ++entry) {
        SCOPED_TRACE(entry);
        GameObject* tick = tasks->Tasks()[entry].Get();
        ASSERT_NE(tick, nullptr);
        EXPECT_FALSE(tick->ActiveSelf());
        // The tick mark is a child of its label, so the text is looked up on the parent.
        const Text* label = tick->transform().Parent()->GetComponent<Text>();
        ASSERT_NE(label, nullptr);
        // An entry has text exactly when a region stands behind it: with two regions, entries 0
        // and 1 are filled and entry 2 is blank.
        EXPECT_EQ(label->text.empty(), entry >= Regions().size());
    }
    EXPECT_TRUE(confirm->GetGameObject()->ActiveSelf());
}

TEST_P(LevelContent, TheCustomerHasASeatThreeWaypointsAndAFaceColliderOnTheBodyLayer) {
    NPCController* customer = NPCController::Instance().Get();
    ASSERT_NE(customer, nullptr);
    GameObject* seat = level.Referenced(*customer, "_posPosition");
    ASSERT_NE(seat, nullptr);
    GameObject* path = level.Referenced(*customer, "_waypoint");
    ASSERT_NE(path, nullptr);
    const Waypoint* waypoint = path->GetComponent<Waypoint>();
    ASSERT_NE(waypoint, nullptr);
    // The size is settled first, so the loop below can index three entries without running past
    // the end.
    ASSERT_GE(waypoint->Waypoints().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(waypoint->Waypoints()[i]);

    GameObject& face = FaceCollider();
    EXPECT_NE(face.GetComponent<MeshCollider>(), nullptr);
    EXPECT_EQ(face.Layer(), LayerMask::NameToLayer("Body"));
    // Painting rays use this mask, so a face on a layer outside it could never be hit.
    EXPECT_NE(PaintMask() & (1u << static_cast<unsigned>(face.Layer())), 0u);

    level.SitDown();
    // The customer has to end up on the seat itself, within a millimetre if a unit is a metre.
    EXPECT_LT((customer->transform().Position() - seat->transform().Position()).Magnitude(), 1e-3f);
}

TEST_P(LevelContent, ThePoofPoolHandsOutColouredPuffs) {
    ObjectPooler* pooler = ObjectPooler::Instance().Get();
    ASSERT_NE(pooler, nullptr);
    // The pool is addressed by name, so this also fails if the scene's pool has no entry called
    // Poof.
    GameObject* puff = pooler->Spawn("Poof", Vector3{0.0f, 1.0f, 0.0f});
    ASSERT_NE(puff, nullptr);
    // Both components have to sit on the spawned object itself, not on a child.
    EXPECT_NE(puff->GetComponent<PoofParticle>(), nullptr);
    EXPECT_NE(puff->GetComponent<ParticleSystem>(), nullptr);
}

// Runs each test above once per level scene, so a scene added to that list is covered without
// further code.
INSTANTIATE_TEST_SUITE_P(Shipped, LevelContent, ::testing::ValuesIn(test::LevelScenes()), SceneName);

}  // namespace
}  // namespace blush
