#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace blush {

// Puffs paint clouds while the customer is painted: from StartMakeUp on, every 0.1 s, when the
// finger is held on an object of the layer "Body" (the pointer's ray from the main camera, up to
// 100 units, default ray-cast layers), a "Poof" copy of the object pool appears at the hit
// point in the detected colour and restarts its particles; each puff writes "instantiate".
class ParticleManager final : public Component {
public:
    static constexpr double kPuffInterval = 0.1;   // seconds of game time
    static constexpr float kRayLength = 100.0f;   // world units

    void Start() override;

private:
    Routine PuffLoop();
    void Puff();
    // Logs an error once per kind of problem.
    void ReportOnce(bool& reported, const char* text);

    bool _reportedNoCamera = false;
    bool _reportedNoBodyLayer = false;
    bool _reportedNoPool = false;
    bool _reportedNoPoof = false;
};

}  // namespace blush
