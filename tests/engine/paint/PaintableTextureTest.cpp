#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/paint/SphereBrush.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/engine/paint/PaintTestSupport.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

using test::Blend;
using test::PaintScene;
using test::Texel;

// The alpha of 128 differs from the opaque result of a stamp, so a change in alpha alone would
// also be noticed.
constexpr Color32 kStart{10, 20, 30, 128};
// This is kOrangeColor in bytes: 0.5 times 255 is 127.5, which rounds up to 128. The two must be
// changed together.
constexpr Color32 kOrange{255, 128, 0, 255};
const Color kOrangeColor{1.0f, 0.5f, 0.0f, 1.0f};

// One stamp on a placed plane, and which texels it must change.
struct SphereCase {
    const char* name;
    int width;
    int height;
    Vector3 position;
    Vector3 degrees;
    Vector3 scale;
    // The stamp's centre in the plane's own space (lifted off it by y), and its world radius.
    Vector3 localCentre;
    // In world units, so the scale above does not stretch the sphere.
    float radius;
};

// GoogleTest finds this by argument lookup and prints the case name in its messages instead of the
// raw bytes of the struct.
void PrintTo(const SphereCase& c, std::ostream* out) {
    *out << c.name;
}

class PaintSphere : public PaintScene, public ::testing::WithParamInterface<SphereCase> {};

TEST_P(PaintSphere, ChangesExactlyTheTexelsWhoseSurfacePointIsInsideTheSphere) {
    const SphereCase& c = GetParam();
    auto start = test::SolidTexture(c.width, c.height, kStart);
    PaintableTexture* paintable = Paintable("Plane", *plane, start.get());
    Transform& placement = paintable->transform();
    placement.SetPosition(c.position);
    placement.SetEulerAngles(c.degrees);
    placement.SetLocalScale(c.scale);
    // The placement is complete and the painted texture is set up once this step has run.
    engine.Step();
    SphereBrush* brush = Brush(c.radius, kOrangeColor);

    // The stamp is given in world space, so the local centre goes through the same transform as
    // the texel points below.
    const Vector3 centre = placement.TransformPoint(c.localCentre);
    EXPECT_EQ(brush->Paint(centre), 1);

    const Texture2D& painted = *paintable->PaintedTexture();
    int inside = 0, changed = 0;
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            // Counted before the edge band is skipped, so texels in the band are part of changed
            // but not of inside.
            changed += Texel(painted, x, y) == kStart ? 0 : 1;
            const float distance =
                Vector3::Distance(placement.TransformPoint(test::PlanePoint(painted, x, y)), centre);
            // A texel centre this close to the sphere's surface may fall on either side through
            // rounding, so neither result is demanded.
            if (std::fabs(distance - c.radius) < 1e-4f)
                continue;
            const Color32 expected = distance < c.radius ? kOrange : kStart;
            inside += distance < c.radius ? 1 : 0;
            ASSERT_EQ(Texel(painted, x, y), expected) << "texel " << x << ", " << y << " at " << distance;
        }
    }
    // Without this the test could pass for a stamp that covers no texel centre at all.
    EXPECT_GT(inside, 0);
    // The two differ by the painted texels in the skipped band, so equality cannot be asked for.
    EXPECT_GE(changed, inside);
    EXPECT_EQ(paintable->LastCommandTexelCount(), changed);
    // The starting texture itself is never painted.
    EXPECT_EQ(Texel(*start, c.width / 2, c.height / 2), kStart);
}

// The lifted sphere of radius 0.15 at height 0.12 cuts the plane in a circle of radius 0.09, the
// root of 0.0225 - 0.0144. At the corner only a quarter of the circle lands on the texture. The
// stretched plane measures 2 by 0.5, so the round stamp becomes an ellipse in texture space.
const SphereCase kSphereCases[] = {
    {"Centre", 64, 64, {}, {}, {1, 1, 1}, {0, 0, 0}, 0.2f},
    {"LiftedOffTheSurface", 256, 128, {}, {}, {1, 1, 1}, {0.3f, 0.12f, -0.2f}, 0.15f},
    {"OverTheCornerOfTheTexture", 128, 128, {}, {}, {1, 1, 1}, {0.5f, 0.0f, 0.5f}, 0.3f},
    {"TurnedMovedAndStretched", 100, 100, {1, 0, 2}, {20, 30, 0}, {2, 1, 0.5f}, {0.1f, 0.0f, 0.2f}, 0.25f},
    {"LargeTexture", 1024, 1024, {}, {}, {1, 1, 1}, {-0.2f, 0.0f, 0.1f}, 0.08f},
};

