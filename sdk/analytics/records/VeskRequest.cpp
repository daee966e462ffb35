/*
 * Maps request types to service addresses, and names to types, through two tables indexed by the
 * enum's value.
 */
#include "sdk/analytics/records/VeskRequest.h"

#include <array>
#include <cctype>

#include "engine/core/Reflection.h"
#include "sdk/analytics/core/VeskBase.h"

namespace blush {

namespace {

// Entry n belongs to the RequestType of value n, so both tables must keep the enum's order; TEST,
// 7, lies just past the end.
constexpr std::array<std::string_view, 7> kPaths = {
    "/dev/v1/init", "/dev/v1/session", "/dev/v1/open", "/dev/v1/progression",
    "/dev/v1/event", "/dev/v1/monitoring", "/dev/v1/revenue",
};

constexpr std::array<std::string_view, 7> kUpperNames = {
    "INIT", "SESSION", "OPEN", "PROGRESSION", "EVENT", "MONITORING", "REVENUE",
};

}  // namespace

// Replaces an address read from the queue file, so that the request follows the present base
// address.
void VeskRequest::ReCreateUrl() { url = GetRequestUrl(requestType); }

std::string_view VeskRequest::EndpointPath(RequestType type) {
    const auto index = static_cast<std::int32_t>(type);
    if (index < 0 || index >= static_cast<std::int32_t>(kPaths.size())) return {};
    return kPaths[static_cast<std::size_t>(index)];
}

std::string VeskRequest::GetRequestUrl(RequestType type) {
    const std::string_view path = EndpointPath(type);
    // Without this check, TEST would yield the bare base address.
    if (path.empty()) return {};
    return VeskBase::ServiceBaseUrl() + std::string(path);
}

RequestType VeskRequest::GetTypeWithName(std::string_view name) {
    std::string upper(name);
    // The unsigned cast matters: std::toupper is undefined for negative values other than EOF.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (std::size_t i = 0; i < kUpperNames.size(); ++i) {
        if (upper == kUpperNames[i]) return static_cast<RequestType>(i);
    }
    return RequestType::OPEN;
}

void VeskRequest::Reflect(Fields& fields) {
    fields.Field("url", url);
    fields.Field("data", data);
    fields.Field("tryCount", tryCount);
    fields.Field("lastTryTS", lastTryTS);
    fields.Field("userId", userId);
    fields.Field("requestType", requestType);
}

}  // namespace blush
