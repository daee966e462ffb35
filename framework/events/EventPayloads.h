#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace blush {

class Transform;

// The payload of events that carry nothing.
struct Void {
    friend bool operator==(Void, Void) { return true; }
};

// A transform carried by an event: valid for the length of the raise (nullptr when none).
// Run-time listeners get the transform itself; data-set calls that take the event's argument get
// the object's path as text ("/Root/Child"), empty for none, since a message carries no
// references.
struct TransformPayload {
    Transform* transform = nullptr;

    TransformPayload() = default;
    TransformPayload(Transform* value) : transform(value) {}  // NOLINT(google-explicit-constructor)
    operator Transform*() const { return transform; }          // NOLINT(google-explicit-constructor)

    friend MessageArg ToMessageArg(const TransformPayload& payload);
};

// A 3-vector carried by an event. Run-time listeners get the vector; data-set calls that take
// the event's argument get its text form, "(1.00, 2.00, 3.00)".
struct Vector3Payload {
    Vector3 value;

    Vector3Payload() = default;
    Vector3Payload(const Vector3& v) : value(v) {}  // NOLINT(google-explicit-constructor)
    operator Vector3() const { return value; }       // NOLINT(google-explicit-constructor)

    friend MessageArg ToMessageArg(const Vector3Payload& payload);
};

}  // namespace blush