// The case names become part of the test names, so they must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Stamps, PaintSphere, ::testing::ValuesIn(kSphereCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(PaintScene, ASphereThatMissesTheMeshAddsNoCommandAndChangesNothing) {
    auto start = test::SolidTexture(32, 32, kStart);
    PaintableTexture* paintable = Paintable("Plane", *plane, start.get());
    engine.Step();
    int added = 0;
    paintable->onCommandAdded.AddListener([&] { ++added; });
    SphereBrush* brush = Brush(0.1f, kOrangeColor);
    // The version is noted so that a needless write can be detected even if it leaves the same
    // pixels.
    const std::uint64_t version = paintable->PaintedTexture()->Version();

    // Beside the square, and above it by more than the radius.
    EXPECT_EQ(brush->Paint({0.7f, 0.0f, 0.0f}), 0);
    // The height exceeds the radius by only 0.01, so the distance test has little room for error.
    EXPECT_EQ(brush->Paint({0.0f, 0.11f, 0.0f}), 0);
    EXPECT_EQ(added, 0);
    EXPECT_EQ(paintable->UndoCount(), 0);
    EXPECT_EQ(paintable->PaintedTexture()->Version(), version);
    EXPECT_EQ(paintable->PaintedTexture()->PixelData(), start->PixelData());
}

// A mask whose alpha grows by 4 per column (0 in column 0), red in every texel.
std::unique_ptr<Texture2D> ColumnMask(int size) {
    auto mask = std::make_unique<Texture2D>(size, size);
    for (int y = 0; y < size; ++y) {
        // The limit of 255 matters from column 64 on, where 256 would wrap to 0 in a byte. A mask
        // of size 64 ends at 252.
        for (int x = 0; x < size; ++x)
            mask->SetPixel(x, y, Color32{200, 0, 0, static_cast<std::uint8_t>(std::min(255, 4 * x))});
    }
    mask->Apply();
    return mask;
}

class PaintMask : public PaintScene, public ::testing::WithParamInterface<float> {};

TEST_P(PaintMask, WeightsEachTexelByTheMaskAlphaTimesTheOpacityAndLeavesAlphaZeroAlone) {
    const float opacity = GetParam();
    auto mask = ColumnMask(64);
    // As a face region does: the mask is also the texture painting starts from.
    PaintableTexture* paintable = Paintable("Plane", *plane, mask.get());
    engine.Step();
    // The corners are about 0.71 from the centre, so a radius of 1 covers the whole square and the
    // mask alone decides the weights.
    SphereBrush* brush = Brush(1.0f, Color{0.0f, 0.0f, 1.0f});
    brush->SetBlendTexture(mask.get());
    brush->SetBlendOpacity(opacity);
    ASSERT_EQ(brush->Paint(Vector3::Zero), 1);

    // The opacity is rounded to a byte before use: 0.5 becomes 128 and 0.1 becomes 26.
    const int opacity255 = static_cast<int>(std::lround(opacity * 255.0f));
    const Texture2D& painted = *paintable->PaintedTexture();
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const Color32 before = Texel(*mask, x, y);
            // Integer product with rounding. In column 10 the alpha is 40, and with opacity 128
            // this gives (5120 + 127) / 255 = 20.
            const int weight = (before.a * opacity255 + 127) / 255;
            // Weight 0 needs its own case because Blend sets alpha to 255, while an unpainted
            // texel keeps its alpha. At opacity 0.1 column 1 has 4 * 26 = 104, which gives weight
            // 0, and column 2 is the first to change.
            const Color32 expected = weight == 0 ? before : Blend(before, Color32{0, 0, 255, 255}, weight);
            ASSERT_EQ(Texel(painted, x, y), expected) << "texel " << x << ", " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Opacities, PaintMask, ::testing::Values(1.0f, 0.5f, 0.1f));

