#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "app/collector/CollectorStore.h"

namespace blush::collector {

// The store in a PostgreSQL database, for a team whose collectors all write to one place: the
// same table as the SQLite store's, beside a table "vesk_collector_schema" holding its version.
// One connection, guarded by a mutex; parameterised statements only. Equal bodies sent to two
// collectors at once are told apart under a transaction lock on the body's hash, so each body is
// stored once however many collectors share the database. A connection that broke is opened
// again once before a call gives up.
class PostgresCollectorStore final : public CollectorStore {
public:
    // `url` is a libpq connection URL ("postgresql://user@host:port/database?..."); a password
    // is best left to PGPASSWORD or ~/.pgpass, which libpq reads.
    static std::unique_ptr<CollectorStore> Open(const std::string& url, bool writing,
                                                std::string& error);
    ~PostgresCollectorStore() override;

    std::optional<Added> Add(const CollectedRequest& request, std::string& error) override;
    std::optional<std::vector<StoredRequest>> Requests(std::string_view app,
                                                       std::string& error) const override;
    std::optional<std::vector<StoredRequest>> Newest(std::string_view app, std::size_t count,
                                                     std::string& error) const override;

private:
    class Connection;
    PostgresCollectorStore(std::string url, bool writing, std::unique_ptr<Connection> connection);

    // Runs `call` on the connection; when it failed because the connection broke, opens the
    // connection again and runs it once more.
    template <class Call>
    auto WithConnection(Call call, std::string& error) const;

    const std::string _url;
    const bool _writing;
    mutable std::mutex _mutex;
    std::unique_ptr<Connection> _connection;
};

}  // namespace blush::collector
