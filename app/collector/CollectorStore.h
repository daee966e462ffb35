#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/collector/CollectedRequest.h"

namespace blush::collector {

// The collector's SQLite database: one table of requests (docs/collector.md, "The database").
// One connection, guarded by a mutex, so any thread may call any member; WAL journal with
// synchronous=NORMAL, so a commit does not wait for the disk; parameterised statements only.
class CollectorStore {
public:
    // What Add did.
    struct Added {
        bool resend = false;  // the same endpoint had the same body already; its counter went up
        std::string answer;   // the answer stored with the first copy (with `request`'s when new)
    };

    // Opens the database file, creating it with its schema when it is missing. None with the
    // reason in `error` when it cannot be opened, is not a database, or is of another schema
    // version.
    static std::unique_ptr<CollectorStore> Open(const std::filesystem::path& file,
                                                std::string& error);
    // Opens an existing database without writing to it.
    static std::unique_ptr<CollectorStore> OpenForReading(const std::filesystem::path& file,
                                                          std::string& error);

    ~CollectorStore();
    CollectorStore(const CollectorStore&) = delete;
    CollectorStore& operator=(const CollectorStore&) = delete;

    // Stores `request` in one transaction; when the same endpoint got a byte-identical body
    // before, that row's resend counter and latest arrival change instead. None with the reason
    // in `error` when the database failed (nothing changed then).
    std::optional<Added> Add(const CollectedRequest& request, std::string& error);

    // The stored requests of the app `app` (of every app when empty), in arrival order. None with
    // the reason in `error` when the database failed.
    std::optional<std::vector<StoredRequest>> Requests(std::string_view app,
                                                       std::string& error) const;

private:
    struct Database;
    explicit CollectorStore(std::unique_ptr<Database> db);

    mutable std::mutex _mutex;
    std::unique_ptr<Database> _db;
};

}  // namespace blush::collector