TEST_F(PaintScene, AMaskOfAnotherSizeIsSampledAtEachTexelCentre) {
    // Left half transparent, right half opaque, at a quarter of the painted size.
    auto mask = std::make_unique<Texture2D>(16, 16);
    // Point filtering keeps the step between the halves sharp, where a bilinear lookup would mix
    // the two alphas near the middle.
    mask->SetFilter(FilterMode::Point);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            mask->SetPixel(x, y, Color32{0, 0, 0, static_cast<std::uint8_t>(x < 8 ? 0 : 255)});
    }
    auto start = test::SolidTexture(64, 64, kStart);
    PaintableTexture* paintable = Paintable("Plane", *plane, start.get());
    engine.Step();
    SphereBrush* brush = Brush(1.0f, kOrangeColor);
    brush->SetBlendTexture(mask.get());
    brush->Paint(Vector3::Zero);
    const Texture2D& painted = *paintable->PaintedTexture();
    // Four painted texels share a mask column. Texel 31 has its centre at 31.5 / 4 = 7.875, in the
    // last clear column, and texel 32 at 8.125, in the first opaque one.
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(Texel(painted, x, y), x < 32 ? kStart : kOrange) << x << ", " << y;
    }
}

TEST_F(PaintScene, UndoRemovesTheNewestCommandExactlyAndStopsWhenNoneIsLeft) {
    auto mask = ColumnMask(48);
    PaintableTexture* paintable = Paintable("Plane", *plane, mask.get());
    engine.Step();
    SphereBrush* brush = Brush(0.3f, Color::Red);
    brush->SetBlendTexture(mask.get());
    // A partial opacity makes each stamp blend with what lies below it, and blending rounds, so
    // the earlier texels cannot be computed back from the result.
    brush->SetBlendOpacity(0.6f);
    Texture2D& painted = *paintable->PaintedTexture();

    // Entry 0 is the untouched texture, and entry i is the state just before stamp i.
    std::vector<std::vector<Color32>> snapshots{painted.PixelData()};
    const Color colours[] = {Color::Red, Color::Green, Color::Blue};
    const Vector3 centres[] = {{-0.1f, 0.0f, 0.0f}, {0.1f, 0.0f, 0.1f}, {0.0f, 0.0f, -0.05f}};
    for (int i = 0; i < 3; ++i) {
        brush->SetBlendColor(colours[i]);
        ASSERT_EQ(brush->Paint(centres[i]), 1);
        snapshots.push_back(painted.PixelData());
        // A stamp that changed nothing would make the undo comparison below meaningless.
        ASSERT_NE(snapshots.back(), snapshots[snapshots.size() - 2]);
    }
    EXPECT_EQ(paintable->UndoCount(), 3);
    // Newest first: undoing stamp i must lead back to entry i, byte for byte.
    for (int i = 2; i >= 0; --i) {
        const std::uint64_t version = painted.Version();
        EXPECT_TRUE(paintable->Undo());
        // Undo changes the pixels too, so the version must rise for anyone who watches it.
        EXPECT_GT(painted.Version(), version);
        EXPECT_EQ(painted.PixelData(), snapshots[static_cast<std::size_t>(i)]) << "after undoing stamp " << i;
    }
    EXPECT_EQ(paintable->UndoCount(), 0);
    EXPECT_FALSE(paintable->Undo());
    EXPECT_EQ(painted.PixelData(), mask->PixelData());
}

TEST_F(PaintScene, ClearGoesBackToTheStartAndForgetsTheHistory) {
    auto start = test::SolidTexture(32, 32, kStart);
    PaintableTexture* paintable = Paintable("Plane", *plane, start.get());
    engine.Step();
    SphereBrush* brush = Brush(0.2f, kOrangeColor);
    brush->Paint(Vector3::Zero);
    brush->Paint({0.2f, 0.0f, 0.2f});
    // Makes sure there is paint to remove before Clear is tested.
    ASSERT_NE(paintable->PaintedTexture()->PixelData(), start->PixelData());

    paintable->Clear();
    EXPECT_EQ(paintable->PaintedTexture()->PixelData(), start->PixelData());
    EXPECT_EQ(paintable->UndoCount(), 0);
    EXPECT_FALSE(paintable->Undo());
    // Painting goes on from the cleared state.
    brush->Paint(Vector3::Zero);
    // The centre of texel 16 is half a texel from the middle, 0.5 / 32, well inside the radius of
    // 0.2.
    EXPECT_EQ(Texel(*paintable->PaintedTexture(), 16, 16), kOrange);
}

