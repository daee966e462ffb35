#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/paint/PaintableTexture.h"
#include "engine/paint/SphereBrush.h"
#include "engine/paint/SphereStamp.h"
#include "engine/render/MeshBuilder.h"
#include "tests/engine/paint/PaintTestSupport.h"

namespace blush {
namespace {

using test::PaintScene;
using test::Texel;

constexpr Color32 kRed{255, 0, 0, 255};

bool Painted(const Texture2D& texture, int x, int y) {
    return Texel(texture, x, y) == kRed;
}

// The unit square split down x = 0 into two quads whose uv islands lie apart: the left half
// maps to u 0..0.4, the right half to u 0.6..1, so the texels between stay unused.
std::unique_ptr<Mesh> SplitSquare() {
    auto mesh = std::make_unique<Mesh>();
    mesh->vertices = {{-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0, 0, 0.5f},   {0, 0, -0.5f},
                      {0, 0, -0.5f},     {0, 0, 0.5f},     {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}};
    mesh->uv = {{0, 0}, {0, 1}, {0.4f, 1}, {0.4f, 0}, {0.6f, 0}, {0.6f, 1}, {1, 1}, {1, 0}};
    mesh->SetTriangles({0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7});
    return mesh;
}

TEST_F(PaintScene, AStampOnAUvSeamPaintsBothIslandsUpToTheirEdges) {
    auto square = SplitSquare();
    PaintableTexture* paintable = Paintable("Split", *square, nullptr);
    paintable->SetSize(100, 50);
    engine.Step();
    const Vector3 centre{0.0f, 0.0f, 0.1f};
    const float radius = 0.15f;
    Brush(radius, Color::Red)->Paint(centre);

    const Texture2D& painted = *paintable->PaintedTexture();
    int left = 0, right = 0;
    for (int y = 0; y < 50; ++y) {
        const float z = (static_cast<float>(y) + 0.5f) / 50.0f - 0.5f;
        for (int x = 0; x < 100; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / 100.0f;
            if (x >= 41 && x <= 58) {
                ASSERT_FALSE(Painted(painted, x, y)) << "unused texel " << x << ", " << y;
                continue;
            }
            if (x == 40 || x == 59)
                continue;  // within the seam margin of an island
            const float worldX = x < 40 ? u / 0.4f * 0.5f - 0.5f : (u - 0.6f) / 0.4f * 0.5f;
            const float distance = Vector3::Distance({worldX, 0.0f, z}, centre);
            if (std::fabs(distance - radius) < 1e-4f)
                continue;
            ASSERT_EQ(Painted(painted, x, y), distance < radius) << "texel " << x << ", " << y;
            (x < 40 ? left : right) += distance < radius ? 1 : 0;
        }
    }
    EXPECT_GT(left, 100);
    EXPECT_NEAR(left, right, 2);
    // The centre row is painted right up to both island edges, and one texel past them, so a
    // bilinear sample at the edge finds only paint.
    const int row = 30;
    for (int x : {38, 39, 40, 59, 60, 61})
        EXPECT_TRUE(Painted(painted, x, row)) << "texel " << x;
}

TEST_F(PaintScene, AStampWhereASphereMeshWrapsAroundPaintsBothEndsOfItsUv) {
    auto ball = MeshBuilder::Sphere(0.5f, 48, 24);
    PaintableTexture* paintable = Paintable("Ball", *ball, nullptr);
    paintable->SetSize(256, 128);
    engine.Step();
    // uv.x starts at the back (+z), so the point (0, 0, 0.5) sits on the seam.
    Brush(0.1f, Color::Red)->Paint({0.0f, 0.0f, 0.5f});

    const Texture2D& painted = *paintable->PaintedTexture();
    int low = 0, high = 0, elsewhere = 0;
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 256; ++x) {
            if (!Painted(painted, x, y))
                continue;
            (x < 32 ? low : x >= 224 ? high : elsewhere) += 1;
        }
    }
    EXPECT_GT(low, 50);
    EXPECT_GT(high, 50);
    EXPECT_EQ(elsewhere, 0);
    // The seam splits the stamp in two mirror halves (to within the seam margin's column).
    EXPECT_NEAR(low, high, 0.1 * low);
    // Around the equator the texels at both edges are painted.
    EXPECT_TRUE(Painted(painted, 0, 64));
    EXPECT_TRUE(Painted(painted, 255, 64));
}

class PaintResolution : public PaintScene, public ::testing::WithParamInterface<int> {};

TEST_P(PaintResolution, TheShareOfTheTextureAStampCoversDoesNotDependOnItsSize) {
    const int size = GetParam();
    PaintableTexture* paintable = Paintable("Plane", *plane, nullptr);
    paintable->SetSize(size, size);
    engine.Step();
    Brush(0.08f, Color::Red)->Paint({0.1f, 0.0f, -0.1f});
    const double share = paintable->LastCommandTexelCount() / (static_cast<double>(size) * size);
    const double disk = 3.14159265358979 * 0.08 * 0.08;
    // The rim may add or drop up to a texel at either end of each of the 0.16 * size rows.
    EXPECT_NEAR(share, disk, 0.32 / size);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PaintResolution, ::testing::Values(128, 512, 1024, 2048));

