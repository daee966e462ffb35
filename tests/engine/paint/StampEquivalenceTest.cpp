// The engine's stamp against the reference stamp (SphereStampReference: every triangle set up
// in double precision, blended as it is fed), on the customer's face regions as the game ships
// them and on a plane: the same stamps, one after another, must change the same texels to the
// same bytes, except texels whose surface point lies at the sphere's edge (within a texel of
// it), at most 0.5% of the texels a stamp covers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/paint/SphereBrush.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/paint/SphereStampReference.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

// One painted region and its reference copy: the same texels, painted by the reference stamp
// from the same world triangles.
struct Region {
    std::string name;
    PaintableTexture* paintable = nullptr;
    std::unique_ptr<Texture2D> reference;
    std::vector<std::array<Vector3, 3>> world;
    std::vector<std::array<Vector2, 3>> uv;
    std::vector<std::uint64_t> touched;
    long covered = 0;
    long differing = 0;
};

struct Stamp {
    Vector3 centre;
    float radius;
    PaintBlendMode mode;
};

class StampEquivalence : public ::testing::Test {
protected:
    GameObject* Child(GameObject* parent, const std::string& name, const Vector3& position,
                      const Vector3& euler = Vector3::Zero, const Vector3& scale = Vector3::One) {
        GameObject* object = GameObject::Create(name);
        if (parent)
            object->transform().SetParent(&parent->transform(), false);
        object->transform().SetLocalPosition(position);
        object->transform().SetLocalEulerAngles(euler);
        object->transform().SetLocalScale(scale);
        return object;
    }

    // A region showing `mesh`, painted from `start` (null: blank) at `size` (0: the start's).
    void AddRegion(GameObject* object, Mesh* mesh, Texture* start, int size = 0) {
        object->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        object->AddComponent<MeshRenderer>();
        auto* paintable = object->AddComponent<PaintableTexture>();
        paintable->SetStartingTexture(start);
        paintable->SetSize(size, size);
        regions.push_back({object->Name(), paintable, nullptr, {}, {}, {}, 0, 0});
    }