TEST_F(PaintScene, APaintableTextureThatIsOffOrOnAnInactiveObjectIsNotPainted) {
    auto start = test::SolidTexture(32, 32, kStart);
    PaintableTexture* paintable = Paintable("Plane", *plane, start.get());
    engine.Step();
    int added = 0;
    paintable->onCommandAdded.AddListener([&] { ++added; });
    SphereBrush* brush = Brush(0.2f, kOrangeColor);

    paintable->SetEnabled(false);
    EXPECT_EQ(brush->Paint(Vector3::Zero), 0);
    paintable->SetEnabled(true);
    // The component was switched on again above, so the inactive object is now the only thing that
    // prevents painting.
    paintable->gameObject().SetActive(false);
    EXPECT_EQ(brush->Paint(Vector3::Zero), 0);
    EXPECT_EQ(paintable->PaintedTexture()->PixelData(), start->PixelData());
    EXPECT_EQ(added, 0);

    paintable->gameObject().SetActive(true);
    EXPECT_EQ(brush->Paint(Vector3::Zero), 1);
    EXPECT_EQ(Texel(*paintable->PaintedTexture(), 16, 16), kOrange);
    EXPECT_EQ(added, 1);
}

TEST_F(PaintScene, RegistrationFollowsTheOrderOfAwakeningUntilDestroyed) {
    PaintableTexture* first = Paintable("First", *plane, nullptr);
    PaintableTexture* second = Paintable("Second", *plane, nullptr);
    GameObject* sleeper = GameObject::Create("Sleeper");
    // The object is made inactive before it gets its components, so they do not awaken when added.
    sleeper->SetActive(false);
    sleeper->AddComponent<MeshFilter>()->SetSharedMesh(plane.get());
    sleeper->AddComponent<MeshRenderer>();
    auto* late = sleeper->AddComponent<PaintableTexture>();
    PaintableTexture* third = Paintable("Third", *plane, nullptr);
    using List = std::vector<PaintableTexture*>;
    EXPECT_EQ(PaintableTexture::FirstRegistered(), first);
    // The sleeper's component was created before the third but is missing, since awakening and not
    // creation decides.
    EXPECT_EQ(PaintableTexture::AllRegistered(), (List{first, second, third}));

    sleeper->SetActive(true);
    // Once awake it goes to the end of the list, not to the place of its creation.
    EXPECT_EQ(PaintableTexture::AllRegistered(), (List{first, second, third, late}));
    // Switching one off keeps its place.
    first->SetEnabled(false);
    EXPECT_EQ(PaintableTexture::FirstRegistered(), first);

    engine.Destroy(&first->gameObject());
    // Destroy takes effect on the lookup at once, before the next step runs.
    EXPECT_EQ(PaintableTexture::FirstRegistered(), second);
    engine.Step();
    EXPECT_EQ(PaintableTexture::AllRegistered(), (List{second, third, late}));

    // A new engine starts with none.
    Engine other{test::QuietOptions()};
    // The fixture's engine still exists and has three entries, yet the static lookups answer for
    // the newly made one.
    EXPECT_EQ(PaintableTexture::FirstRegistered(), nullptr);
    EXPECT_TRUE(PaintableTexture::AllRegistered().empty());
}

