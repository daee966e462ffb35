/*
 * Exposes the measured frame rate as the single field "fps".
 */
#include "sdk/analytics/records/FPSData.h"

#include "engine/core/Reflection.h"

namespace blush {

void FPSData::Reflect(Fields& fields) { fields.Field("fps", fps); }

}  // namespace blush