    // After the first frame: the reference copies and the world triangles.
    void Prepare() {
        engine.Step();
        for (Region& region : regions) {
            const Texture2D& painted = *region.paintable->PaintedTexture();
            region.reference = std::make_unique<Texture2D>(painted.Width(), painted.Height());
            region.reference->SetPixels32(painted.PixelData());
            const GameObject& object = region.paintable->gameObject();
            const Mesh& mesh = *object.GetComponent<MeshFilter>()->sharedMesh();
            const Matrix4x4& toWorld = object.transform().LocalToWorldMatrix();
            const std::vector<std::uint32_t>& indices = mesh.GetTriangles(0);
            for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
                std::array<Vector3, 3> corners;
                std::array<Vector2, 3> uv;
                for (std::size_t k = 0; k < 3; ++k) {
                    corners[k] = toWorld.MultiplyPoint3x4(mesh.vertices[indices[i + k]]);
                    uv[k] = mesh.uv[indices[i + k]];
                }
                region.world.push_back(corners);
                region.uv.push_back(uv);
            }
        }
    }

    // Whether texel (x, y) of the region has, on some triangle that paints it (its uv within
    // the seam margin), a surface point within a texel's world size of the sphere's surface.
    static bool AtTheSpheresEdge(const Region& region, int x, int y, const Stamp& stamp) {
        const double width = region.reference->Width(), height = region.reference->Height();
        for (std::size_t t = 0; t < region.world.size(); ++t) {
            const auto& uv = region.uv[t];
            const auto& world = region.world[t];
            double tx[3], ty[3];
            for (int k = 0; k < 3; ++k) {
                tx[k] = uv[static_cast<std::size_t>(k)].x * width - 0.5;
                ty[k] = uv[static_cast<std::size_t>(k)].y * height - 0.5;
            }
            const double det = (tx[1] - tx[0]) * (ty[2] - ty[0]) - (ty[1] - ty[0]) * (tx[2] - tx[0]);
            if (!(std::fabs(det) > 1e-12))
                continue;
            // Barycentric weights of the texel centre, and its distance outside each edge.
            const double s = ((x - tx[0]) * (ty[2] - ty[0]) - (y - ty[0]) * (tx[2] - tx[0])) / det;
            const double u = ((tx[1] - tx[0]) * (y - ty[0]) - (ty[1] - ty[0]) * (x - tx[0])) / det;
            const double weights[3] = {1.0 - s - u, s, u};
            bool within = true;
            double texelWorld = 0.0;
            for (int k = 0; k < 3; ++k) {
                const int a = (k + 1) % 3, b = (k + 2) % 3;
                const double edge = std::hypot(tx[b] - tx[a], ty[b] - ty[a]);
                const double heightOfCorner = std::fabs(det) / edge;
                within = within && weights[k] * heightOfCorner >= -test::SphereStampReference::kSeamMargin - 1e-3;
                const double worldEdge = Vector3::Distance(world[static_cast<std::size_t>(a)], world[static_cast<std::size_t>(b)]);
                texelWorld = std::max(texelWorld, worldEdge / std::max(edge, 1e-9));
            }
            if (!within)
                continue;
            double px = 0.0, py = 0.0, pz = 0.0;
            for (int k = 0; k < 3; ++k) {
                px += weights[k] * world[static_cast<std::size_t>(k)].x;
                py += weights[k] * world[static_cast<std::size_t>(k)].y;
                pz += weights[k] * world[static_cast<std::size_t>(k)].z;
            }
            const double distance =
                std::sqrt((px - stamp.centre.x) * (px - stamp.centre.x) + (py - stamp.centre.y) * (py - stamp.centre.y) +
                          (pz - stamp.centre.z) * (pz - stamp.centre.z));
            if (std::fabs(distance - stamp.radius) <= texelWorld)
                return true;
        }
        return false;
    }

    // Stamps with the engine's brush and with the reference, then compares every texel of every
    // region and takes the engine's texels as the next starting point of both.
    void StampBoth(const Stamp& stamp) {
        SphereBrush* brush = Brush();
        brush->SetRadius(stamp.radius);
        brush->SetBlendMode(stamp.mode);
        const int commands = brush->Paint(stamp.centre);
        int referenceCommands = 0;
        for (Region& region : regions) {
            PaintCommand changed;
            test::SphereStampReference reference(*region.reference, stamp.centre, stamp.radius, stamp.mode,
                                                 region.touched, changed);
            bool reached = false;
            for (std::size_t t = 0; t < region.world.size(); ++t)
                reached = reference.Triangle(region.world[t], region.uv[t]) || reached;
            reference.Finish();
            referenceCommands += reached ? 1 : 0;
            region.covered += static_cast<long>(changed.TexelCount());

            const Texture2D& painted = *region.paintable->PaintedTexture();
            const std::vector<Color32>& ours = painted.PixelData();
            const std::vector<Color32>& theirs = region.reference->PixelData();
            ASSERT_EQ(ours.size(), theirs.size());
            for (std::size_t i = 0; i < ours.size(); ++i) {
                if (ours[i] == theirs[i])
                    continue;
                ++region.differing;
                const int x = static_cast<int>(i % static_cast<std::size_t>(painted.Width()));
                const int y = static_cast<int>(i / static_cast<std::size_t>(painted.Width()));
                ASSERT_TRUE(AtTheSpheresEdge(region, x, y, stamp))
                    << region.name << ": texel " << x << ", " << y << " differs away from the edge of the stamp at "
                    << stamp.centre.x << ", " << stamp.centre.y << ", " << stamp.centre.z << " r " << stamp.radius;
            }
            region.reference->SetPixels32(ours);
        }
        EXPECT_EQ(commands, referenceCommands);
    }

    // Checks the totals and reports them.
    void ExpectFewDifferences() {
        long covered = 0, differing = 0;
        for (const Region& region : regions) {
            covered += region.covered;
            differing += region.differing;
            std::cout << "[ stamps   ] " << region.name << ": " << region.covered << " texels covered, "
                      << region.differing << " differ\n";
        }
        EXPECT_GT(covered, 10000);
        EXPECT_LE(static_cast<double>(differing), 0.005 * static_cast<double>(covered));
    }

    SphereBrush* Brush() {
        if (!_brush)
            _brush = GameObject::Create("Painter")->AddComponent<SphereBrush>();
        return _brush;
    }

    // World points of the region's triangles' corners, every `step`-th one.
    std::vector<Vector3> PointsOn(const Region& region, std::size_t step) const {
        std::vector<Vector3> points;
        for (std::size_t t = 0; t < region.world.size(); t += step)
            points.push_back(region.world[t][0]);
        return points;
    }

    Texture2D* Asset(const std::string& name) { return engine.Loaded().Load<Texture2D>(name).Get(); }
    Mesh* MeshAsset(const std::string& name) { return engine.Loaded().Load<Mesh>(name).Get(); }

    Engine engine{test::QuietOptions()};
    std::vector<Region> regions;

private:
    SphereBrush* _brush = nullptr;
};

PaintBlendMode Through(Texture* mask, const Color& color, float opacity = 1.0f) {
    PaintBlendMode mode;
    mode.color = color;
    mode.texture = mask;
    mode.opacity = opacity;
    return mode;
}

