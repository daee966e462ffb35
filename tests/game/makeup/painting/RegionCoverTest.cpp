#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/makeup/painting/PaintableObject.h"
#include "game/makeup/painting/RegionCover.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

using Answer = RegionCover::Answer;

constexpr int kMaskSize = 64;

// A 1 m square region lying in the xz plane (uv.x along +x, uv.y along +z), seen from 2 m above
// by a camera looking straight down; its mask is opaque where uv.x < 0.5 and transparent
// elsewhere. A blob's disc lies across +y.
class RegionCoverScene : public ::testing::Test {
protected:
    RegionCoverScene() {
        engine.MakeCurrent();
        GameObject* eye = GameObject::Create("Camera");
        eye->transform().SetPosition({0.0f, 2.0f, 0.0f});
        eye->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
        camera = eye->AddComponent<Camera>();

        std::vector<Color32> texels(kMaskSize * kMaskSize, Color32{255, 255, 255, 0});
        for (int y = 0; y < kMaskSize; ++y) {
            for (int x = 0; x < kMaskSize / 2; ++x) texels[static_cast<std::size_t>(y * kMaskSize + x)].a = 255;
        }
        mask->SetPixels32(texels);
        mask->Apply();

        GameObject* layer = GameObject::Create("Region");
        layer->AddComponent<MeshFilter>()->SetSharedMesh(mesh.get());
        region.Renderer = layer->AddComponent<MeshRenderer>();
        region.Mask = mask.get();
    }

    // The region's point at uv (u, v).
    static Vector3 At(float u, float v) { return {u - 0.5f, 0.0f, v - 0.5f}; }

    Answer Covers(const Vector3& centre, float radius) {
        return cover.Covers(region, *camera, centre, Vector3{0.0f, 1.0f, 0.0f}, radius);
    }

    Engine engine{test::QuietOptions()};
    std::unique_ptr<Mesh> mesh = MeshBuilder::Plane(1.0f, 1.0f, 4);
    std::unique_ptr<Texture2D> mask = std::make_unique<Texture2D>(kMaskSize, kMaskSize);
    Camera* camera = nullptr;
    PaintableObject region;
    RegionCover cover;
};

struct CoverCase {
    const char* name;
    float u;
    float v;
    float radius;
    Answer expected;
};

std::string CaseName(const ::testing::TestParamInfo<CoverCase>& info) { return info.param.name; }

class RegionCoverCases : public RegionCoverScene, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(RegionCoverCases, ABlobCoversTheRegionOnlyWhenItsCentreAndRimLieOnTheOpaqueMask) {
    const CoverCase& c = GetParam();
    EXPECT_EQ(Covers(At(c.u, c.v), c.radius), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    RegionCover, RegionCoverCases,
    ::testing::Values(CoverCase{"WellInside", 0.25f, 0.5f, 0.1f, Answer::Inside},
                      CoverCase{"APointInside", 0.45f, 0.5f, 0.0f, Answer::Inside},
                      // The centre is on the mask, the rim reaches past its edge at u = 0.5.
                      CoverCase{"RimPastTheMasksEdge", 0.45f, 0.5f, 0.1f, Answer::Outside},
                      CoverCase{"RimPastTheRegionsBorder", 0.05f, 0.5f, 0.1f, Answer::Outside},
                      CoverCase{"OnTheTransparentHalf", 0.75f, 0.5f, 0.1f, Answer::Outside},
                      CoverCase{"OffTheRegion", -0.5f, 0.5f, 0.1f, Answer::Outside}),
    CaseName);

TEST_F(RegionCoverScene, ALiftedBlobIsJudgedWhereTheCameraSeesIt) {
    // On the region, at u = 0.3, its rim reaches from u = 0.24 to 0.36.
    EXPECT_EQ(Covers(At(0.3f, 0.5f), 0.06f), Answer::Inside);
    // Lifted halfway to the camera, the same blob is seen at u = 0.1 and twice as large: its rim
    // reaches past the region's border.
    EXPECT_EQ(Covers(At(0.3f, 0.5f) + Vector3{0.0f, 1.0f, 0.0f}, 0.06f), Answer::Outside);
}

TEST_F(RegionCoverScene, FollowsTheRegionsPlacementAndTheMovedMesh) {
    region.Renderer->transform().SetPosition({0.5f, 0.0f, 0.0f});
    EXPECT_EQ(Covers(At(0.25f, 0.5f), 0.1f), Answer::Outside);  // now over the transparent half
    EXPECT_EQ(Covers(At(0.75f, 0.5f), 0.1f), Answer::Inside);
    // The tree follows a change of the mesh itself.
    for (Vector3& vertex : mesh->vertices) vertex.x -= 0.5f;
    mesh->RecalculateBounds();
    mesh->MarkChanged();
    EXPECT_EQ(Covers(At(0.25f, 0.5f), 0.1f), Answer::Inside);
}

TEST_F(RegionCoverScene, ReadsThePaintLayersUvSet) {
    // The second uv set mirrors the first along u: the opaque half is now at +x.
    for (Vector2& uv : mesh->uv2) uv.x = 1.0f - uv.x;
    mesh->MarkChanged();
    PaintableTexture* paint = region.Renderer->GetGameObject()->AddComponent<PaintableTexture>();
    paint->SetUvSet(1);
    region.PaintableTexture = paint;
    EXPECT_EQ(Covers(At(0.75f, 0.5f), 0.1f), Answer::Inside);
    EXPECT_EQ(Covers(At(0.25f, 0.5f), 0.1f), Answer::Outside);
}

TEST_F(RegionCoverScene, CannotTellWithoutAMaskOrAMesh) {
    PaintableObject noMask = region;
    noMask.Mask = nullptr;
    EXPECT_EQ(cover.Covers(noMask, *camera, At(0.25f, 0.5f), Vector3{0.0f, 1.0f, 0.0f}, 0.1f), Answer::Unknown);
    PaintableObject noRenderer = region;
    noRenderer.Renderer = nullptr;
    EXPECT_EQ(cover.Covers(noRenderer, *camera, At(0.25f, 0.5f), Vector3{0.0f, 1.0f, 0.0f}, 0.1f), Answer::Unknown);
}

}  // namespace
}  // namespace blush
