/*
 * Checks the tween helpers for jumps, moves by speed, image alpha and blend shape weights. Each
 * helper returns a tween or sequence that the engine advances frame by frame, so the tests run a
 * set number of frames at 60 per second and compare the object with values worked out by hand.
 * Refused arguments log an error and return an inert tween that can still be chained. The
 * fixture's single transform, or a component added to its object, serves as the usual target.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "framework/tween/TweenExtension.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

class TweenExtensions : public ::testing::Test {
protected:
    TweenExtensions() : engine(test::QuietOptions()), logs(engine) {
        hero = &GameObject::Create("Hero")->transform();
    }

    Engine engine;
    test::LogCapture logs;
    Transform* hero = nullptr;
};

TEST_F(TweenExtensions, TheFancyJumpFollowsItsTimeline) {
    hero->SetLocalScale({2, 2, 2});
    hero->SetLocalEulerAngles({0, 30, 0});
    // Kept to compare with later, because the jump has to bring back the scale and rotation it
    // found.
    const Vector3 scale = hero->LocalScale();
    const Quaternion rotation = hero->Rotation();
    // bumpH = stretchH = 1: every squash and stretch targets (1, 1, 1), the other steps S.
    Sequence jump = TweenExtension::DOFancyJump(*hero, {6, 0, 0}, 2.0f, 1.0f, 1.0f, 1.0f);
    // 0.6 s of squash and stretch before take-off, the 1 s jump, and 0.6 s for landing and
    // recovery.
    EXPECT_FLOAT_EQ(jump.Duration(), 2.2f);
    struct Mark {
        int frame;
        Vector3 scale;
    };
    const Mark marks[] = {
        {18, Vector3::One},        // 0.3: squashed
        {36, Vector3::One},        // 0.6: stretched
        {60, {1.5f, 1.5f, 1.5f}},  // 1.0: halfway back to S (0.85 to 1.15)
        {84, Vector3::One},        // 1.4: stretched while falling
        {114, Vector3::One},       // 1.9: squashed on landing
        {132, scale},              // 2.2: S again
    };
    int frame = 0;
    for (const Mark& mark : marks) {
        // The marks are absolute frames, so only the difference to the last one is run.
        engine.RunFrames(mark.frame - frame);
        frame = mark.frame;
        EXPECT_EQ(hero->LocalScale(), mark.scale) << "at frame " << frame;
        if (frame == 60) {
            EXPECT_NEAR(hero->Position().x, 2.4f, 1e-4f);  // 0.4 s into the 1 s jump
            // The height follows the parabola 4h·t·(1 - t): with h = 2 and t = 0.4 that is 1.92.
            EXPECT_NEAR(hero->Position().y, 2.0f * 4 * 0.4f * 0.6f, 1e-4f);
        }
        if (frame == 84) {
            // The squash and stretch overlap the flight, so at 1.4 s the scale has reached its
            // mark while the object is still in the air.
            EXPECT_NE(hero->Position(), (Vector3{6, 0, 0}));
            engine.RunFrames(11);  // 1.583 s: not landed yet
            EXPECT_NE(hero->Position(), (Vector3{6, 0, 0}));
            engine.Step();  // 1.6 s
            EXPECT_EQ(hero->Position(), (Vector3{6, 0, 0}));
            // Counts the 11 + 1 frames run inside this branch, so that the next mark at 114 is
            // still reached on time.
            frame += 12;
        }
    }
    EXPECT_EQ(hero->Rotation(), rotation);  // the angles it had
    EXPECT_FALSE(jump.IsActive());
}

TEST_F(TweenExtensions, TheFancyJumpSquashesLeansAndStopsByTarget) {
    Sequence jump = TweenExtension::DOFancyJump(*hero, {0, 0, 4}, 1.0f, 0.5f, 2.0f, 0.5f);
    engine.RunFrames(18);
    // The sideways scale is 1 / sqrt(height), which keeps the volume: for a height of 2 it is
    // sqrt(0.5), and 2 × 0.5 = 1. The stretch to 0.5 below follows the same rule with sqrt(2).
    EXPECT_EQ(hero->LocalScale(), (Vector3{std::sqrt(0.5f), 2.0f, std::sqrt(0.5f)}));
    engine.RunFrames(18);
    EXPECT_EQ(hero->LocalScale(), (Vector3{std::sqrt(2.0f), 0.5f, std::sqrt(2.0f)}));
    // Leaning about up x forward = right, by 15 degrees (the in-cubic lean is done at 0.6 s).
    EXPECT_EQ(hero->Rotation(), Quaternion::Euler(15, 0, 0));
    // The count is 1 because the whole sequence is stopped as one tween, with the transform as its
    // target.
    EXPECT_EQ(TweenManager::Current().Kill(*hero), 1);
    EXPECT_FALSE(jump.IsActive());
}

TEST_F(TweenExtensions, RefusedArgumentsGiveAnInertTween) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Speeds of zero, below zero and NaN are tried, then a jump with a zero and one with a
    // negative height factor.
    const std::function<Tween()> refused[] = {
        [&] {
            return TweenExtension::DOMoveBySpeed(*hero, {1, 0, 0}, 0.0f);
        },
        [&] {
            return TweenExtension::DOLocalMoveBySpeed(*hero, {1, 0, 0}, -2.0f);
        },
        [&] { return TweenExtension::DOMoveXBySpeed(*hero, 1.0f, nan); },
        [&] { return TweenExtension::DOMoveYBySpeed(*hero, 1.0f, 0.0f); },
        [&] { return TweenExtension::DOMoveZBySpeed(*hero, 1.0f, -1.0f); },
        [&] { return TweenExtension::DOLocalMoveXBySpeed(*hero, 1.0f, 0.0f); },
        [&] { return TweenExtension::DOLocalMoveYBySpeed(*hero, 1.0f, 0.0f); },
        [&] { return TweenExtension::DOLocalMoveZBySpeed(*hero, 1.0f, 0.0f); },
        [&] {
            return TweenExtension::DOFancyJump(*hero, {1, 0, 0}, 1.0f, 1.0f, 0.0f, 1.0f);
        },
        [&] {
            return TweenExtension::DOFancyJump(*hero, {1, 0, 0}, 1.0f, 1.0f, 1.0f, -1.0f);
        },
    };
    bool called = false;
    for (const auto& make : refused) {
        Tween tween = make();
        // Settings on an inert tween must be harmless: the chain still works, but the callback is
        // not run, even after the 60 frames below.
        tween.SetEase(Ease::OutBounce).SetLoops(2).OnComplete([&] { called = true; }).Play();
        EXPECT_FALSE(tween.IsActive());
    }
    engine.RunFrames(60);
    // One error for each of the ten calls in the list.
    EXPECT_EQ(logs.Count(LogType::Error), 10);
    EXPECT_FALSE(called);
    EXPECT_EQ(hero->Position(), Vector3::Zero);
    EXPECT_EQ(hero->LocalScale(), Vector3::One);
}

TEST_F(TweenExtensions, SpeedGivesTheDuration) {
    hero->SetPosition({0, 1, 0});
    // From (0, 1, 0) to (3, 5, 0) the offset is (3, 4, 0), of length 5, which gives 2.5 s.
    Tween move = TweenExtension::DOMoveBySpeed(*hero, {3, 5, 0}, 2.0f);  // 5 units at 2 per second
    Transform& rail = GameObject::Create("Rail")->transform();
    Tween along = TweenExtension::DOLocalMoveZBySpeed(rail, -3.0f, 6.0f, true);
    EXPECT_FLOAT_EQ(move.Duration(), 2.5f);
    EXPECT_FLOAT_EQ(along.Duration(), 0.5f);

    Transform& still = GameObject::Create("Still")->transform();
    still.SetPosition({1, 2, 3});
    bool completed = false;
    // The object is already at its goal, so distance and duration are zero; the tween still
    // completes, on the next step, and the callback added after creation is not missed.
    Tween none =
        TweenExtension::DOMoveBySpeed(still, {1, 2, 3}, 4.0f).OnComplete([&] { completed = true; });
    EXPECT_EQ(none.Duration(), 0.0f);
    engine.Step();
    EXPECT_TRUE(completed);
    EXPECT_EQ(still.Position(), (Vector3{1, 2, 3}));
    // 150 frames are the 2.5 s of the longer move; the shorter one has long finished by then.
    engine.RunFrames(150);
    EXPECT_EQ(hero->Position(), (Vector3{3, 5, 0}));
    EXPECT_EQ(rail.LocalPosition(), (Vector3{0, 0, -3}));
}

TEST_F(TweenExtensions, AlphaStartsFromTheCallAndKeepsTheColour) {
    Image& image = *hero->gameObject().AddComponent<Image>();
    image.color = Color{1, 0, 0, 0.8f};
    Tween fade = TweenExtension::DOAlpha(image, 0.0f, 1.0f).SetEase(Ease::Linear);
    image.color.a = 0.2f;  // changed after the call: the tween still starts from 0.8
    engine.RunFrames(30);
    // Halfway from 0.8 to 0; a start from the changed 0.2 would give 0.1 here.
    EXPECT_NEAR(image.color.a, 0.4f, 1e-4f);
    // Turns the image blue in mid-tween. The tween writes alpha only, so the new colour must
    // survive to the end.
    image.color = Color{0, 0, 1, image.color.a};
    engine.RunFrames(30);
    EXPECT_EQ(image.color, (Color{0, 0, 1, 0}));
    TweenExtension::DOAlpha(image, 1.0f, 1.0f);
    EXPECT_EQ(TweenManager::Current().Kill(image), 1);  // it targets the graphic
}

TEST_F(TweenExtensions, BlendShapeWeightsTweenOnTheRenderer) {
    Mesh mesh;
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // One offset per vertex of the mesh; only the second vertex moves.
    mesh.AddBlendShape("Smile", {{0, 0, 0}, {0, 1, 0}, {0, 0, 0}});
    auto* face = hero->gameObject().AddComponent<SkinnedMeshRenderer>();
    face->SetSharedMesh(&mesh);
    face->SetBlendShapeWeight(0, 20.0f);
    Tween smile = TweenExtension::DOBlendShapeWeight(*face, 0, 80.0f, 1.0f).SetEase(Ease::Linear);
    engine.RunFrames(30);
    // Halfway from the weight it had, 20, to 80.
    EXPECT_NEAR(face->GetBlendShapeWeight(0), 50.0f, 1e-3f);
    EXPECT_TRUE(TweenManager::Current().IsTweening(*face));

    // The mesh has only shape 0, so index 3 is refused with an error and an inert tween.
    EXPECT_FALSE(TweenExtension::DOBlendShapeWeight(*face, 3, 80.0f, 1.0f).IsActive());
    EXPECT_TRUE(logs.Contains(LogType::Error, "no blend shape 3"));
}

}  // namespace
}  // namespace blush