TEST_F(PaintScene, EveryStampAddsOneCommandToEachTextureItReaches) {
    PaintableTexture* near = Paintable("Near", *plane, nullptr);
    PaintableTexture* far = Paintable("Far", *plane, nullptr, {3.0f, 0.0f, 0.0f});
    PaintableTexture* overlapping = Paintable("Overlapping", *plane, nullptr, {0.5f, 0.0f, 0.0f});
    engine.Step();
    std::vector<std::string> heard;
    // The squares cover x -0.5..0.5 for near, 2.5..3.5 for far and 0..1 for overlapping.
    for (PaintableTexture* paintable : {near, far, overlapping}) {
        // The pointer is captured by value because the loop variable is gone by the time a
        // listener runs.
        paintable->onCommandAdded.AddListener([&heard, paintable] { heard.push_back(paintable->Name()); });
    }
    SphereBrush* brush = Brush(0.1f, Color::Red);

    EXPECT_EQ(brush->Paint({-0.2f, 0.0f, 0.0f}), 1);
    // The sphere covers x 0.15..0.35, where two squares overlap, so one stamp adds a command to
    // both.
    EXPECT_EQ(brush->Paint({0.25f, 0.0f, 0.0f}), 2);
    EXPECT_EQ(brush->Paint({3.0f, 0.0f, 0.0f}), 1);
    EXPECT_EQ(brush->Paint({-0.2f, 0.0f, 0.0f}), 1);
    // Within one stamp the textures are notified in their order of registration, so Near comes
    // before Overlapping.
    EXPECT_EQ(heard, (std::vector<std::string>{"Near", "Near", "Overlapping", "Far", "Near"}));
    EXPECT_EQ(near->UndoCount(), 3);
    EXPECT_EQ(far->UndoCount(), 1);
    EXPECT_EQ(overlapping->UndoCount(), 1);
}

TEST_F(PaintScene, TheUndoHistoryKeepsWithinItsMemoryBudgetDroppingTheOldestFirst) {
    PaintableTexture* paintable = Paintable("Plane", *plane, nullptr);
    paintable->SetSize(256, 256);
    engine.Step();
    SphereBrush* brush = Brush(0.2f, Color::Red);
    // This stamp and the next reach x -0.05 and 0.05 at most, so they do not overlap.
    brush->Paint({-0.25f, 0.0f, 0.0f});
    const auto firstState = paintable->PaintedTexture()->PixelData();
    brush->SetBlendColor(Color::Green);
    brush->Paint({0.25f, 0.0f, 0.0f});
    const auto secondState = paintable->PaintedTexture()->PixelData();
    ASSERT_EQ(paintable->UndoCount(), 2);
    // Three quarters of what the two commands (of about the same size) hold keeps one only.
    const double twoCommands = static_cast<double>(paintable->UndoMemoryBytes());
    // A command holds at least 4 bytes for each texel it changed. The factor 0.9 allows for the
    // first command having slightly fewer texels than the last.
    EXPECT_GT(twoCommands, 2.0 * 4.0 * paintable->LastCommandTexelCount() * 0.9);
    // Room for about one and a half commands. The history is trimmed as soon as the limit is set,
    // not at the next stamp.
    paintable->SetUndoMemoryMb(static_cast<float>(0.75 * twoCommands / (1024.0 * 1024.0)));
    EXPECT_EQ(paintable->UndoCount(), 1);
    brush->SetBlendColor(Color::Blue);
    brush->Paint({0.0f, 0.0f, 0.25f});
    // Blue came in and green had to go, so the count stays at one.
    EXPECT_EQ(paintable->UndoCount(), 1);
    EXPECT_TRUE(paintable->Undo());
    // Undoing blue leaves red and green, since dropping a command from the history does not remove
    // its paint.
    EXPECT_EQ(paintable->PaintedTexture()->PixelData(), secondState);
    EXPECT_FALSE(paintable->Undo());
    EXPECT_NE(paintable->PaintedTexture()->PixelData(), firstState);
}

TEST_F(PaintScene, ThePaintedTextureTakesTheMaterialSlotOfItsOwnMaterialAndReapplyRestoresIt) {
    auto start = test::SolidTexture(16, 8, kStart);
    // Set before the step so that the painted texture can take the wrap mode over along with the
    // size.
    start->SetWrapMode(TextureWrapMode::Clamp);
    PaintableTexture* paintable = Paintable("Plane", *plane, start.get());
    engine.Step();
    Renderer& renderer = *paintable->GetComponent<MeshRenderer>();
    Texture2D* painted = paintable->PaintedTexture();
    ASSERT_NE(painted, nullptr);
    EXPECT_NE(painted, start.get());
    EXPECT_EQ(painted->Width(), 16);
    EXPECT_EQ(painted->Height(), 8);
    EXPECT_EQ(painted->WrapMode(), TextureWrapMode::Clamp);
    // material() gives the renderer its own copy, which is why the shared material can stay
    // without a texture.
    EXPECT_EQ(renderer.material()->mainTexture(), painted);
    EXPECT_EQ(material.mainTexture(), nullptr) << "the shared material is left alone";

    // Stands for other code that puts its own texture into the slot.
    renderer.material()->SetMainTexture(start.get());
    paintable->Reapply();
    EXPECT_EQ(renderer.material()->mainTexture(), painted);
}