TEST_F(StampEquivalence, OnTheFaceRegionsTheStampPaintsWhatTheReferencePaints) {
    // The customer seated for the make-up, its regions as the customer prefab places them.
    GameObject* customer = Child(nullptr, "Customer", Vector3::Zero, {0.0f, 180.0f, 0.0f});
    GameObject* body = Child(customer, "Body", {0.0f, 1.0f, 0.0f});
    GameObject* head = Child(body, "Head", {0.0f, 0.7f, 0.0f});
    GameObject* arm = Child(body, "ArmR", {0.25f, 0.6f, 0.0f});
    AddRegion(Child(head, "Hair", Vector3::Zero), MeshAsset("HairRegion"), Asset("HairMask"));
    AddRegion(Child(head, "Lips", Vector3::Zero), MeshAsset("LipsRegion"), Asset("LipsMask"));
    AddRegion(Child(head, "Cheeks", Vector3::Zero), MeshAsset("CheeksRegion"), Asset("CheeksMask"));
    AddRegion(Child(head, "Eyes", Vector3::Zero), MeshAsset("EyesRegion"), Asset("EyesMask"));
    AddRegion(Child(arm, "Nails", {0.0f, -0.58f, 0.0f}), MeshAsset("NailsRegion"), Asset("NailsMask"));
    Prepare();
    ASSERT_EQ(regions.size(), 5u);
    for (const Region& region : regions)
        ASSERT_FALSE(region.world.empty()) << region.name;

    // Each region with the brush its level uses (radius and mask), in two colours, and the lips
    // also without a mask and at half opacity.
    struct Brush {
        std::size_t region;
        float radius;
        const char* mask;
    };
    const Brush brushes[] = {{1, 0.03f, "LipsMask"}, {3, 0.02f, "EyesMask"}, {2, 0.08f, "CheeksMask"},
                             {0, 0.4f, "HairMask"}, {4, 0.04f, "NailsMask"}};
    for (const Brush& brush : brushes) {
        const std::vector<Vector3> points = PointsOn(regions[brush.region], 37);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Color color = i % 2 == 0 ? Color{0.66f, 0.15f, 0.4f} : Color{0.2f, 0.55f, 0.7f};
            ASSERT_NO_FATAL_FAILURE(StampBoth({points[i], brush.radius, Through(Asset(brush.mask), color)}));
        }
    }
    for (const Vector3& point : PointsOn(regions[1], 53)) {
        ASSERT_NO_FATAL_FAILURE(StampBoth({point, 0.03f, Through(nullptr, Color::Red)}));
        ASSERT_NO_FATAL_FAILURE(StampBoth({point, 0.017f, Through(Asset("LipsMask"), Color::Blue, 0.5f)}));
    }
    ExpectFewDifferences();
}

TEST_F(StampEquivalence, OnAPlaneTheStampPaintsWhatTheReferencePaints) {
    std::unique_ptr<Mesh> plane = MeshBuilder::Plane(1.0f, 1.0f, 4);
    auto mask = std::make_unique<Texture2D>(1024, 1024);
    {
        std::vector<Color32> texels(1024 * 1024);
        for (int y = 0; y < 1024; ++y) {
            for (int x = 0; x < 1024; ++x)
                texels[static_cast<std::size_t>(y * 1024 + x)] = {255, 255, 255, static_cast<std::uint8_t>((x * 7 + y * 3) % 256)};
        }
        mask->SetPixels32(texels);
    }
    AddRegion(Child(nullptr, "Plane", Vector3::Zero), plane.get(), nullptr, 1024);
    AddRegion(Child(nullptr, "Turned", {3.0f, 1.0f, -2.0f}, {30.0f, 45.0f, 10.0f}, {1.5f, 1.0f, 0.6f}), plane.get(),
              nullptr, 1024);
    Prepare();
    const Matrix4x4& turned = regions[1].paintable->transform().LocalToWorldMatrix();
    const float radii[] = {0.08f, 0.013f, 0.3f};
    int index = 0;
    for (const float radius : radii) {
        for (float x = -0.45f; x <= 0.45f; x += 0.15f) {
            const Vector3 local{x, 0.01f * static_cast<float>(index % 3), 0.37f * x + 0.05f};
            const PaintBlendMode mode = index % 3 == 0   ? Through(nullptr, Color::Red)
                                        : index % 3 == 1 ? Through(mask.get(), Color::Green)
                                                         : Through(nullptr, Color::Blue, 0.4f);
            ASSERT_NO_FATAL_FAILURE(StampBoth({local, radius, mode}));
            ASSERT_NO_FATAL_FAILURE(StampBoth({turned.MultiplyPoint3x4(local), radius, mode}));
            ++index;
        }
    }
    ExpectFewDifferences();
}

}  // namespace
}  // namespace blush
