#pragma once

#include "engine/core/EngineEvent.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "framework/Singleton.h"

namespace blush {

class Camera;
class Transform;
class VirtualCamera;

// The scene's helper singleton: a decaying shake of the virtual camera that is live when it first
// runs (through that camera's NoiseStage), and a few math functions and waits.
//
// In Start it takes the main camera and, through the CameraBrain on it, the live virtual camera;
// a missing camera, brain or live virtual camera is logged and shakes then write nothing. Each
// Update while a shake runs counts its time down and sets the amplitude gain to the linear fade
// from the starting intensity to 0, exactly 0 once the time is over.
class Utils final : public Singleton<Utils> {
public:
    // Sets the amplitude gain to `intensity` now and fades it to 0 over `time` seconds of game
    // time. Called before Start, it takes the camera first. A time of 0 or less leaves the
    // amplitude at `intensity`: nothing counts it down.
    void ShakeCamera(float intensity, float time);

    // (value - from1) / (to1 - from1) * (to2 - from2) + from2, not clamped.
    static float Remap(float value, float from1, float to1, float from2, float to2);
    // The remainder of val / mod with the sign of mod: Mod(-1, 3) = 2, Mod(4, 3) = 1.
    static float Mod(float val, float mod);
    // The distance from pnt to the nearest point of the segment start..end.
    static float DistanceOfOnFiniteLine(const Vector3& start, const Vector3& end,
                                        const Vector3& pnt);
    // The nearest point to pnt on the segment start..end (start when the segment is a point).
    static Vector3 NearestPositionOfOnFiniteLine(const Vector3& start, const Vector3& end,
                                                 const Vector3& pnt);
    // A routine that ends once `event` is raised (checked once per frame from the next frame on),
    // listening only while it runs. The event must outlive the routine.
    static Routine WaitUntilEvent(EngineEvent<Transform*>& event);

    void Start() override;
    void Update() override;

private:
    void TakeCamera();
    void SetAmplitude(float amplitude);

    Ref<Camera> _mainCam;
    Ref<VirtualCamera> _virtualCamera;
    bool _cameraTaken = false;
    float _shakerTimer = 0.0f;
    float _shakeTimerTotal = 0.0f;
    float _startingIntensity = 0.0f;
};

}  // namespace blush
