#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace blush::collector {

// The fields of a request body that the report reads, each one only when the body has it with
// the JSON type the SDK writes (a missing or mistyped field stays empty).
struct BodyFields {
    std::string userId;  // empty when the body has none
    std::optional<std::int64_t> sessionId;
    std::optional<std::string> type;
    std::optional<std::int64_t> level;
    std::optional<std::int64_t> levelTryCount;
    std::optional<double> levelDuration;    // seconds
    std::optional<double> duration;         // a session's length in seconds
    std::optional<std::string> customData;  // the JSON text as sent
    // From log_data (a JSON text, or an object) of a monitoring report.
    std::optional<double> fps;
    std::optional<std::string> logString;
    // From custom_data of a revenue report: "revenue", else "value", else "amount", else
    // "price" as a number or a decimal text; "currency" as a text.
    std::optional<double> revenue;
    std::optional<std::string> currency;

    // Reads a body, which must be one JSON object; otherwise none with the reason in `reason`
    // ("the body is a list, expected a JSON object"). `revenueReport` reads the revenue fields.
    static std::optional<BodyFields> Read(std::string_view body, bool revenueReport,
                                          std::string& reason);
};

}  // namespace blush::collector
