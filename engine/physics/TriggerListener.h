#pragma once

namespace blush {

class Collider;

// Implemented by components that want trigger overlaps reported. Every live component of either
// object of a pair (and of an attached body's object, when the collider sits below it) that
// derives from this interface is called during the physics step, in component order:
//  - OnTriggerEnter: the step in which a trigger and another collider start to overlap (at least
//    one of the two with a Rigidbody);
//  - OnTriggerExit: the step in which they stop, or in which either stops taking part (disabled
//    or deactivated). A pair whose collider is destroyed ends without an exit.
// `other` is the collider of the pair that is not this object's.
class TriggerListener {
public:
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

protected:
    TriggerListener() = default;
    TriggerListener(const TriggerListener&) = default;
    TriggerListener& operator=(const TriggerListener&) = default;
    virtual ~TriggerListener() = default;
};

}  // namespace blush
