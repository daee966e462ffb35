/*
 * Exercises the ready-made tweens for transforms, UI elements and materials by running them for a
 * counted number of frames and comparing the properties they drive. At 60 frames per second,
 * Frames(30) stands at the middle of a one second tween, where linear easing gives values that are
 * easy to work out. Most tests share the fixture's engine. The seeded shake builds an engine of
 * its own for each run, since the seed is an engine option.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/tween/MaterialTweens.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/tween/TweenTestSupport.h"

namespace blush {
namespace {

class Shortcuts : public ::testing::Test, public test::TweenFixture {
protected:
    // Returns a reference to the transform of a new object; with a parent given, the object is
    // attached before any tween starts.
    Transform& Make(const char* name, Transform* parent = nullptr) {
        Transform& made = GameObject::Create(name)->transform();
        if (parent)
            made.SetParent(parent, false);
        return made;
    }
};

TEST_F(Shortcuts, SingleAxisMovesShareAnObjectAndSnappingRounds) {
    Transform& parent = Make("Parent");
    // The parent sits at x = 10, so the world move to 15 must end at local x = 5. This tells
    // DOMoveX and DOLocalMoveX apart.
    parent.SetPosition({10, 0, 0});
    Transform& box = Make("Box", &parent);
    // Three tweens drive one object at the same time. Each has to write its own axis and leave the
    // others as they are, or the last one to run would undo the other two.
    DOMoveX(box, 15, 1.0f);
    DOLocalMoveY(box, 2, 1.0f);
    DOLocalMoveZ(box, 10, 1.0f, true);
    Frames(20);
    EXPECT_EQ(box.LocalPosition().z, 6.0f);  // out-quad at 1/3: 5.56, snapped
    Frames(40);
    EXPECT_EQ(box.Position(), (Vector3{15, 2, 10}));
    EXPECT_EQ(box.LocalPosition(), (Vector3{5, 2, 10}));
}

TEST_F(Shortcuts, ScaleAndKillByTransform) {
    Transform& pot = Make("Pot");
    Image* image = pot.gameObject().AddComponent<Image>();
    // DOScale covers x, y and z while DOScaleY covers y as well, so both write y in each frame and
    // the order of writing decides the result.
    DOScale(pot, 2.0f, 1.0f);
    DOScaleY(pot, 5.0f, 1.0f);
    DOFade(*image, 0.0f, 1.0f);
    Frames(60);
    EXPECT_EQ(pot.LocalScale(), (Vector3{2, 5, 2}));  // the later tween wins on y

    DOScale(pot, 1.0f, 1.0f);
    DOMove(pot, {1, 1, 1}, 1.0f);
    DOFade(*image, 1.0f, 1.0f);
    // The scale and the move have the transform as their target and count as 2. The fade belongs
    // to the Image, so it goes on although both are on the same object.
    EXPECT_EQ(Manager().Kill(pot), 2);
    EXPECT_TRUE(Manager().IsTweening(*image));
}

TEST_F(Shortcuts, RotationsTakeTheShortestWayOrTurnBeyond360) {
    struct Case {
        const char* name;
        Vector3 from;
        Vector3 to;
        RotateMode mode;
        // The rotation expected after half of the turn, which shows the path taken; the end alone
        // could not tell a full turn from none.
        Vector3 atHalf;
    };
    const Case cases[] = {
        {"shortest across 0", {0, 0, 350}, {0, 0, 10}, RotateMode::Shortest, {0, 0, 0}},
        {"shortest to a full turn does not turn",
         {0, 0, 0},
         {0, 0, 360},
         RotateMode::Shortest,
         {0, 0, 0}},
        {"beyond 360 turns fully", {0, 0, 0}, {0, 0, 360}, RotateMode::Beyond360, {0, 0, 180}},
        {"beyond 360 takes the long way",
         {0, 0, 350},
         {0, 0, 10},
         RotateMode::Beyond360,
         {0, 0, 180}},
    };
    // From 350 to 10, Shortest goes 20 degrees up through 360 and is at 0 halfway, while Beyond360
    // runs the plain numbers down and is at (350 + 10) / 2 = 180.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& spinner = Make("Spinner");
        spinner.SetLocalEulerAngles(c.from);
        DOLocalRotate(spinner, c.to, 1.0f, c.mode).SetEase(Ease::Linear);
        Frames(30);
        EXPECT_EQ(spinner.LocalRotation(), Quaternion::Euler(c.atHalf));
        Frames(30);
        EXPECT_EQ(spinner.LocalRotation(), Quaternion::Euler(c.to));
    }
}

TEST_F(Shortcuts, RotationsSpinIncrementallyTurnAboutAnAxisAndWorkInWorldSpace) {
    Transform& star = Make("Star");
    // One turn takes 36 frames, so 54 frames make 360 + 180 = 540 degrees, which is the same
    // orientation as 180.
    DOLocalRotate(star, {0, 0, 360}, 0.6f, RotateMode::Beyond360)
        .SetLoops(3, LoopType::Incremental)
        .SetEase(Ease::Linear);
    Frames(54);  // 1.5 turns
    EXPECT_EQ(star.LocalRotation(), Quaternion::Euler(0, 0, 180));

    Transform& pivot = Make("Pivot");
    // The axis points along negative z, so 90 degrees about it count as -90 in Euler z.
    DOLocalRotateBy(pivot, {0, 0, -1}, 90.0f, 0.5f);
    Frames(30);
    DOLocalRotateBy(pivot, {0, 0, -1}, 90.0f, 0.5f).SetEase(Ease::Linear);
    Frames(15);
    // -90 from the first turn and half of the second: -90 - 45 = -135. The full second turn
    // reaches -180, the same orientation as 180.
    EXPECT_EQ(pivot.LocalRotation(), Quaternion::Euler(0, 0, -135));  // the turns add up
    Frames(15);
    EXPECT_EQ(pivot.LocalRotation(), Quaternion::Euler(0, 0, 180));

    Transform& parent = Make("Parent");
    parent.SetLocalEulerAngles({0, 45, 0});
    Transform& child = Make("Child", &parent);
    // The target is a world rotation: under a parent turned by 45, reaching 90 leaves the child a
    // local 45.
    DORotate(child, {0, 90, 0}, 0.5f);
    Frames(30);
    EXPECT_EQ(child.Rotation(), Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(child.LocalRotation(), Quaternion::Euler(0, 45, 0));
}

// The local scale of a pot, sampled every frame of a shake, in an engine of the given seed.
std::vector<Vector3> ShakeSamples(std::uint32_t seed) {
    EngineOptions options = test::QuietOptions();
    options.seed = seed;
    Engine engine(options);
    Transform& pot = GameObject::Create("Pot")->transform();
    DOShakeScale(pot, 0.5f, 0.5f, 10, 90.0f, true);
    std::vector<Vector3> samples;
    // The shake lasts 30 frames; one more is sampled. Entry i holds the scale after frame i + 1.
    for (int frame = 0; frame < 31; ++frame) {
        engine.Step();
        samples.push_back(pot.LocalScale());
    }
    return samples;
}

// Returns the greatest distance from scale one over the half-open range from..to, or 0 when the
// range is empty. The range must lie within the samples.
float LargestOffset(const std::vector<Vector3>& samples, std::size_t from, std::size_t to) {
    float largest = 0.0f;
    for (std::size_t i = from; i < to; ++i)
        largest = std::max(largest, (samples[i] - Vector3::One).Magnitude());
    return largest;
}

TEST(TweenShake, IsTheSameForASeedAndFadesBackToTheStart) {
    const std::vector<Vector3> first = ShakeSamples(7);
    // Two engines with the same seed must agree in every sample exactly, and another seed must
    // differ somewhere.
    EXPECT_EQ(first, ShakeSamples(7));
    EXPECT_NE(first, ShakeSamples(8));
    EXPECT_EQ(first[29], Vector3::One);  // done at 0.5 s, back where it began
    // The strength of 0.5 bounds the length of the whole offset vector, not each axis; the small
    // extra allows for rounding.
    EXPECT_LE(LargestOffset(first, 0, 30), 0.5f + 1e-5f);
    // A lower bound early in the shake is needed too, since a shake that did nothing would pass
    // the other limits.
    EXPECT_GT(LargestOffset(first, 0, 8), 0.3f);
    EXPECT_LT(LargestOffset(first, 23, 30), 0.5f * 0.35f);  // faded out
}

TEST_F(Shortcuts, AShakeWithoutRandomnessSwingsBackAndForthOnOneLine) {
    Transform& pot = Make("Pot");
    DOShakeScale(pot, 0.5f, 0.5f, 4, 0.0f, false);  // offsets at 0.1, 0.2, 0.3 and 0.4 s
    std::vector<Vector3> offsets;
    for (int i = 0; i < 4; ++i) {
        // Six frames are 0.1 s, so each sample lands exactly on one of the swing points.
        Frames(6);
        offsets.push_back(pot.LocalScale() - Vector3::One);
    }
    for (int i = 0; i < 4; ++i) {
        // Fading is off, so each swing keeps the full strength; with no randomness the direction
        // merely flips from one to the next.
        EXPECT_NEAR(offsets[i].Magnitude(), 0.5f, 1e-4f);
        if (i > 0) {
            EXPECT_EQ(offsets[i], -offsets[i - 1]);
        }
    }
}

TEST_F(Shortcuts, PunchesSwingAroundTheStartAndReturnToIt) {
    struct Case {
        float elasticity;
        float lowest;  // bounds on the scale over the punch
        float highest;
    };
    // The punch of 0.9 may lift the scale to 1 + 0.9 = 1.9. Elasticity 0.5 allows a swing back of
    // half the punch, 1 - 0.5 * 0.9 = 0.55, and elasticity 0 must not go below 1.
    for (const Case& c : {Case{0.5f, 0.55f, 1.9f}, Case{0.0f, 1.0f, 1.9f}}) {
        SCOPED_TRACE(testing::Message() << "elasticity " << c.elasticity);
        Transform& target = Make("Target");
        DOPunchScale(target, {0.9f, 0.9f, 0.9f}, 0.2f, 2, c.elasticity);
        float lowest = 1.0f, highest = 1.0f;
        // Twelve frames cover the whole 0.2 s, so the extremes are taken over the complete punch.
        for (int frame = 0; frame < 12; ++frame) {
            Frames(1);
            lowest = std::min(lowest, target.LocalScale().x);
            highest = std::max(highest, target.LocalScale().x);
        }
        EXPECT_GE(lowest, c.lowest - 1e-5f);
        EXPECT_LE(highest, c.highest);
        EXPECT_GT(highest, 1.5f);
        if (c.elasticity > 0.0f) {
            EXPECT_LT(lowest, 0.9f);  // it swings back past the start
        }
        // The end is compared exactly, so repeated punches cannot make an object drift from its
        // scale.
        EXPECT_EQ(target.LocalScale(), Vector3::One);
    }

    Transform& text = Make("Text");
    text.SetLocalEulerAngles({0, 30, 0});
    DOPunchRotation(text, {10, 10, 10}, 0.5f, 10, 1.0f);
    // Frame 7 lies inside the punch, and 7 + 23 = 30 frames complete its 0.5 s.
    Frames(7);
    EXPECT_NE(text.LocalRotation(), Quaternion::Euler(0, 30, 0));
    Frames(23);
    EXPECT_EQ(text.LocalRotation(), Quaternion::Euler(0, 30, 0));
}

TEST_F(Shortcuts, JumpsHopAndLandOnTheLine) {
    Transform& dot = Make("Dot");
    DOJump(dot, {10, 0, 0}, 2.0f, 1, 1.0f).SetEase(Ease::Linear);
    Transform& twice = Make("Twice");
    // With two hops in 1 s, each takes 0.5 s. At 0.25 s this one is at the top of its first hop,
    // and at 0.5 s it touches the line between hops while the single hop above is at its peak.
    DOJump(twice, {10, 0, 0}, 2.0f, 2, 1.0f).SetEase(Ease::Linear);
    Frames(15);
    EXPECT_EQ(twice.Position(), (Vector3{2.5f, 2, 0}));
    Frames(15);
    EXPECT_EQ(dot.Position(), (Vector3{5, 2, 0}));
    EXPECT_EQ(twice.Position(), (Vector3{5, 0, 0}));
    Frames(30);
    EXPECT_EQ(dot.Position(), (Vector3{10, 0, 0}));

    Transform& parent = Make("Parent");
    parent.SetPosition({0, 5, 0});
    Transform& local = Make("Local", &parent);
    DOLocalJump(local, {4, 0, 0}, 1.0f, 1, 1.0f).SetEase(Ease::Linear);
    RectTransform& hand = RectTransform::Create("Hand");
    DOJumpAnchorPos(hand, {100, 0}, -100.0f, 1, 1.0f).SetEase(Ease::Linear);
    Frames(30);
    // Halfway, the local position is (2, 1, 0), and the parent adds 5 to y.
    EXPECT_EQ(local.Position(), (Vector3{2, 6, 0}));
    EXPECT_EQ(hand.AnchoredPosition(), (Vector2{50, -100}));  // a downward hop
    Frames(30);
    EXPECT_EQ(hand.AnchoredPosition(), (Vector2{100, 0}));
}

TEST_F(Shortcuts, UiAndMaterialProperties) {
    RectTransform& row = RectTransform::Create("Row");
    row.SetAnchoredPosition({0, 10});
    DOAnchorPos(row, {100, 50}, 1.0f).SetEase(Ease::Linear);
    RectTransform& arrow = RectTransform::Create("Arrow");
    arrow.SetAnchoredPosition({7, 0});
    // The tween takes y alone, so x has to stay at 7.
    DOAnchorPosY(arrow, 30, 1.0f).SetRelative().SetEase(Ease::Linear);

    Image& image = *GameObject::Create("Image")->AddComponent<Image>();
    image.color = Color::Red;
    DOFade(image, 0.0f, 1.0f).SetEase(Ease::Linear);
    Image& bar = *GameObject::Create("Bar")->AddComponent<Image>();
    bar.SetFillAmount(0.0f);
    DOFillAmount(bar, 0.25f, 1.0f).SetEase(Ease::Linear);
    Image& square = *GameObject::Create("Square")->AddComponent<Image>();
    DOColor(square, Color::Blue, 1.0f).SetEase(Ease::Linear);

    Material material;
    DOColor(material, Color{0, 0, 1, 0}, 1.0f).SetEase(Ease::Linear);
    // The float is read back as half of 3, so the property starts from 0 though it was not set
    // before.
    DOFloat(material, 3.0f, "_Progression", 1.0f).SetEase(Ease::Linear);
    Material glow;
    glow.SetColor("_Rim", Color::Green);
    DOFade(glow, 0.5f, "_Rim", 1.0f).SetEase(Ease::Linear);

    Frames(30);
    EXPECT_EQ(row.AnchoredPosition(), (Vector2{50, 30}));
    EXPECT_EQ(arrow.AnchoredPosition(), (Vector2{7, 15}));
    EXPECT_EQ(image.color, (Color{1, 0, 0, 0.5f}));
    // Recolouring during the fade checks that the setter reads the current colour and replaces its
    // alpha; writing back a remembered red would fail below.
    image.color = Color{0, 1, 0, image.color.a};  // a fade drives alpha only
    EXPECT_NEAR(bar.FillAmount(), 0.125f, 1e-5f);
    // Halfway from white to blue, red and green have dropped to 0.5 while blue and alpha stay at
    // 1.
    EXPECT_EQ(square.color, (Color{0.5f, 0.5f, 1, 1}));
    EXPECT_EQ(material.color(), (Color{0.5f, 0.5f, 1, 0.5f}));
    EXPECT_NEAR(material.GetFloat("_Progression"), 1.5f, 1e-5f);
    Frames(30);
    EXPECT_EQ(image.color, (Color{0, 1, 0, 0}));
    // The named colour fades from alpha 1 to 0.5 and keeps its green.
    EXPECT_EQ(glow.GetColor("_Rim"), (Color{0, 1, 0, 0.5f}));
    EXPECT_EQ(Manager().ActiveCount(), 0u);
}

}  // namespace
}  // namespace blush
