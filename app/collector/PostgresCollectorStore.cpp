#include "app/collector/PostgresCollectorStore.h"

#include <fmt/format.h>
#include <libpq-fe.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

#include "engine/math/Hash.h"

namespace blush::collector {

namespace {

// The schema version this collector writes and reads (the SQLite store's user_version).
constexpr int kSchemaVersion = 1;
// The transaction lock held while the schema is made, so that collectors starting together do
// not make it twice ("vesk" in ASCII).
constexpr std::int64_t kSchemaLock = 0x7665736b;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS vesk_collector_schema (version INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS requests ("
    " id BIGSERIAL PRIMARY KEY,"
    " endpoint TEXT NOT NULL,"
    " app_id TEXT NOT NULL,"
    " headers TEXT NOT NULL,"
    " body TEXT NOT NULL,"
    " body_hash BIGINT NOT NULL,"
    " answer TEXT NOT NULL,"
    " received_ms BIGINT NOT NULL,"
    " last_received_ms BIGINT NOT NULL,"
    " resends BIGINT NOT NULL DEFAULT 0,"
    " user_id TEXT NOT NULL,"
    " session_id BIGINT,"
    " type TEXT,"
    " level BIGINT,"
    " level_try_count BIGINT,"
    " level_duration DOUBLE PRECISION,"
    " duration DOUBLE PRECISION,"
    " fps DOUBLE PRECISION,"
    " log_string TEXT,"
    " custom_data TEXT,"
    " revenue DOUBLE PRECISION,"
    " currency TEXT);"
    "CREATE INDEX IF NOT EXISTS requests_by_body ON requests (endpoint, body_hash);"
    "CREATE INDEX IF NOT EXISTS requests_by_app ON requests (app_id);";

// The queries of stored rows, read by ReadRows in this column order.
#define BLUSH_REQUEST_COLUMNS                                                                   \
    "id, endpoint, app_id, headers, body, answer, received_ms, last_received_ms, resends, "    \
    "user_id, session_id, type, level, level_try_count, level_duration, duration, fps, "        \
    "log_string, custom_data, revenue, currency"
constexpr const char* kSelectRequests = "SELECT " BLUSH_REQUEST_COLUMNS
                                        " FROM requests WHERE $1 = '' OR app_id = $1 ORDER BY id";
constexpr const char* kSelectNewest = "SELECT " BLUSH_REQUEST_COLUMNS
                                      " FROM requests WHERE $1 = '' OR app_id = $1 ORDER BY id DESC LIMIT $2";
#undef BLUSH_REQUEST_COLUMNS

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// A statement's parameter: a text, or SQL NULL.
using Parameter = std::optional<std::string>;

// PostgreSQL's texts hold no NUL character; the SQLite store keeps one. A decoded "\u0000" of a
// body's field is stored as U+FFFD, the body itself (where it stays escaped) exactly.
Parameter Text(std::string_view text) {
    std::string value;
    value.reserve(text.size());
    for (const char c : text) {
        if (c == '\0')
            value += "\xEF\xBF\xBD";
        else
            value += c;
    }
    return value;
}
Parameter Text(const std::string& text) {
    return Text(std::string_view(text));
}
Parameter Text(const std::optional<std::string>& text) {
    return text ? Text(*text) : std::nullopt;
}
Parameter Whole(std::int64_t value) {
    return std::to_string(value);
}
Parameter Whole(const std::optional<std::int64_t>& value) {
    return value ? Whole(*value) : std::nullopt;
}
Parameter Number(const std::optional<double>& value) {
    if (!value)
        return std::nullopt;
    if (std::isnan(*value))
        return "NaN";
    if (std::isinf(*value))
        return *value > 0 ? "Infinity" : "-Infinity";
    return fmt::format("{}", *value);  // the shortest text that reads back as the same double
}

std::int64_t BodyHash(std::string_view body) {
    return std::bit_cast<std::int64_t>(Fnv1a64(body));
}

// The message of a failed call, on one line.
std::string Trimmed(const char* message) {
    std::string text = message != nullptr ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text.empty() ? "unknown failure" : text;
}

void IgnoreNotice(void*, const char*) {}

}  // namespace

// One libpq connection and the statements run on it.
class PostgresCollectorStore::Connection {
public:
    ~Connection() { PQfinish(_handle); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Connects; none with the reason in `error`.
    static std::unique_ptr<Connection> Connect(const std::string& url, bool writing,
                                               std::string& error) {
        // Keywords before "dbname" give way to the URL's own; those after it hold whatever the
        // URL says: the texts are exchanged as UTF-8, and a store opened for reading cannot
        // write.
        const char* keywords[] = {"connect_timeout", "application_name", "dbname",
                                  "client_encoding", writing ? nullptr : "options", nullptr};
        const char* values[] = {"10", "vesk-collector", url.c_str(), "UTF8",
                                "-c default_transaction_read_only=on", nullptr};
        std::unique_ptr<Connection> connection(
            new Connection(PQconnectdbParams(keywords, values, 1)));
        if (connection->_handle == nullptr) {
            error = "out of memory";
            return nullptr;
        }
        if (PQstatus(connection->_handle) != CONNECTION_OK) {
            error = Trimmed(PQerrorMessage(connection->_handle));
            return nullptr;
        }
        // "relation already exists, skipping" and the like are no news to anyone.
        PQsetNoticeProcessor(connection->_handle, IgnoreNotice, nullptr);
        return connection;
    }

    bool Broken() const { return PQstatus(_handle) == CONNECTION_BAD; }

    // Runs `sql` with `parameters` ($1, $2, ...); none with the reason in `error` unless it
    // succeeded.
    Result Run(const char* sql, std::initializer_list<Parameter> parameters,
               std::string& error) {
        std::vector<const char*> values;
        values.reserve(parameters.size());
        for (const Parameter& parameter : parameters)
            values.push_back(parameter ? parameter->c_str() : nullptr);
        Result result(PQexecParams(_handle, sql, static_cast<int>(values.size()), nullptr,
                                   values.data(), nullptr, nullptr, 0));
        const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
            return result;
        error = Trimmed(result ? PQresultErrorMessage(result.get()) : PQerrorMessage(_handle));
        return nullptr;
    }

    // Runs fixed statements without parameters (several may be given, separated by ';').
    bool RunScript(const char* sql, std::string& error) {
        Result result(PQexec(_handle, sql));
        const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
            return true;
        error = Trimmed(result ? PQresultErrorMessage(result.get()) : PQerrorMessage(_handle));
        return false;
    }

    // Ends a transaction that failed; the connection may be broken already.
    void RollBack() {
        if (PQtransactionStatus(_handle) != PQTRANS_IDLE && !Broken()) {
            std::string ignored;
            RunScript("ROLLBACK", ignored);
        }
    }

    // Makes the schema, or checks it, in one transaction.
    bool PrepareSchema(bool writing, std::string& error) {
        if (!CheckEncoding(error))
            return false;
        if (!writing)
            return CheckVersion(false, error);
        if (!RunScript("BEGIN", error))
            return false;
        const bool ok = Run("SELECT pg_advisory_xact_lock($1)", {Whole(kSchemaLock)}, error) &&
                        CheckVersion(true, error) && RunScript("COMMIT", error);
        if (!ok)
            RollBack();
        return ok;
    }

    PGconn* Handle() const { return _handle; }

private:
    explicit Connection(PGconn* handle) : _handle(handle) {}

    // Texts are stored as the SDK sent them, in UTF-8; a database of another encoding would
    // refuse some of them.
    bool CheckEncoding(std::string& error) {
        const char* encoding = PQparameterStatus(_handle, "server_encoding");
        const std::string name = encoding != nullptr ? encoding : "";
        if (name == "UTF8" || name == "SQL_ASCII")
            return true;
        error = "the database's encoding is " + (name.empty() ? "unknown" : name) +
                "; this collector stores UTF-8 texts (create the database with ENCODING 'UTF8')";
        return false;
    }

    // Reads the schema version, making the tables first when `make` is set.
    bool CheckVersion(bool make, std::string& error) {
        Result tables = Run(
            "SELECT to_regclass('vesk_collector_schema') IS NOT NULL, "
            "to_regclass('requests') IS NOT NULL",
            {}, error);
        if (!tables)
            return false;
        const bool haveSchema = PQgetvalue(tables.get(), 0, 0)[0] == 't';
        const bool haveRequests = PQgetvalue(tables.get(), 0, 1)[0] == 't';
        if (!haveSchema && haveRequests) {
            error = "it has a table \"requests\" that this collector did not make";
            return false;
        }
        if (!haveSchema && !make) {
            error = "it holds no collected requests";
            return false;
        }
        if (make && !RunScript(kSchema, error))
            return false;
        Result version = Run("SELECT version FROM vesk_collector_schema", {}, error);
        if (!version)
            return false;
        if (PQntuples(version.get()) == 0) {
            if (!make) {
                error = "it holds no collected requests";
                return false;
            }
            return static_cast<bool>(Run("INSERT INTO vesk_collector_schema (version) VALUES ($1)",
                                         {Whole(kSchemaVersion)}, error));
        }
        const std::string found = PQgetvalue(version.get(), 0, 0);
        if (PQntuples(version.get()) != 1 || found != std::to_string(kSchemaVersion)) {
            error = "it has schema version " + found + ", this collector reads " +
                    std::to_string(kSchemaVersion);
            return false;
        }
        return true;
    }

    PGconn* _handle;
};

namespace {

std::string Column(const PGresult* result, int row, int column) {
    return std::string(PQgetvalue(result, row, column),
                       static_cast<std::size_t>(PQgetlength(result, row, column)));
}

std::int64_t WholeColumn(const PGresult* result, int row, int column) {
    const char* text = PQgetvalue(result, row, column);
    std::int64_t value = 0;
    std::from_chars(text, text + PQgetlength(result, row, column), value);
    return value;
}

double NumberColumn(const PGresult* result, int row, int column) {
    const std::string text = Column(result, row, column);
    if (text == "NaN")
        return std::numeric_limits<double>::quiet_NaN();
    if (text == "Infinity")
        return std::numeric_limits<double>::infinity();
    if (text == "-Infinity")
        return -std::numeric_limits<double>::infinity();
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

template <class Read>
auto Optional(const PGresult* result, int row, int column, Read read)
    -> std::optional<decltype(read(result, row, column))> {
    if (PQgetisnull(result, row, column))
        return std::nullopt;
    return read(result, row, column);
}

// The rows of kSelectRequests or kSelectNewest.
std::vector<StoredRequest> ReadRows(const PGresult* result) {
    std::vector<StoredRequest> rows;
    const int count = PQntuples(result);
    rows.reserve(static_cast<std::size_t>(count));
    for (int r = 0; r < count; ++r) {
        StoredRequest& row = rows.emplace_back();
        CollectedRequest& request = row.request;
        BodyFields& fields = request.fields;
        int c = 0;
        row.id = WholeColumn(result, r, c++);
        request.endpoint = Column(result, r, c++);
        request.appId = Column(result, r, c++);
        request.headers = Column(result, r, c++);
        request.body = Column(result, r, c++);
        request.answer = Column(result, r, c++);
        request.receivedMs = WholeColumn(result, r, c++);
        row.lastReceivedMs = WholeColumn(result, r, c++);
        row.resends = WholeColumn(result, r, c++);
        fields.userId = Column(result, r, c++);
        fields.sessionId = Optional(result, r, c++, WholeColumn);
        fields.type = Optional(result, r, c++, Column);
        fields.level = Optional(result, r, c++, WholeColumn);
        fields.levelTryCount = Optional(result, r, c++, WholeColumn);
        fields.levelDuration = Optional(result, r, c++, NumberColumn);
        fields.duration = Optional(result, r, c++, NumberColumn);
        fields.fps = Optional(result, r, c++, NumberColumn);
        fields.logString = Optional(result, r, c++, Column);
        fields.customData = Optional(result, r, c++, Column);
        fields.revenue = Optional(result, r, c++, NumberColumn);
        fields.currency = Optional(result, r, c++, Column);
    }
    return rows;
}

std::string Described(const std::string& url, const std::string& reason) {
    return "the database \"" + CollectorStore::Shown(url) + "\": " + reason;
}

}  // namespace

PostgresCollectorStore::PostgresCollectorStore(std::string url, bool writing,
                                               std::unique_ptr<Connection> connection)
    : _url(std::move(url)), _writing(writing), _connection(std::move(connection)) {}

PostgresCollectorStore::~PostgresCollectorStore() = default;

std::unique_ptr<CollectorStore> PostgresCollectorStore::Open(const std::string& url, bool writing,
                                                             std::string& error) {
    std::string reason;
    auto connection = Connection::Connect(url, writing, reason);
    if (!connection || !connection->PrepareSchema(writing, reason)) {
        error = Described(url, reason);
        return nullptr;
    }
    return std::unique_ptr<CollectorStore>(
        new PostgresCollectorStore(url, writing, std::move(connection)));
}

template <class Call>
auto PostgresCollectorStore::WithConnection(Call call, std::string& error) const {
    std::string reason;
    auto result = call(*_connection, reason);
    if (!result && _connection->Broken()) {
        // The server restarted or the network broke: once more on a new connection. A commit
        // whose answer was lost may have stored the request already; it then counts as a resend.
        PQreset(_connection->Handle());
        std::string ignored;
        if (!_connection->Broken() && _connection->PrepareSchema(_writing, ignored))
            result = call(*_connection, reason);
    }
    if (!result)
        error = Described(_url, reason);
    return result;
}

std::optional<CollectorStore::Added> PostgresCollectorStore::Add(const CollectedRequest& request,
                                                                 std::string& error) {
    if (!_writing) {
        error = "the database was opened for reading only";
        return std::nullopt;
    }
    std::lock_guard lock(_mutex);
    const std::int64_t hash = BodyHash(request.body);
    return WithConnection(
        [&](Connection& db, std::string& reason) -> std::optional<Added> {
            const auto fail = [&]() -> std::optional<Added> {
                db.RollBack();
                return std::nullopt;
            };
            if (!db.RunScript("BEGIN", reason))
                return fail();
            // Another collector on the same database may be storing the same body right now.
            if (!db.Run("SELECT pg_advisory_xact_lock($1)", {Whole(hash)}, reason))
                return fail();
            Result found = db.Run(
                "SELECT id, answer FROM requests WHERE endpoint = $1 AND body_hash = $2 AND "
                "body = $3 ORDER BY id LIMIT 1",
                {Text(request.endpoint), Whole(hash), Text(request.body)}, reason);
            if (!found)
                return fail();
            Added added;
            if (PQntuples(found.get()) > 0) {
                added.resend = true;
                added.answer = Column(found.get(), 0, 1);
                if (!db.Run("UPDATE requests SET resends = resends + 1, last_received_ms = "
                            "GREATEST(last_received_ms, $2) WHERE id = $1",
                            {Column(found.get(), 0, 0), Whole(request.receivedMs)}, reason))
                    return fail();
            } else {
                added.answer = request.answer;
                const BodyFields& f = request.fields;
                if (!db.Run("INSERT INTO requests (endpoint, app_id, headers, body, body_hash, "
                            "answer, received_ms, last_received_ms, user_id, session_id, type, "
                            "level, level_try_count, level_duration, duration, fps, log_string, "
                            "custom_data, revenue, currency) VALUES ($1, $2, $3, $4, $5, $6, $7, "
                            "$7, $8, $9, $10, $11, $12, $13, $14, $15, $16, $17, $18, $19)",
                            {Text(request.endpoint), Text(request.appId), Text(request.headers),
                             Text(request.body), Whole(hash), Text(request.answer),
                             Whole(request.receivedMs), Text(f.userId), Whole(f.sessionId),
                             Text(f.type), Whole(f.level), Whole(f.levelTryCount),
                             Number(f.levelDuration), Number(f.duration), Number(f.fps),
                             Text(f.logString), Text(f.customData), Number(f.revenue),
                             Text(f.currency)},
                            reason))
                    return fail();
            }
            if (!db.RunScript("COMMIT", reason))
                return fail();
            return added;
        },
        error);
}

std::optional<std::vector<StoredRequest>> PostgresCollectorStore::Requests(
    std::string_view app, std::string& error) const {
    std::lock_guard lock(_mutex);
    return WithConnection(
        [&](Connection& db, std::string& reason) -> std::optional<std::vector<StoredRequest>> {
            Result rows = db.Run(kSelectRequests, {Text(app)}, reason);
            if (!rows)
                return std::nullopt;
            return ReadRows(rows.get());
        },
        error);
}

std::optional<std::vector<StoredRequest>> PostgresCollectorStore::Newest(
    std::string_view app, std::size_t count, std::string& error) const {
    std::lock_guard lock(_mutex);
    const auto limit = static_cast<std::int64_t>(
        std::min<std::size_t>(count, static_cast<std::size_t>(INT64_MAX)));
    return WithConnection(
        [&](Connection& db, std::string& reason) -> std::optional<std::vector<StoredRequest>> {
            Result rows = db.Run(kSelectNewest, {Text(app), Whole(limit)}, reason);
            if (!rows)
                return std::nullopt;
            return ReadRows(rows.get());
        },
        error);
}

}  // namespace blush::collector
