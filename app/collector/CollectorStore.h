#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/collector/CollectedRequest.h"

namespace blush::collector {

// Where the collector keeps what it receives (docs/collector.md, "The database"): one table of
// requests, in a SQLite file by default or in a PostgreSQL database a team shares. Both keep the
// same columns and the same resend rule. Any thread may call any member.
class CollectorStore {
public:
    // What Add did.
    struct Added {
        bool resend = false;  // the same endpoint had the same body already; its counter went up
        std::string answer;   // the answer stored with the first copy (with `request`'s when new)
    };

    // Opens the store at `location`: a PostgreSQL connection URL ("postgresql://..." or
    // "postgres://...") or else a SQLite file, created with its schema when it is missing. None
    // with the reason in `error` when it cannot be opened, is not a store of this collector, or
    // is of another schema version. The reason names the location without its password.
    static std::unique_ptr<CollectorStore> Open(const std::string& location, std::string& error);
    // Opens an existing store without writing to it.
    static std::unique_ptr<CollectorStore> OpenForReading(const std::string& location,
                                                          std::string& error);
    // Whether `location` names a PostgreSQL database.
    static bool IsPostgresLocation(std::string_view location);
    // `location` as it may be shown: a URL's password replaced by "***".
    static std::string Shown(std::string_view location);

    virtual ~CollectorStore() = default;
    CollectorStore(const CollectorStore&) = delete;
    CollectorStore& operator=(const CollectorStore&) = delete;

    // Stores `request` in one transaction; when the same endpoint got a byte-identical body
    // before, that row's resend counter and latest arrival change instead. None with the reason
    // in `error` when the store failed (nothing changed then).
    virtual std::optional<Added> Add(const CollectedRequest& request, std::string& error) = 0;

    // The stored requests of the app `app` (of every app when empty), in arrival order. None with
    // the reason in `error` when the store failed.
    virtual std::optional<std::vector<StoredRequest>> Requests(std::string_view app,
                                                               std::string& error) const = 0;

    // The `count` newest stored requests of the app `app` (of every app when empty), newest
    // first.
    virtual std::optional<std::vector<StoredRequest>> Newest(std::string_view app,
                                                             std::size_t count,
                                                             std::string& error) const = 0;

protected:
    CollectorStore() = default;
};

}  // namespace blush::collector
