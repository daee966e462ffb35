#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/paint/SphereBrush.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "game/flow/EventManager.h"
#include "game/makeup/painting/CharPositionManager.h"
#include "game/makeup/pots/ColorContainer.h"
#include "game/makeup/scoring/ConfirmColor.h"
#include "game/makeup/pots/DetectColorManager.h"
#include "game/makeup/painting/PainterController.h"
#include "game/makeup/scoring/PrintChange.h"
#include "game/makeup/pots/Splash.h"
#include "tests/game/content/ShippedLevel.h"

namespace blush {
namespace {

using test::ShippedLevel;

// A colour the player can put on the face: one pot's, or the halfway mix of two pots of
// different families (painting one over the other's blobs).
struct Paint {
    std::string name;
    Color color;
};

// Lists each pot followed by its mixes with later pots. Three pots A, B and C of different
// families give A, A+B, A+C, B, B+C and C. The engine must already hold a loaded level, as the
// pots are searched for in it.
std::vector<Paint> PaintsOf(Engine& engine) {
    std::vector<std::pair<std::string, const Splash*>> pots;
    for (ColorContainer* pot : engine.FindObjectsOfType<ColorContainer>()) {
        pots.emplace_back(pot->GetGameObject()->Name(), pot->HiddenSplash()->GetComponent<Splash>());
    }
    std::vector<Paint> paints;
    for (std::size_t i = 0; i < pots.size(); ++i) {
        paints.push_back({pots[i].first, pots[i].second->Color});
        // Starting after i yields each pair once and never a pot with itself; the halfway mix is
        // the same in either order.
        for (std::size_t j = i + 1; j < pots.size(); ++j) {
            if (pots[i].second->MatchColor == pots[j].second->MatchColor) continue;
            paints.push_back({pots[i].first + "+" + pots[j].first,
                              Color::Lerp(pots[i].second->Color, pots[j].second->Color, 0.5f)});
        }
    }
    return paints;
}

// PaintsOf marks a pair with a plus sign in its name, so this holds as long as no pot object has
// one in its own name.
bool IsMix(const Paint& paint) { return paint.name.find('+') != std::string::npos; }

// The game's accuracy for a region covered in `paint`.
float AccuracyOf(const Paint& paint, const Color& target) { return ConfirmColor::Accuracy(paint.color.ToColor32(), target); }

// The paint a skilled player picks for `target`: the most accurate pot, or pair if no pot will do.
Paint Best(const std::vector<Paint>& paints, const Color& target, bool mixes) {
    Paint best{"none", Color::Black};
    // Below any score from 0 up, so even a paint that scores 0 replaces the "none" entry.
    float bestAccuracy = -1.0f;
    for (const Paint& paint : paints) {
        if (IsMix(paint) && !mixes) continue;
        const float accuracy = AccuracyOf(paint, target);
        // On a tie the earlier paint stays, which keeps the choice the same for a given order of
        // pots.
        if (accuracy > bestAccuracy) {
            best = paint;
            bestAccuracy = accuracy;
        }
    }
    return best;
}

// Loads the scene named by the parameter anew for each test, so paint left on a face by one test
// doesn't reach another.
class ColorTargets : public ::testing::TestWithParam<std::string> {
protected:
    ColorTargets() : level(GetParam()) {}

    std::vector<PaintableObject>& Regions() { return CharPositionManager::Instance()->PaintableObjects(); }

