#pragma once

#include "engine/core/Ref.h"
#include "framework/Singleton.h"

namespace blush {

class Animator;
class Transform;
class Waypoint;

// The customer: drives both ends of the level's timeline. On the in-game screen's level start it
// walks to its seat in 4 s ("Walking"), and once seated sits down ("MakeUp"), raises StartMakeUp
// and, 1 s later, rebuilds the colliders of the skinned meshes (ReCalculateMesh). On EndGameStart
// it walks out through the first three waypoints in 5 s ("Walking"; 0.5 s, 0.5 s, 4 s), sets
// "Speed" to 0 and raises EndGameEnd; it dances on EndGameEnd ("Dance") and plays "Fail" on
// FailGame. Its animator is the one on its own object.
class NPCController final : public Singleton<NPCController> {
public:
    static constexpr float kWalkInSeconds = 4.0f;
    static constexpr float kReMeshDelaySeconds = 1.0f;
    // The legs of the walk out, waypoint by waypoint.
    static constexpr float kWalkOutSeconds[3] = {0.5f, 0.5f, 4.0f};

    // ReMeshNow on every active ReMesh of the loaded scenes.
    void ReCalculateMesh();

    void Start() override;
    // "_posPosition" (the seat), "_waypoint" (the exit path); method "ReCalculateMesh".
    void Reflect(Fields& fields) override;

private:
    void WalkIn();
    void Seated();
    void WalkOut();
    void SetTrigger(const char* name);

    Ref<Transform> _posPosition;
    Ref<::blush::Waypoint> _waypoint;
    Ref<Animator> _anim;
};

}  // namespace blush