TEST_F(PaintScene, ASlotOfAnotherMaterialPaintsThatMaterialsSubMeshOnly) {
    // Two sub-meshes: the left half of the square and the right half.
    Mesh halves;
    // Vertices 2 and 3 lie on the middle line at u 0.5 and are used by both halves.
    halves.vertices = {{-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0, 0, 0.5f}, {0, 0, -0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}};
    halves.uv = {{0, 0}, {0, 1}, {0.5f, 1}, {0.5f, 0}, {1, 1}, {1, 0}};
    halves.SetSubMeshCount(2);
    halves.SetTriangles({0, 1, 2, 0, 2, 3}, 0);
    halves.SetTriangles({3, 2, 4, 3, 4, 5}, 1);
    Material other;
    PaintableTexture* paintable = Paintable("Halves", halves, nullptr);
    // Replaces the single material set by the helper, so that each sub-mesh has one of its own.
    paintable->GetComponent<MeshRenderer>()->SetSharedMaterials({&material, &other});
    paintable->SetMaterialIndex(1);
    paintable->SetSlotName("_DetailTex");
    paintable->SetSize(32, 32);
    engine.Step();
    const auto materials = paintable->GetComponent<MeshRenderer>()->materials();
    EXPECT_EQ(materials[1]->GetTexture("_DetailTex"), paintable->PaintedTexture());
    // Only the named slot of the chosen material is filled, and its main texture stays empty.
    EXPECT_EQ(materials[1]->mainTexture(), nullptr);
    EXPECT_EQ(materials[0]->GetTexture("_DetailTex"), nullptr);

    // The radius of 2 covers the entire square, so any texel left unpainted is due to the choice
    // of sub-mesh.
    Brush(2.0f, Color::Red)->Paint(Vector3::Zero);
    const Texture2D& painted = *paintable->PaintedTexture();
    // Without a starting texture the texture starts transparent white.
    EXPECT_EQ(Texel(painted, 4, 16), (Color32{255, 255, 255, 0}));
    // Column 28 has u of about 0.89, on the right half, while column 4 above has about 0.14.
    EXPECT_EQ(Texel(painted, 28, 16), (Color32{255, 0, 0, 255}));
}

TEST_F(PaintScene, ASkinnedMeshIsPaintedWhereItIsDrawn) {
    GameObject* face = GameObject::Create("Face");
    auto* skinned = face->AddComponent<SkinnedMeshRenderer>();
    skinned->SetSharedMesh(plane.get());
    skinned->SetSharedMaterial(&material);
    auto* paintable = face->AddComponent<PaintableTexture>();
    paintable->SetSize(32, 32);
    engine.Step();
    SphereBrush* brush = Brush(0.1f, Color::Red);

    // The pose lifts the drawn square by 1.
    skinned->SetPose({0.0f, 1.0f, 0.0f}, Quaternion::Identity);
    // A step is run between the new pose and the stamp, so painting sees the mesh as it is now
    // drawn.
    engine.Step();
    // The sphere has a radius of 0.1, so it cannot reach the square that has moved up by 1.
    EXPECT_EQ(brush->Paint(Vector3::Zero), 0);
    EXPECT_EQ(brush->Paint({0.0f, 1.0f, 0.0f}), 1);
    EXPECT_EQ(Texel(*paintable->PaintedTexture(), 16, 16), (Color32{255, 0, 0, 255}));
    // Read after a stamp in this pose, so the tree for it already exists.
    const int builds = paintable->SurfaceBuildCount();
    engine.Step();
    brush->Paint({0.0f, 1.0f, 0.0f});
    EXPECT_EQ(paintable->SurfaceBuildCount(), builds) << "an unchanged bake keeps its tree";
}

