#pragma once

// Prepared SQLite statements owned and reused safely; for .cpp files that talk to SQLite.
#include <sqlite3.h>

#include <memory>

namespace blush {

struct SqliteStatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteStatementDeleter>;

// Prepares `sql` into `statement` for repeated use; SQLite's result code.
inline int SqlitePrepare(sqlite3* db, const char* sql, SqliteStatement& statement) {
    sqlite3_stmt* raw = nullptr;
    const int code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    statement.reset(raw);
    return code;
}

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
