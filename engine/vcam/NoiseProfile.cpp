/*
 * Exposes the noise amplitudes and frequencies as named fields, so a profile can be nested as a
 * record inside its owner.
 */
#include "engine/vcam/NoiseProfile.h"

#include "engine/core/Reflection.h"

namespace blush {

void NoiseProfile::Reflect(Fields& fields) {
    fields.Field("positionAmplitude", positionAmplitude);
    fields.Field("positionFrequency", positionFrequency);
    fields.Field("rotationAmplitude", rotationAmplitude);
    fields.Field("rotationFrequency", rotationFrequency);
}

}  // namespace blush
