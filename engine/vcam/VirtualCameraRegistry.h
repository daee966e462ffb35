#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

namespace blush {

class CameraBrain;
class CameraKeepOut;
class Engine;
class KeepOutSpace;
class VirtualCamera;

// The live virtual cameras, camera brains and keep-out volumes of one engine (Engine::Statics), kept up to date
// by their OnEnable and OnDisable, and the camera step that updates them once per frame in
// FramePhase::Cameras: first every live virtual camera, then every live brain. Nothing is
// searched or allocated per frame.
class VirtualCameraRegistry {
public:
    // The current engine's registry.
    static VirtualCameraRegistry& Current();

    // Attaches the camera step to the engine's frame (once; later calls do nothing).
    void Install(Engine& engine);

    // Puts a camera at the top of the live order (moving it there when it is live already).
    void Activate(VirtualCamera& camera);
    // Takes a camera out of the live order; the one activated before it is on top again.
    void Deactivate(VirtualCamera& camera);
    // The live camera activated most recently; nullptr when none is live.
    VirtualCamera* MostRecent() const;
    // Live cameras, activated least recently first.
    const std::vector<Ref<VirtualCamera>>& Live() const { return _live; }

    void AddBrain(CameraBrain& brain);
    void RemoveBrain(CameraBrain& brain);

    void AddKeepOut(CameraKeepOut& volume);
    void RemoveKeepOut(CameraKeepOut& volume);
    // Fills `space` with the live keep-out volumes as they are now (reusing its storage).
    void KeepOuts(KeepOutSpace& space) const;

    // The camera step: updates every live camera, then every live brain, by `deltaTime` game
    // seconds. Each update runs under the engine's guard.
    void Update(Engine& engine, float deltaTime);

private:
    std::vector<Ref<VirtualCamera>> _live;
    std::vector<Ref<CameraBrain>> _brains;
    std::vector<Ref<CameraKeepOut>> _keepOuts;
    Subscription _step;
};

}  // namespace blush
