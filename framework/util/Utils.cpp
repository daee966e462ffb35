/*
 * Shakes the live virtual camera by raising its noise amplitude and fading it over time, and adds
 * small maths helpers and a wait for an event. The camera is looked up once, by Start or by an
 * earlier ShakeCamera. ShakeCamera then sets the amplitude and the timer, and Update lowers both
 * each frame until the timer runs out. The helpers do not touch the shake state.
 */
#include "framework/util/Utils.h"

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/NoiseStage.h"
#include "engine/vcam/VirtualCamera.h"

namespace blush {

namespace {

// Removes a listener from its event when the waiting routine ends or is stopped.
class ListenerScope {
public:
    ListenerScope(EngineEvent<Transform*>& event, EngineEvent<Transform*>::ListenerId id)
        : _event(event), _id(id) {}
    ~ListenerScope() { _event.RemoveListener(_id); }
    // A copy would remove the same listener a second time.
    ListenerScope(const ListenerScope&) = delete;
    ListenerScope& operator=(const ListenerScope&) = delete;

private:
    // Held by reference, so the event must outlive the scope, and with it the waiting routine.
    EngineEvent<Transform*>& _event;
    EngineEvent<Transform*>::ListenerId _id;
};

}  // namespace

void Utils::Start() {
    if (!_cameraTaken)
        TakeCamera();
}

void Utils::TakeCamera() {
    // Set before the lookups so that a failed one is not repeated, nor its error logged again, on
    // each later shake.
    _cameraTaken = true;
    Logger& log = Engine::Current().Log();
    _mainCam = Camera::Main();
    if (!_mainCam) {
        log.Error("Utils: no main camera; camera shakes do nothing", this);
        return;
    }
    const CameraBrain* brain = _mainCam->GetComponent<CameraBrain>();
    if (!brain) {
        log.Error("Utils: the main camera \"" + _mainCam->Name() +
                      "\" has no CameraBrain; camera shakes do nothing",
                  this);
        return;
    }
    // The camera live at this moment is kept; a later switch to another virtual camera is not
    // followed.
    _virtualCamera = brain->ActiveVirtualCamera();
    if (!_virtualCamera)
        log.Error("Utils: no virtual camera is live; camera shakes do nothing", this);
}

void Utils::ShakeCamera(float intensity, float time) {
    if (!_cameraTaken)
        TakeCamera();
    if (VirtualCamera* camera = _virtualCamera.Get(); camera && !camera->GetNoiseStage()) {
        Engine::Current().Log().Error("Utils.ShakeCamera: the virtual camera \"" + camera->Name() +
                                          "\" has no NoiseStage; no shake",
                                      this);
    }
    // Applied at once, as Update only fades it from the next step on. A new call replaces a
    // running shake rather than adding to it.
    SetAmplitude(intensity);
    _startingIntensity = intensity;
    _shakeTimerTotal = time;
    _shakerTimer = time;
}

void Utils::Update() {
    if (_shakerTimer <= 0.0f)
        return;
    _shakerTimer -= Engine::Current().Clock().DeltaTime();
    // The last argument is the elapsed share of the shake: intensity 4 over 2 seconds with 1.5
    // left gives 1 - 0.75 = 0.25, so the amplitude is 3.
    SetAmplitude(Mathf::Lerp(_startingIntensity, 0.0f, 1.0f - _shakerTimer / _shakeTimerTotal));
}

void Utils::SetAmplitude(float amplitude) {
    const VirtualCamera* camera = _virtualCamera.Get();
    if (NoiseStage* noise = camera ? camera->GetNoiseStage() : nullptr)
        noise->amplitudeGain = amplitude;
}

float Utils::Remap(float value, float from1, float to1, float from2, float to2) {
    return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

float Utils::Mod(float val, float mod) {
    // fmod keeps the sign of val, so mod is added and the remainder taken again: Mod(-1, 5) is
    // fmod(-1 + 5, 5) = 4, while Mod(7, 5) stays 2.
    return std::fmod(std::fmod(val, mod) + mod, mod);
}

Vector3 Utils::NearestPositionOfOnFiniteLine(const Vector3& start, const Vector3& end,
                                             const Vector3& pnt) {
    const Vector3 line = end - start;
    const Vector3 direction = line.Normalized();
    // The projection of pnt on the line, held between the ends. From (0, 0, 0) to (10, 0, 0), the
    // point (13, 4, 0) projects to 13 and is clamped to 10, so its distance from the segment is 5.
    const float t = Mathf::Clamp(Vector3::Dot(pnt - start, direction), 0.0f, line.Magnitude());
    return start + direction * t;
}

float Utils::DistanceOfOnFiniteLine(const Vector3& start, const Vector3& end, const Vector3& pnt) {
    return Vector3::Distance(pnt, NearestPositionOfOnFiniteLine(start, end, pnt));
}

Routine Utils::WaitUntilEvent(EngineEvent<Transform*>& event) {
    // Shared with the listener, which the event may still be calling when the routine stops.
    const auto raised = std::make_shared<bool>(false);
    // Lives in the coroutine's frame, so the listener goes when the routine finishes or its frame
    // is destroyed.
    const ListenerScope listening(event,
                                  event.AddListener([raised](Transform*) { *raised = true; }));
    // A named wait: g++ 12 mishandles lambda temporaries inside a co_await expression.
    WaitUntil untilRaised{[raised] { return *raised; }};
    // The flag stays true once set, so an event raised between two checks is not missed; the
    // Transform it carries is dropped.
    co_await untilRaised;
}

}  // namespace blush
