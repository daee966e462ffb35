#pragma once

#include <filesystem>
#include <memory>
#include <mutex>

#include "app/collector/CollectorStore.h"

namespace blush::collector {

// The store in a SQLite file: one connection, guarded by a mutex; WAL journal with
// synchronous=NORMAL, so a commit does not wait for the disk; parameterised statements only.
class SqliteCollectorStore final : public CollectorStore {
public:
    static std::unique_ptr<CollectorStore> Open(const std::filesystem::path& file, bool writing,
                                                std::string& error);
    ~SqliteCollectorStore() override;

    std::optional<Added> Add(const CollectedRequest& request, std::string& error) override;
    std::optional<std::vector<StoredRequest>> Requests(std::string_view app,
                                                       std::string& error) const override;
    std::optional<std::vector<StoredRequest>> Newest(std::string_view app, std::size_t count,
                                                     std::string& error) const override;

private:
    struct Database;
    explicit SqliteCollectorStore(std::unique_ptr<Database> db);

    mutable std::mutex _mutex;
    std::unique_ptr<Database> _db;
};

}  // namespace blush::collector
