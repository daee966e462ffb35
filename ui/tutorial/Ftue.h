#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace blush {

class GameObject;
class Material;

// The step sequencer of a tutorial level: shows hand and text number i from the start of the
// make-up, waits until the player does step i (an Ftue event of the hub with that number), then
// shows step i + 1, until every step is done; a failed level hides them all. While the tutorial
// runs, the regions' tip marks are kept invisible.
class Ftue final : public Component {
public:
    // The step the player must do next.
    int Cur() const { return _cur; }
    bool Active() const { return _active; }
    int StepCount() const { return static_cast<int>(_hands.size()); }

    // Subscribes to the hub's StartMakeUp, Ftue and FailGame.
    void Start() override;
    // While running: every region's tip material is transparent black.
    void LateUpdate() override;
    // "_hands", "_text", "_cur", "_active".
    void Reflect(Fields& fields) override;

private:
    void ShowStep(int step, bool shown);
    void OnStep(int step);
    void HideAll();
    // The entry `step` of `list`, or none (logged once per list and step) outside it.
    GameObject* Entry(const std::vector<Ref<GameObject>>& list, const char* name, int step);

    std::vector<Ref<GameObject>> _hands;
    std::vector<Ref<GameObject>> _text;
    int _cur = 0;
    bool _active = true;
    std::vector<long long> _reported;
    std::vector<Ref<Material>> _tips;
    bool _tipsFound = false;
};

}  // namespace blush
