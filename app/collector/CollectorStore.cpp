#include "app/collector/CollectorStore.h"

#include <algorithm>

#include "app/collector/PostgresCollectorStore.h"
#include "app/collector/SqliteCollectorStore.h"

namespace blush::collector {

namespace {

std::unique_ptr<CollectorStore> OpenStore(const std::string& location, bool writing,
                                          std::string& error) {
    if (CollectorStore::IsPostgresLocation(location))
        return PostgresCollectorStore::Open(location, writing, error);
    return SqliteCollectorStore::Open(location, writing, error);
}

}  // namespace

std::unique_ptr<CollectorStore> CollectorStore::Open(const std::string& location,
                                                     std::string& error) {
    return OpenStore(location, true, error);
}

std::unique_ptr<CollectorStore> CollectorStore::OpenForReading(const std::string& location,
                                                               std::string& error) {
    return OpenStore(location, false, error);
}

bool CollectorStore::IsPostgresLocation(std::string_view location) {
    return location.starts_with("postgresql://") || location.starts_with("postgres://");
}

std::string CollectorStore::Shown(std::string_view location) {
    if (!IsPostgresLocation(location))
        return std::string(location);
    std::string shown(location);
    // The user information: "scheme://user:password@host...", the first '@' before the path.
    const std::size_t authority = shown.find("://") + 3;
    const std::size_t authorityEnd = shown.find_first_of("/?#", authority);
    const std::size_t at = shown.rfind('@', authorityEnd == std::string::npos ? shown.size()
                                                                              : authorityEnd);
    if (at != std::string::npos && at >= authority) {
        const std::size_t colon = shown.find(':', authority);
        if (colon != std::string::npos && colon < at)
            shown.replace(colon + 1, at - colon - 1, "***");
    }
    // A "password=" parameter of the query.
    const std::size_t query = shown.find('?');
    if (query == std::string::npos)
        return shown;
    constexpr std::string_view kKey = "password=";
    std::string redacted = shown.substr(0, query + 1);
    std::string_view rest = std::string_view(shown).substr(query + 1);
    while (true) {
        const std::size_t end = std::min(rest.find('&'), rest.size());
        const std::string_view parameter = rest.substr(0, end);
        if (parameter.starts_with(kKey)) {
            redacted += kKey;
            redacted += "***";
        } else {
            redacted += parameter;
        }
        if (end == rest.size())
            break;
        redacted += '&';
        rest.remove_prefix(end + 1);
    }
    return redacted;
}

}  // namespace blush::collector