TEST_F(PaintScene, TrianglesTheSphereHoldsWholePaintWhatTheyPaintOneByOne) {
    // A fine square, turned and stretched, whose nodes of triangles large stamps hold whole.
    auto fine = MeshBuilder::Plane(1.0f, 1.0f, 48);
    PaintableTexture* paintable = Paintable("Fine", *fine, nullptr, {0.3f, 1.0f, -0.2f});
    paintable->transform().SetLocalEulerAngles({20.0f, 35.0f, -10.0f});
    paintable->transform().SetLocalScale({1.3f, 1.0f, 0.8f});
    paintable->SetSize(512, 512);
    engine.Step();
    // A mask with nothing in a band, a soft ramp and opaque elsewhere.
    auto mask = std::make_unique<Texture2D>(512, 512);
    std::vector<Color32> alphas(512 * 512);
    for (int y = 0; y < 512; ++y) {
        for (int x = 0; x < 512; ++x) {
            const int alpha = x < 150 ? 255 : (x < 230 ? 0 : std::min(255, (x - 230) * 4 + y % 7));
            alphas[static_cast<std::size_t>(y * 512 + x)] = {255, 255, 255, static_cast<std::uint8_t>(alpha)};
        }
    }
    mask->SetPixels32(alphas);

    const Texture2D& painted = *paintable->PaintedTexture();
    Texture2D oneByOne(512, 512);
    oneByOne.SetPixels32(painted.PixelData());
    const Matrix4x4& toWorld = paintable->transform().LocalToWorldMatrix();
    const std::vector<std::uint32_t>& indices = fine->GetTriangles(0);
    std::vector<std::uint64_t> touched;
    SphereBrush* brush = Brush(0.1f, Color::Red);
    int index = 0;
    for (const float radius : {0.45f, 0.2f, 0.06f}) {
        for (float along = -0.4f; along <= 0.41f; along += 0.2f) {
            PaintBlendMode mode;
            mode.color = index % 2 == 0 ? Color{0.7f, 0.2f, 0.4f} : Color{0.1f, 0.6f, 0.9f};
            mode.texture = index % 3 == 0 ? nullptr : mask.get();
            mode.opacity = index % 4 == 3 ? 0.5f : 1.0f;
            const Vector3 centre = toWorld.MultiplyPoint3x4({along, 0.01f * static_cast<float>(index % 3), 0.3f * along});
            brush->SetRadius(radius);
            brush->SetBlendMode(mode);
            ASSERT_EQ(brush->Paint(centre), 1);

            PaintCommand changed;
            SphereStamp stamp(oneByOne, centre, radius, mode, touched, changed);
            for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
                stamp.Triangle({toWorld.MultiplyPoint3x4(fine->vertices[indices[i]]),
                                toWorld.MultiplyPoint3x4(fine->vertices[indices[i + 1]]),
                                toWorld.MultiplyPoint3x4(fine->vertices[indices[i + 2]])},
                               {fine->uv[indices[i]], fine->uv[indices[i + 1]], fine->uv[indices[i + 2]]});
            }
            stamp.Finish();
            ASSERT_GT(changed.TexelCount(), 0u);
            EXPECT_EQ(paintable->LastCommandTexelCount(), static_cast<int>(changed.TexelCount()));
            ASSERT_TRUE(painted.PixelData() == oneByOne.PixelData())
                << "stamp " << index << " of radius " << radius << " at " << along;
            ++index;
        }
    }
}

TEST(SphereStamp, ReachesATriangleWhenItsNearestPointIsWithinTheRadius) {
    const std::array<Vector3, 3> triangle{Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{0, 1, 0}};
    struct Case {
        Vector3 centre;
        float radius;
        bool reaches;
    };
    const Case cases[] = {
        {{0.2f, 0.2f, 0.5f}, 0.51f, true},   // above the face
        {{0.2f, 0.2f, 0.5f}, 0.49f, false},
        {{-0.3f, -0.4f, 0.0f}, 0.51f, true},  // off the corner at the origin: 0.5 away
        {{-0.3f, -0.4f, 0.0f}, 0.49f, false},
        {{0.5f, -0.2f, 0.0f}, 0.21f, true},  // below the edge along x
        {{1.0f, 1.0f, 0.0f}, 0.70f, false},  // beyond the long edge: 0.707 away
        {{1.0f, 1.0f, 0.0f}, 0.71f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SphereStamp::Reaches(c.centre, c.radius, triangle), c.reaches)
            << c.centre.x << ", " << c.centre.y << ", " << c.centre.z << " r " << c.radius;
}

}  // namespace
}  // namespace blush
