#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace blush {

class Canvas;
class GameObject;
class RectTransform;
class Routine;
class TapFeedbackController;

// One point of a hand's path.
struct PathPoint {
    // The finger is down at this point.
    bool shouldFingerPress = false;
    // Marks the point: a UI object (its anchored position) or a scene object (its world
    // position on the canvas).
    Ref<GameObject> target;
    // UI units per second of the move to this point.
    float handSpeed = 500.0f;
    // Where the point is on the canvas; worked out when the path is created.
    Vector2 targetPos;

    // "shouldFingerPress", "target", "handSpeed".
    void Reflect(Fields& fields);
};

// A pointing hand that travels a path of points on the UI, pressing and lifting its finger
// where the points say, round and round while its object is active. It runs on real time, so
// a slowed or paused game does not slow it.
class PathFtue final : public Component {
public:
    static constexpr const char* kMoveId = "FingerMove";
    static constexpr float kPressSeconds = 0.4f;
    static constexpr float kLiftSeconds = 0.2f;

    std::vector<PathPoint> points;
    Ref<RectTransform> handT;
    // The path closes: the hand goes from the last point straight back to the first.
    bool isLooped = false;
    Ref<TapFeedbackController> _tapFeedbackController;
    Ref<::blush::Canvas> canvas;
    // Degrees of the hand's rotation while the finger is down.
    float xRotation = 30.0f;
    float yRotation = 0.0f;
    float zRotation = 15.0f;

    // Finds the tap feedback and the canvas, and works out every point's place.
    void Awake() override;
    // Puts the hand at the first point.
    void Start() override;
    // Starts the hand's round from the first point.
    void OnEnable() override;
    // Stops the hand's moves and puts it back at the first point, upright.
    void OnDisable() override;

    // Moves the hand to `target` at `speed` units per second and waits until it is there (no
    // time when it is there already).
    Routine MoveTo(Vector2 target, float speed);
    // Turns the hand to the pressed rotation over `duration` real seconds; with `particle` a
    // tap ring plays where the hand is, 0.1 s before the turn ends.
    Routine Press(float duration, bool particle);
    // Turns the hand upright again over `duration` real seconds.
    Routine Lift(float duration);

    // "points", "handT", "isLooped", "xRotation", "yRotation", "zRotation".
    void Reflect(Fields& fields) override;

private:
    Routine HandRoutine();
    void PlaceTargets();
    void ResetHand();
};

}  // namespace blush
