#include "app/collector/SqliteCollectorStore.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

#include <sqlite3.h>

#include "engine/math/Hash.h"
#include "engine/platform/SqliteStatement.h"

namespace blush::collector {

namespace {

constexpr int kBusyTimeoutMs = 2000;
// The schema below; PRAGMA user_version of a file this collector made.
constexpr int kSchemaVersion = 1;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS requests ("
    " id INTEGER PRIMARY KEY,"
    " endpoint TEXT NOT NULL,"
    " app_id TEXT NOT NULL,"
    " headers TEXT NOT NULL,"
    " body TEXT NOT NULL,"
    " body_hash INTEGER NOT NULL,"
    " answer TEXT NOT NULL,"
    " received_ms INTEGER NOT NULL,"
    " last_received_ms INTEGER NOT NULL,"
    " resends INTEGER NOT NULL DEFAULT 0,"
    " user_id TEXT NOT NULL,"
    " session_id INTEGER,"
    " type TEXT,"
    " level INTEGER,"
    " level_try_count INTEGER,"
    " level_duration REAL,"
    " duration REAL,"
    " fps REAL,"
    " log_string TEXT,"
    " custom_data TEXT,"
    " revenue REAL,"
    " currency TEXT);"
    "CREATE INDEX IF NOT EXISTS requests_by_body ON requests (endpoint, body_hash);"
    "CREATE INDEX IF NOT EXISTS requests_by_app ON requests (app_id);";

constexpr const char* kColumns =
    "id, endpoint, app_id, headers, body, answer, received_ms, last_received_ms, resends, user_id, "
    "session_id, "
    "type, level, level_try_count, level_duration, duration, fps, log_string, custom_data, "
    "revenue, currency";

using Statement = SqliteStatement;
using StatementScope = SqliteStatementScope;

// 64-bit FNV-1a: the body's index key. Equal bodies are then compared whole.
std::int64_t BodyHash(std::string_view body) { return std::bit_cast<std::int64_t>(Fnv1a64(body)); }

// Binding helpers: each returns SQLite's code. The bound bytes must outlive the step: every
// caller resets the statement before returning.
int Bind(sqlite3_stmt* statement, int index, std::string_view text) {
    // A null pointer would bind SQL NULL; an empty text must stay an empty text.
    const char* data = text.data() != nullptr ? text.data() : "";
    return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}
int Bind(sqlite3_stmt* statement, int index, std::int64_t value) {
    return sqlite3_bind_int64(statement, index, value);
}
int Bind(sqlite3_stmt* statement, int index, double value) {
    return sqlite3_bind_double(statement, index, value);
}
template <class T>
int Bind(sqlite3_stmt* statement, int index, const std::optional<T>& value) {
    return value ? Bind(statement, index, *value) : sqlite3_bind_null(statement, index);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    return data != nullptr ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}
bool IsNull(sqlite3_stmt* statement, int column) {
    return sqlite3_column_type(statement, column) == SQLITE_NULL;
}
std::optional<std::string> OptionalText(sqlite3_stmt* statement, int column) {
    if (IsNull(statement, column))
        return std::nullopt;
    return ColumnText(statement, column);
}
std::optional<std::int64_t> OptionalWhole(sqlite3_stmt* statement, int column) {
    if (IsNull(statement, column))
        return std::nullopt;
    return sqlite3_column_int64(statement, column);
}
std::optional<double> OptionalNumber(sqlite3_stmt* statement, int column) {
    if (IsNull(statement, column))
        return std::nullopt;
    return sqlite3_column_double(statement, column);
}

std::string ErrorText(sqlite3* db, int code) {
    std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return text + " (code " + std::to_string(code) + ")";
}

}  // namespace

struct SqliteCollectorStore::Database {
    sqlite3* handle = nullptr;
    Statement begin, commit, rollback, find, resend, insert, select, newest;

    Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database() {
        for (Statement* statement :
             {&begin, &commit, &rollback, &find, &resend, &insert, &select, &newest})
            statement->reset();
        sqlite3_close_v2(handle);
    }

    // Runs fixed statements without parameters to their end; the first row's first column of
    // the last one goes to `firstValue` when given.
    int Run(const char* sql, std::string* firstValue = nullptr) {
        while (sql != nullptr && *sql != '\0') {
            sqlite3_stmt* raw = nullptr;
            const char* rest = nullptr;
            int code = sqlite3_prepare_v2(handle, sql, -1, &raw, &rest);
            Statement statement(raw);
            if (code != SQLITE_OK)
                return code;
            sql = rest;
            if (!raw)
                continue;
            bool first = true;
            while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
                if (firstValue && first)
                    *firstValue = ColumnText(raw, 0);
                first = false;
            }
            if (code != SQLITE_DONE)
                return code;
        }
        return SQLITE_OK;
    }

    int Prepare(const char* sql, Statement& statement) { return SqlitePrepare(handle, sql, statement); }

