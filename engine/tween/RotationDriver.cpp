/*
 * Turns a transform from a captured start rotation in one of three ways. Capture must come before
 * Apply and Restore. Apply rebuilds the rotation from the captured values on each step instead of
 * adding to the current one, so rounding errors do not pile up.
 */
#include "engine/tween/RotationDriver.h"

#include "engine/core/Transform.h"

namespace blush {

Quaternion RotationDriver::Read() const {
    return local ? transform->LocalRotation() : transform->Rotation();
}

void RotationDriver::Write(const Quaternion& rotation) const {
    if (local) {
        transform->SetLocalRotation(rotation);
    } else {
        transform->SetRotation(rotation);
    }
}

void RotationDriver::Capture(bool relative) {
    start = Read();
    startEuler = start.EulerAngles();
    switch (kind) {
        case RotationKind::Shortest: {
            // The product end * inverse(start) is the turn that, multiplied on the left, takes
            // start to end; Apply repeats it from that same side.
            end = Quaternion::Euler(relative ? startEuler + endValue : endValue);
            (end * Quaternion::Inverse(start)).ToAngleAxis(turnDegrees, turnAxis);
            break;
        }
        case RotationKind::Beyond360:
            changeEuler = relative ? endValue : endValue - startEuler;
            break;
        case RotationKind::AxisAngle:
            break;
    }
}

void RotationDriver::Apply(float eased, int loops) {
    const float progress = eased + static_cast<float>(loops);
    switch (kind) {
        case RotationKind::Shortest: {
            const Quaternion turned = Quaternion::SlerpUnclamped(start, end, eased);
            // Loops already added go on as whole turns: with turnDegrees 90 and loops 2, 180
            // degrees are put on top of the slerp.
            Write(loops == 0
                      ? turned
                      : Quaternion::AngleAxis(turnDegrees * static_cast<float>(loops), turnAxis) *
                            turned);
            break;
        }
        case RotationKind::Beyond360:
            Write(Quaternion::Euler(startEuler + changeEuler * progress));
            break;
        case RotationKind::AxisAngle:
            // Multiplying on the right turns about the object's own axis; angle 90 at eased 0.5
            // with one loop added gives 135 degrees.
            Write(start * Quaternion::AngleAxis(angle * progress, endValue));
            break;
    }
}

void RotationDriver::Restore() {
    Write(start);
}

}  // namespace blush
