#pragma once

#include <functional>
#include <vector>

namespace blush {

struct TweenCore;

// One step of a sequence: a nested tween or a callback, placed at a time on its timeline.
struct SequenceItem {
    double start = 0.0;
    TweenCore* tween = nullptr;      // the nested tween, or none for a callback
    std::function<void()> callback;  // run when the playhead passes `start` going forward
    bool fired = false;              // the callback ran in the current loop
};

// The timeline of a sequence: its steps in order of start time (steps with the same start keep
// the order they were added in).
struct SequenceDriver {
    std::vector<SequenceItem> items;
    double lastStart = 0.0;  // where Join places the next step
    int loop = -1;           // the loop the children were last driven in
    bool forward = true;     // the direction of that loop

    // Inserts in start order, after the steps that start at the same time.
    SequenceItem& Add(double start);
};

}  // namespace blush