    // Binds `values` to `statement` in order, from ?1 on, and runs it to its end.
    template <class... Values>
    static int Execute(sqlite3_stmt* statement, const Values&... values) {
        StatementScope scope(statement);
        int code = SQLITE_OK;
        int index = 0;
        ((code = code == SQLITE_OK ? Bind(statement, ++index, values) : code), ...);
        if (code == SQLITE_OK)
            code = sqlite3_step(statement);
        return code == SQLITE_DONE ? SQLITE_OK : code;
    }

    int Insert(const CollectedRequest& request, std::int64_t hash) {
        const BodyFields& f = request.fields;
        return Execute(insert.get(), request.endpoint, request.appId, request.headers, request.body,
                       hash, request.answer, request.receivedMs, f.userId, f.sessionId, f.type,
                       f.level, f.levelTryCount, f.levelDuration, f.duration, f.fps, f.logString,
                       f.customData, f.revenue, f.currency);
    }

    int CountResend(std::int64_t id, std::int64_t receivedMs) {
        return Execute(resend.get(), id, receivedMs);
    }

    static std::unique_ptr<Database> Open(const std::filesystem::path& file, bool writing,
                                          std::string& error);
};

std::unique_ptr<SqliteCollectorStore::Database> SqliteCollectorStore::Database::Open(
    const std::filesystem::path& file, bool writing, std::string& error) {
    auto db = std::make_unique<Database>();
    const int flags =
        (writing ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY) |
        SQLITE_OPEN_NOMUTEX;
    const auto fail = [&](int code) {
        error = "the database \"" + file.string() + "\": " + ErrorText(db->handle, code);
        return nullptr;
    };
    int code = sqlite3_open_v2(file.c_str(), &db->handle, flags, nullptr);
    if (code != SQLITE_OK)
        return fail(code);
    sqlite3_extended_result_codes(db->handle, 1);
    sqlite3_busy_timeout(db->handle, kBusyTimeoutMs);

    // The first statement reads the file, so a file that is not a database fails here.
    std::string version;
    code = db->Run("PRAGMA user_version", &version);
    if (code != SQLITE_OK)
        return fail(code);
    if (version != "0" && version != std::to_string(kSchemaVersion)) {
        error = "the database \"" + file.string() + "\" has schema version " + version +
                ", this collector reads " + std::to_string(kSchemaVersion);
        return nullptr;
    }
    if (writing) {
        std::string journal;
        code = db->Run("PRAGMA journal_mode=WAL", &journal);
        if (code == SQLITE_OK)
            code = db->Run("PRAGMA synchronous=NORMAL");
        if (code == SQLITE_OK)
            code = db->Run(kSchema);
        if (code == SQLITE_OK && version == "0")
            code = db->Run("PRAGMA user_version=1");
        if (code == SQLITE_OK)
            code = db->Prepare("BEGIN IMMEDIATE", db->begin);
        if (code == SQLITE_OK)
            code = db->Prepare("COMMIT", db->commit);
        if (code == SQLITE_OK)
            code = db->Prepare("ROLLBACK", db->rollback);
        if (code == SQLITE_OK) {
            code = db->Prepare(
                "SELECT id, answer FROM requests WHERE endpoint = ?1 AND body_hash = ?2 AND body = "
                "?3 "
                "ORDER BY id LIMIT 1",
                db->find);
        }
        if (code == SQLITE_OK) {
            code = db->Prepare(
                "UPDATE requests SET resends = resends + 1, last_received_ms = "
                "max(last_received_ms, ?2) "
                "WHERE id = ?1",
                db->resend);
        }
        if (code == SQLITE_OK) {
            code = db->Prepare(
                "INSERT INTO requests (endpoint, app_id, headers, body, body_hash, answer, "
                "received_ms, "
                "last_received_ms, user_id, session_id, type, level, level_try_count, "
                "level_duration, duration, fps, "
                "log_string, custom_data, revenue, currency) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, "
                "?16, ?17, ?18, ?19)",
                db->insert);
        }
        if (code != SQLITE_OK)
            return fail(code);
    } else if (version == "0") {
        error = "the database \"" + file.string() + "\" holds no collected requests";
        return nullptr;
    }
    std::string select = "SELECT ";
    select += kColumns;
    select += " FROM requests WHERE ?1 = '' OR app_id = ?1 ORDER BY id";
    code = db->Prepare(select.c_str(), db->select);
    if (code == SQLITE_OK) {
        select += " DESC LIMIT ?2";
        code = db->Prepare(select.c_str(), db->newest);
    }
    if (code != SQLITE_OK)
        return fail(code);
    return db;
}

SqliteCollectorStore::SqliteCollectorStore(std::unique_ptr<Database> db) : _db(std::move(db)) {}

SqliteCollectorStore::~SqliteCollectorStore() = default;

std::unique_ptr<CollectorStore> SqliteCollectorStore::Open(const std::filesystem::path& file,
                                                           bool writing, std::string& error) {
    if (!writing) {
        std::error_code ignored;
        if (!std::filesystem::is_regular_file(file, ignored)) {
            error = "there is no database \"" + file.string() + "\"";
            return nullptr;
        }
    }
    auto db = Database::Open(file, writing, error);
    if (!db)
        return nullptr;
    return std::unique_ptr<CollectorStore>(new SqliteCollectorStore(std::move(db)));
}

std::optional<CollectorStore::Added> SqliteCollectorStore::Add(const CollectedRequest& request,
                                                         std::string& error) {
    std::lock_guard lock(_mutex);
    Database& db = *_db;
    if (!db.insert) {
        error = "the database was opened for reading only";
        return std::nullopt;
    }
    const auto fail = [&](int code) -> std::optional<Added> {
        error = ErrorText(db.handle, code);
        if (!sqlite3_get_autocommit(db.handle))
            db.Execute(db.rollback.get());
        return std::nullopt;
    };
    int code = db.Execute(db.begin.get());
    if (code != SQLITE_OK)
        return fail(code);

    const std::int64_t hash = BodyHash(request.body);
    std::optional<std::int64_t> existing;
    Added added;
    {
        sqlite3_stmt* find = db.find.get();
        StatementScope scope(find);
        code = Bind(find, 1, request.endpoint);
        if (code == SQLITE_OK)
            code = Bind(find, 2, hash);
        if (code == SQLITE_OK)
            code = Bind(find, 3, request.body);
        if (code == SQLITE_OK)
            code = sqlite3_step(find);
        if (code == SQLITE_ROW) {
            existing = sqlite3_column_int64(find, 0);
            added.answer = ColumnText(find, 1);
            code = SQLITE_OK;
        } else if (code == SQLITE_DONE) {
            code = SQLITE_OK;
        }
    }
    if (code != SQLITE_OK)
        return fail(code);

    if (existing) {
        added.resend = true;
        code = db.CountResend(*existing, request.receivedMs);
    } else {
        added.answer = request.answer;
        code = db.Insert(request, hash);
    }
    if (code != SQLITE_OK)
        return fail(code);
    code = db.Execute(db.commit.get());
    if (code != SQLITE_OK)
        return fail(code);
    return added;
}

namespace {

// Runs `select`, already bound, to its end and reads its rows (kColumns).
std::optional<std::vector<StoredRequest>> ReadRows(sqlite3* handle, sqlite3_stmt* select,
                                                    std::string& error) {
    std::vector<StoredRequest> rows;
    int code = SQLITE_OK;
    while ((code = sqlite3_step(select)) == SQLITE_ROW) {
        StoredRequest& row = rows.emplace_back();
        CollectedRequest& request = row.request;
        BodyFields& fields = request.fields;
        int column = 0;
        row.id = sqlite3_column_int64(select, column++);
        request.endpoint = ColumnText(select, column++);
        request.appId = ColumnText(select, column++);
        request.headers = ColumnText(select, column++);
        request.body = ColumnText(select, column++);
        request.answer = ColumnText(select, column++);
        request.receivedMs = sqlite3_column_int64(select, column++);
        row.lastReceivedMs = sqlite3_column_int64(select, column++);
        row.resends = sqlite3_column_int64(select, column++);
        fields.userId = ColumnText(select, column++);
        fields.sessionId = OptionalWhole(select, column++);
        fields.type = OptionalText(select, column++);
        fields.level = OptionalWhole(select, column++);
        fields.levelTryCount = OptionalWhole(select, column++);
        fields.levelDuration = OptionalNumber(select, column++);
        fields.duration = OptionalNumber(select, column++);
        fields.fps = OptionalNumber(select, column++);
        fields.logString = OptionalText(select, column++);
        fields.customData = OptionalText(select, column++);
        fields.revenue = OptionalNumber(select, column++);
        fields.currency = OptionalText(select, column++);
    }
    if (code != SQLITE_DONE) {
        error = ErrorText(handle, code);
        return std::nullopt;
    }
    return rows;
}

}  // namespace

std::optional<std::vector<StoredRequest>> SqliteCollectorStore::Requests(std::string_view app,
                                                                         std::string& error) const {
    std::lock_guard lock(_mutex);
    sqlite3_stmt* select = _db->select.get();
    StatementScope scope(select);
    if (const int code = Bind(select, 1, app); code != SQLITE_OK) {
        error = ErrorText(_db->handle, code);
        return std::nullopt;
    }
    return ReadRows(_db->handle, select, error);
}

std::optional<std::vector<StoredRequest>> SqliteCollectorStore::Newest(std::string_view app,
                                                                       std::size_t count,
                                                                       std::string& error) const {
    std::lock_guard lock(_mutex);
    sqlite3_stmt* newest = _db->newest.get();
    StatementScope scope(newest);
    int code = Bind(newest, 1, app);
    if (code == SQLITE_OK) {
        const auto limit = static_cast<std::int64_t>(
            std::min<std::size_t>(count, static_cast<std::size_t>(INT64_MAX)));
        code = Bind(newest, 2, limit);
    }
    if (code != SQLITE_OK) {
        error = ErrorText(_db->handle, code);
        return std::nullopt;
    }
    return ReadRows(_db->handle, newest, error);
}

}  // namespace blush::collector
