/*
 * Passes the logged line, then its stack trace, as two text fields.
 */
#include "sdk/analytics/records/LogData.h"

#include "engine/core/Reflection.h"

namespace blush {

void LogData::Reflect(Fields& fields) {
    fields.Field("log_string", log_string);
    fields.Field("stack_trace", stack_trace);
}

}  // namespace blush