    ShippedLevel level;
};

// GoogleTest appends this to the test name and accepts only letters, digits and underscores, so
// the scene names have to keep to those.
std::string SceneName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

TEST_P(ColorTargets, NoPotEqualsATargetAndTheNearestPotOrPairScoresEighty) {
    const std::vector<Paint> paints = PaintsOf(level.engine());
    for (const PaintableObject& region : Regions()) {
        SCOPED_TRACE(std::string(EnumText(region.Type)));
        for (const Paint& paint : paints) {
            if (IsMix(paint)) continue;
            const Color32 pot = paint.color.ToColor32(), target = region.Color.ToColor32();
            // Compared as 8-bit channels, without alpha: two colours that differ by less than a
            // step can still count as equal.
            EXPECT_FALSE(pot.r == target.r && pot.g == target.g && pot.b == target.b) << paint.name;
        }
        const Paint best = Best(paints, region.Color, true);
        EXPECT_GE(AccuracyOf(best, region.Color), 80.0f) << best.name;
    }
}

// The texels of a region whose first `share` of measured (opaque) texels, in texture order (from
// the bottom row up, as one side of the region), are those of `painted` and the rest those of
// `unpainted`.
std::vector<Color32> PartlyPainted(const std::vector<Color32>& unpainted, const std::vector<Color32>& painted,
                                   double share) {
    const auto measured = static_cast<std::size_t>(
        std::count_if(unpainted.begin(), unpainted.end(), [](const Color32& texel) { return texel.a != 0; }));
    const auto wanted = static_cast<std::size_t>(static_cast<double>(measured) * share);
    std::vector<Color32> texels = unpainted;
    std::size_t taken = 0;
    for (std::size_t i = 0; i < texels.size() && taken < wanted; ++i) {
        if (unpainted[i].a == 0) continue;
        texels[i] = painted[i];
        ++taken;
    }
    return texels;
}

// Painting decides the outcome: untouched, a region fails its scan; half covered in the best
// paint, it scores well below a fully covered one, which passes with 80 or more.
TEST_P(ColorTargets, OnlyARegionPaintedAllOverInTheBestPaintPassesItsScan) {
    const std::vector<Paint> paints = PaintsOf(level.engine());
    level.SitDown();
    EventManager& hub = *EventManager::Instance();
    for (std::size_t index = 0; index < Regions().size(); ++index) {
        const PaintableObject& region = Regions()[index];
        SCOPED_TRACE(std::string(EnumText(region.Type)));
        if (index > 0) {
            hub.InvokeChangeCharPosition(static_cast<CharPosition>(index));
            level.Frames(1);
        }
        PrintChange& measure = *PrintChange::Instance();
        measure.ChangeCheck();
        const std::vector<Color32> unpainted = measure.TexColors();
        const float untouched = ConfirmColor::Accuracy(measure.Color(), region.Color);
        EXPECT_LT(untouched, ConfirmColor::kPassingAccuracy);

        // The brush takes the colour last put on the face.
        const Paint best = Best(paints, region.Color, true);
        DetectColorManager::Instance()->SetDetectedColor(best.color);
        level.Frames(1);
        SphereBrush& brush = *PainterController::Instance()->PaintSpheres().front();

        // Stamps half a radius apart over the whole region, as a sweeping finger leaves them.
        const Mesh& mesh = *region.Renderer->GetComponent<MeshFilter>()->sharedMesh();
        std::vector<Vector3> stamps;
        for (const std::uint32_t vertex : mesh.GetTriangles(region.MatIndex)) {
            const Vector3 point = region.Renderer->transform().TransformPoint(mesh.vertices[vertex]);
            const bool near = std::any_of(stamps.begin(), stamps.end(), [&](const Vector3& stamp) {
                return (stamp - point).Magnitude() < brush.Radius() * 0.5f;
            });
            if (!near) stamps.push_back(point);
        }
        for (const Vector3& stamp : stamps) brush.Paint(stamp);

        measure.ChangeCheck();
        const float full = ConfirmColor::Accuracy(measure.Color(), region.Color);
        EXPECT_GE(full, 80.0f) << best.name << " " << stamps.size();
        const std::vector<Color32> half = PartlyPainted(unpainted, measure.TexColors(), 0.5);
        const float halfway = ConfirmColor::Accuracy(PrintChange::AverageColor(half), region.Color);
        EXPECT_LE(halfway, full - 25.0f) << best.name;
    }
}

TEST(ColorTargetCycle, EveryCycleOfGameScenesHasARegionThatNeedsAMix) {
    int needsMix = 0;
    for (const std::string& scene : test::kGameScenes) {
        // The level is local to the loop body, so one scene is torn down before the next loads and
        // the singletons belong to the current one.
        ShippedLevel level(scene);
        const std::vector<Paint> paints = PaintsOf(level.engine());
        for (const PaintableObject& region : CharPositionManager::Instance()->PaintableObjects()) {
            const float single = AccuracyOf(Best(paints, region.Color, false), region.Color);
            const float mixed = AccuracyOf(Best(paints, region.Color, true), region.Color);
            // Counts a region whose best single pot scores, say, 70 while its best pair scores 85.
            // A region that even a pair cannot bring to 80 isn't counted.
            needsMix += single < 80.0f && mixed >= 80.0f ? 1 : 0;
        }
    }
    // The sum runs over all the scenes, so a single scene may well have no such region.
    EXPECT_GE(needsMix, 1);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ColorTargets, ::testing::ValuesIn(test::LevelScenes()), SceneName);

}  // namespace
}  // namespace blush