TEST_F(PaintScene, TheTrianglesAreIndexedAgainOnlyWhenTheMeshChanges) {
    // A mesh of its own, because the test moves the vertices.
    auto mesh = MeshBuilder::Plane(1.0f, 1.0f, 4);
    PaintableTexture* paintable = Paintable("Plane", *mesh, nullptr);
    paintable->SetSize(32, 32);
    engine.Step();
    SphereBrush* brush = Brush(0.1f, Color::Red);
    brush->Paint(Vector3::Zero);
    brush->Paint({0.1f, 0.0f, 0.0f});
    // Both stamps share the index that was built for the first.
    EXPECT_EQ(paintable->SurfaceBuildCount(), 1);

    // Moved up by 1 and marked changed: the old place paints nothing, the new one does.
    for (Vector3& vertex : mesh->vertices)
        vertex.y += 1.0f;
    // The vertices are public and were written directly, so the mesh has to be told before the
    // index can be seen as out of date.
    mesh->MarkChanged();
    EXPECT_EQ(brush->Paint(Vector3::Zero), 0);
    EXPECT_EQ(brush->Paint({0.0f, 1.0f, 0.0f}), 1);
    // The miss already rebuilt the index, and the hit after it used the same one.
    EXPECT_EQ(paintable->SurfaceBuildCount(), 2);
}

TEST_F(PaintScene, TheMeshFollowsTheObjectsComponentsAsTheyChange) {
    auto lifted = MeshBuilder::Plane(1.0f, 1.0f, 1);
    for (Vector3& vertex : lifted->vertices)
        vertex.y += 1.0f;
    PaintableTexture* paintable = Paintable("Plane", *plane, nullptr);
    paintable->SetSize(32, 32);
    engine.Step();
    GameObject& object = paintable->gameObject();
    SphereBrush* brush = Brush(0.1f, Color::Red);
    EXPECT_EQ(brush->Paint(Vector3::Zero), 1);

    test::LogCapture log(engine);
    engine.DestroyImmediate(object.GetComponent<MeshFilter>());
    EXPECT_EQ(brush->Paint(Vector3::Zero), 0);
    EXPECT_TRUE(log.Contains(LogType::Error, "has no mesh"));
    object.AddComponent<MeshFilter>()->SetSharedMesh(lifted.get());
    EXPECT_EQ(brush->Paint(Vector3::Zero), 0);
    EXPECT_EQ(brush->Paint({0.0f, 1.0f, 0.0f}), 1);
    // A skinned renderer is the one drawn.
    object.AddComponent<SkinnedMeshRenderer>()->SetSharedMesh(plane.get());
    EXPECT_EQ(brush->Paint({0.0f, 1.0f, 0.0f}), 0);
    EXPECT_EQ(brush->Paint(Vector3::Zero), 1);
}

TEST_F(PaintScene, AMeshWithoutTheChosenUvSetIsReportedOnceAndNotPainted) {
    // One triangle with a first uv set only, so asking for set 1 finds no coordinates.
    Mesh bare;
    bare.vertices = {{-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}};
    bare.uv = {{0, 0}, {0, 1}, {1, 1}};
    bare.SetTriangles({0, 1, 2});
    PaintableTexture* paintable = Paintable("Bare", bare, nullptr);
    paintable->SetUvSet(1);
    paintable->SetSize(8, 8);
    engine.Step();
    test::LogCapture log(engine);
    SphereBrush* brush = Brush(0.5f, Color::Red);
    EXPECT_EQ(brush->Paint(Vector3::Zero), 0);
    EXPECT_EQ(brush->Paint(Vector3::Zero), 0);
    // Two stamps failed, but the error is logged once, so that a brush held down does not flood
    // the log.
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_TRUE(log.Contains(LogType::Error, "uv set 1"));

    // The first set is there.
    paintable->SetUvSet(0);
    // Choosing a set that exists is enough to paint again, without another step.
    EXPECT_EQ(brush->Paint(Vector3::Zero), 1);
    paintable->SetUvSet(3);
    // A value out of range is refused and the earlier choice of 0 stays.
    EXPECT_EQ(paintable->UvSet(), 0);
    EXPECT_TRUE(log.Contains(LogType::Error, "uvSet must be 0 or 1"));
}

}  // namespace
}  // namespace blush
