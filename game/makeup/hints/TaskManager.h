#pragma once

#include <set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace blush {

class GameObject;
class Text;

// The level's task list: one entry per face region (an object with a Text), each with a tick
// child that carries an Order. From StartMakeUp the current entry is highlighted and pulses;
// each StartScan ticks it off, greys it and highlights the next, up to the third entry. The
// list hides on EndGameStart and FailGame. Its renderers stay off until StartMakeUp.
class TaskManager final : public Component {
public:
    static constexpr int kSlots = 5;

    // The tick object of each entry, by entry number; kSlots empty slots from the list's
    // creation, filled as the Orders start.
    std::vector<Ref<GameObject>>& Tasks() { return _tasks; }

    // Puts `tick` in slot `orderNumber`. A number outside the slots is ignored and logged once
    // (as an error naming the tick); a slot taken twice keeps the later tick, with a warning.
    void Register(int orderNumber, GameObject& tick);

    // The index of the current entry; 0 at first, +1 on every StartScan.
    int cur = 0;

    void Awake() override;

private:
    void Highlight(int entry);
    void TickCurrent();
    void SetRenderersEnabled(bool enabled);
    // The tick in slot `entry`; nullptr (reported once per slot) when the slot is empty or
    // outside the list.
    GameObject* TickAt(int entry);
    // The entry's Text; nullptr (reported once per entry) when it has none.
    Text* EntryText(int entry, GameObject& item);

    std::vector<Ref<GameObject>> _tasks;
    Tween _tween;
    std::set<int> _reportedSlots;
    std::set<int> _reportedTexts;
};

}  // namespace blush
