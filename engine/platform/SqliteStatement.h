#pragma once

// Prepared SQLite statements owned and reused safely; for .cpp files that talk to SQLite.
#include <sqlite3.h>

#include <memory>

namespace blush {

struct SqliteStatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteStatementDeleter>;

// Resets a reused statement and drops its bindings when the call is done with it.
class SqliteStatementScope {
public:
    explicit SqliteStatementScope(sqlite3_stmt* statement) : _statement(statement) {}
    ~SqliteStatementScope() {
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
    }
    SqliteStatementScope(const SqliteStatementScope&) = delete;
    SqliteStatementScope& operator=(const SqliteStatementScope&) = delete;

private:
    sqlite3_stmt* _statement;
};

}  // namespace blush
