/*
 * Turns a consent text into its enum value by searching the enum's own name table, so a status
 * added to that table is recognised here without a code change.
 */
#include "sdk/analytics/consent/IDFAUtilities.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Printable.h"

namespace blush {

IDFAStatus IDFAUtilities::GetType(std::optional<std::string_view> status) {
    if (!status)
        return IDFAStatus::NotDetermined;
    // The match is exact, capitals included: "Denied" meets the entry with value 1 and returns
    // Denied, while "denied" passes the whole table and ends at the warning.
    for (const EnumName& entry : EnumNames<IDFAStatus>::kNames) {
        if (*status == entry.name)
            return static_cast<IDFAStatus>(entry.value);
    }
    // May run with no current engine; then only the warning is dropped and the result is the same.
    if (Engine* engine = Engine::CurrentOrNull()) {
        engine->Log().Warning("IDFAUtilities: unknown consent status " + Printable(*status) +
                              "; expected Authorized, Denied, Restricted or NotDetermined; read "
                              "as NotDetermined");
    }
    return IDFAStatus::NotDetermined;
}

}  // namespace blush
