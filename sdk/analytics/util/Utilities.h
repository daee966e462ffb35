#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/DeviceInfo.h"
#include "sdk/analytics/records/RequestType.h"
#include "sdk/analytics/util/CustomData.h"
#include "sdk/analytics/util/RecordJson.h"
#include "sdk/analytics/util/Wrapper.h"

namespace blush {

// The SDK's helpers: clocks, device facts as the service spells them, files in the persistent
// data folder, JSON arrays, custom-data JSON and signing. Everything that reads the engine uses
// Engine::Current().
class Utilities {
public:
    Utilities() = delete;

    // Unix time in milliseconds from the engine's wall clock (simulated under `blush sim`).
    static std::int64_t Timestamp();
    // The two-letter upper-case code of a system language ("EN", "IW", "ZH", ...); a value outside
    // the enumeration throws std::out_of_range naming "lang".
    static std::string_view GetISOCODE(SystemLanguage language);
    // "cellular", "wifi" or "notReachable", from the device's internet reachability.
    static std::string_view ConnectionType();
    // The local offset from UTC as "[-]HH:MM:SS" ("03:00:00", "-05:00:00", "05:30:00").
    static std::string TimezoneOffsetText(std::int32_t offsetSeconds);
    // Rounds to one decimal place, half to even ("1.25" gives 1.2, 1.35000002 gives 1.4).
    static double RoundToOneDecimal(double value);

    // Files in the persistent data folder. A save replaces the file whole (a temporary file in
    // the same folder, flushed and renamed over it), so an interrupted save leaves the previous
    // file. Failures are logged and never thrown.
    static bool SaveToFile(std::string_view filename, std::string_view text);
    static std::optional<std::string> ReadFromFile(std::string_view filename);
    static bool IsFileExists(std::string_view filename);
    static bool DeleteFile(std::string_view filename);
    // Whether something other than a file (a folder, say) holds that name.
    static bool IsNotAFile(std::string_view filename);
    // Renames a file (or whatever holds the name) that cannot be read to
    // "<filename>.unreadable-<ms>" ("-2", "-3", ... after it when that name is taken), so it is
    // kept and never overwritten unread; the new name, or none when it could not be renamed
    // (`error`).
    static std::optional<std::string> SetAsideUnreadable(std::string_view filename, std::string& error);

    // Lowercase hex HMAC-SHA256 of `data` keyed with `secretKey` (64 characters); empty, with an
    // error line, when the cryptography library fails.
    static std::string SignString(std::string_view data, std::string_view secretKey);

    // The custom-data JSON text: {"key": "value",...}, every value a JSON string, one space
    // after each colon, none after commas; booleans as True and False; keys and texts escaped by
    // JSON's rules; entries whose text does not exist are left out. An empty bag gives "{}".
    static std::string BuildCustomJson(const CustomData& fields);

    // The elements of a bare JSON array text; none (with `error` set) when the text is not a
    // well-formed JSON array.
    template <class T>
    static std::optional<std::vector<T>> FromJsonArray(std::string_view json, std::string* error = nullptr) {
        Wrapper<T> wrapper;
        std::string failure;
        if (!FromJsonArrayText(json, "dataArray", wrapper, failure)) {
            if (error) *error = failure;
            return std::nullopt;
        }
        return std::move(wrapper.dataArray);
    }

    // The array as the JSON object {"dataArray":[...]}.
    template <class T>
    static std::string ToJsonArray(const std::vector<T>& array) {
        Wrapper<T> wrapper{array};
        return ToJson(wrapper);
    }

    // The type's name in lower case ("init", "session", ...); its number for a value outside the
    // enumeration.
    static std::string ToLowerString(RequestType type);

    // Reads and parses a file of the persistent data folder. Without the file: false and no
    // record. When it cannot be read or parsed: the custom event "json_convert_error" with the
    // field "error" holding the reason, false and no record.
    template <Reflectable T>
    static bool TryJsonConvertByFileName(std::string_view fileName, std::optional<T>& obj) {
        obj.reset();
        if (!IsFileExists(fileName)) return false;
        const std::optional<std::string> text = ReadFromFile(fileName);
        if (!text) {
            ReportUnreadableFile(fileName, {});
            return false;
        }
        T record{};
        std::string error;
        if (!FromJson(*text, record, error)) {
            ReportUnreadableFile(fileName, error);
            return false;
        }
        obj = std::move(record);
        return true;
    }

    // Sends the custom event "json_convert_error" with {"error": message}.
    static void ReportJsonConvertError(std::string_view message);
    // ReportJsonConvertError for a file: "could not read the file \"name\"" without a parse
    // error, "\"name\": error" with one.
    static void ReportUnreadableFile(std::string_view fileName, std::string_view parseError);
};

}  // namespace blush
