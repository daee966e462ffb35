#include "engine/platform/SettingsStore.h"

#include <bit>
#include <cctype>
#include <charconv>
#include <exception>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/SqliteStatement.h"

#include "engine/core/Log.h"

namespace blush {

namespace {

namespace fs = std::filesystem;

// How long SQLite keeps retrying when another connection holds a lock. The calling thread is
// blocked for that time before the call fails with SQLITE_BUSY.
constexpr int kBusyTimeoutMs = 200;

using Statement = SqliteStatement;
using StatementScope = SqliteStatementScope;

// The bound bytes must outlive the step: every caller resets the statement before returning.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // A null pointer would bind SQL NULL; an empty text must stay an empty text.
    const char* data = text.data() != nullptr ? text.data() : "";
    // The length is passed along, so a text with zero bytes inside is bound whole and not cut at
    // the first one.
    return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    // The text is asked for before the size: sqlite3_column_text may convert the value, and the
    // byte count has to be that of the converted text.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    return data != nullptr ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

std::string ErrorText(sqlite3* db, int code) {
    // The connection's own message says more, but it needs a handle; without one only the general
    // text for the code is left.
    std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    text += " (code ";
    text += std::to_string(code);
    text += ')';
    return text;
}

std::string Quoted(std::string_view text) {
    std::string quoted = "'";
    quoted += text;
    quoted += '\'';
    return quoted;
}

std::string IntText(std::int32_t value) {
    // The longest value, -2147483648, takes 11 characters, so the conversion cannot run out of
    // room. to_chars writes no terminator, hence the end pointer in the string's constructor.
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string FloatText(float value) {
    char buffer[32];
    // Without a precision to_chars gives the shortest text that reads back as the same float, for
    // example 0.1 and not 0.100000001.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

struct SettingsStore::Database {
    sqlite3* handle = nullptr;
    Statement select;
    Statement upsert;
    Statement remove;
    Statement removeAll;

    Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database() {
        // The statements are finalized by hand because members are destroyed only after this body
        // has run, which would be after the connection was closed. Closing a null handle does
        // nothing.
        select.reset();
        upsert.reset();
        remove.reset();
        removeAll.reset();
        sqlite3_close_v2(handle);
    }

    // Runs one fixed statement (no parameters) to its end; the first row's first column, as text,
    // goes to firstValue when given.
    int Run(const char* sql, std::string* firstValue = nullptr) {
        sqlite3_stmt* raw = nullptr;
        int code = sqlite3_prepare_v2(handle, sql, -1, &raw, nullptr);
        // Owned from here on, so each return below finalizes it. After a failed prepare the
        // pointer is null and there is nothing to free.
        Statement statement(raw);
        if (code != SQLITE_OK)
            return code;
        while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
            if (firstValue != nullptr) {
                *firstValue = ColumnText(raw, 0);
                // Clearing the pointer keeps the first row's value; the loop still steps through
                // the remaining rows so that the statement completes.
                firstValue = nullptr;
            }
        }
        return code == SQLITE_DONE ? SQLITE_OK : code;
    }

    int Prepare(const char* sql, Statement& statement) { return SqlitePrepare(handle, sql, statement); }

    // Opens a connection to `target` (a path, ":memory:" or, with SQLITE_OPEN_URI, a file URI);
    // nothing is read yet. On failure returns the reason and leaves nothing open.
    static std::unique_ptr<Database> Connect(const std::string& target, int flags, std::string& error);

    // Reads the whole file as the check asks. SQLITE_OK with an empty `problem` when it passes;
    // SQLITE_OK with the first problem found when the file is damaged; otherwise the failure's
    // code, with its text in `problem`.
    int Check(OpenCheck check, std::string& problem);

    // Sets the journal and the schema and prepares the statements; SQLite's result code.
    int Setup(const std::string& target, bool inMemory, Logger& log);
};

std::unique_ptr<SettingsStore::Database> SettingsStore::Database::Connect(const std::string& target, int flags,
                                                                          std::string& error) {
    auto db = std::make_unique<Database>();
    const int code = sqlite3_open_v2(target.c_str(), &db->handle, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        error = ErrorText(db->handle, code);
        return nullptr;
    }
    sqlite3_extended_result_codes(db->handle, 1);
    sqlite3_busy_timeout(db->handle, kBusyTimeoutMs);
    return db;
}

int SettingsStore::Database::Check(OpenCheck check, std::string& problem) {
    problem.clear();
    std::string first;
    // Without a check, reading the schema still tells a database from other bytes.
    const char* sql = check == OpenCheck::Full    ? "PRAGMA integrity_check(1)"
                      : check == OpenCheck::Quick ? "PRAGMA quick_check(1)"
                                                  : "PRAGMA schema_version";
    const int code = Run(sql, &first);
    if (code != SQLITE_OK) {
        problem = ErrorText(handle, code);
        return code;
    }
    if (check != OpenCheck::None && first != "ok") {
        // The check's report runs over several lines; the log line holds it on one.
        for (const char c : first)
            problem += c == '\n' ? std::string("; ") : std::string(1, c);
    }
    return SQLITE_OK;
}

int SettingsStore::Database::Setup(const std::string& target, bool inMemory, Logger& log) {
    std::string journalMode;
    int code = Run("PRAGMA journal_mode=WAL", &journalMode);
    if (code == SQLITE_OK && !inMemory && journalMode != "wal") {
        log.Warning("Settings: expected the WAL journal for " + Quoted(target) + ", got " +
                    Quoted(journalMode) + "; writes stay committed at once");
    }
    if (code == SQLITE_OK)
        code = Run("PRAGMA synchronous=NORMAL");
    if (code == SQLITE_OK) {
        code = Run(
            "CREATE TABLE IF NOT EXISTS settings ("
            "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID");
    }
    std::string version;
    if (code == SQLITE_OK)
        code = Run("PRAGMA user_version", &version);
    // Schema version 1 is the table above; a fresh file is stamped with it.
    if (code == SQLITE_OK && version == "0")
        code = Run("PRAGMA user_version=1");
    if (code == SQLITE_OK) {
        code = Prepare("SELECT type, value FROM settings WHERE key = ?1", select);
    }
    if (code == SQLITE_OK) {
        code = Prepare(
            "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
            "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
            upsert);
    }
    if (code == SQLITE_OK)
        code = Prepare("DELETE FROM settings WHERE key = ?1", remove);
    if (code == SQLITE_OK)
        code = Prepare("DELETE FROM settings RETURNING key", removeAll);
    return code;
}

namespace {

using Database = SettingsStore::Database;

// Whether a failure means the file may not be written (rather than that it is damaged).
bool IsPermissionCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM ||
           primary == SQLITE_AUTH;
}

// Whether the path may be written: the process can, and it carries a write permission bit. A
// missing bit is the user's wish that it stay as it is, also for a process (root) that could.
bool MayWrite(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return false;
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && ::access(path.c_str(), W_OK) == 0;
}

// A file URI for `path` with the query given ("mode=ro").
std::string FileUri(const fs::path& path, std::string_view query) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : path.string()) {
        if (std::isalnum(c) != 0 || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xF];
        }
    }
    uri += '?';
    uri += query;
    return uri;
}

std::string Settings(int count) {
    return count == 1 ? std::string("1 setting") : std::to_string(count) + " settings";
}

// What could be carried out of a file.
struct Salvage {
    int copied = 0;
    // Why reading stopped before the end; empty when every row was read.
    std::string stopped;
};

// Copies every settings row that `source` can still read into `target`, as stored. A scan that
// stops at a damaged page is followed by one from the other end, which reaches the rows beyond.
Salvage CopyReadableRows(Database& source, Database& target) {
    Salvage salvage;
    // Lets a file shorter than its header says be read up to where it ends. The connection only
    // reads, so nothing is written through it.
    source.Run("PRAGMA writable_schema=ON");
    std::string hasTable;
    const int found = source.Run("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'settings'",
                                 &hasTable);
    if (found != SQLITE_OK) {
        salvage.stopped = ErrorText(source.handle, found);
        return salvage;
    }
    if (hasTable != "1")
        return salvage;

    Statement insert;
    if (SqlitePrepare(target.handle, "INSERT OR IGNORE INTO settings (key, type, value) VALUES (?1, ?2, ?3)",
                      insert) != SQLITE_OK) {
        salvage.stopped = ErrorText(target.handle, sqlite3_errcode(target.handle));
        return salvage;
    }
    target.Run("BEGIN");
    for (const char* sql : {"SELECT key, type, value FROM settings ORDER BY key",
                            "SELECT key, type, value FROM settings ORDER BY key DESC"}) {
        Statement scan;
        int code = SqlitePrepare(source.handle, sql, scan);
        while (code == SQLITE_OK || code == SQLITE_ROW) {
            if ((code = sqlite3_step(scan.get())) != SQLITE_ROW)
                break;
            StatementScope scope(insert.get());
            for (int column = 0; column < 3; ++column)
                sqlite3_bind_value(insert.get(), column + 1, sqlite3_column_value(scan.get(), column));
            // A row the table refuses (a NULL key) is skipped like an unreadable one.
            if (sqlite3_step(insert.get()) == SQLITE_DONE && sqlite3_changes(target.handle) > 0)
                ++salvage.copied;
        }
        if (code == SQLITE_DONE) {
            salvage.stopped.clear();
            break;
        }
        salvage.stopped = ErrorText(source.handle, code);
    }
    target.Run("COMMIT");
    return salvage;
}

// Opens a file only to read it. Without a journal beside it the file is read as it is,
// touching nothing (not even the files a shared reader makes); with one, the journal is read
// too where it can be shared. SQLite's code of the first read (SQLITE_OK, or the failure with its
// text in `problem`), and `problem` says what the check found.
std::unique_ptr<Database> OpenToRead(const fs::path& file, SettingsStore::OpenCheck check, int& code,
                                     std::string& problem) {
    std::error_code ignored;
    std::vector<const char*> queries{"mode=ro&immutable=1"};
    if (fs::exists(fs::path(file.string() + "-wal"), ignored))
        queries.insert(queries.begin(), "mode=ro");
    code = SQLITE_CANTOPEN;
    std::unique_ptr<Database> source;
    for (const char* query : queries) {
        std::string error;
        source = Database::Connect(FileUri(file, query), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, error);
        code = source ? source->Check(check, problem) : SQLITE_CANTOPEN;
        if (!source)
            problem = error;
        // A journal that cannot be shared (no permission, or another program holds the file
        // locked) leaves the file as it is on disk.
        const int primary = code & 0xff;
        if (!IsPermissionCode(code) && primary != SQLITE_BUSY && primary != SQLITE_LOCKED)
            break;
    }
    return source;
}

// Opens a settings database on `target` (a path, or ":memory:").
std::unique_ptr<Database> OpenTarget(const std::string& target, std::string& error, Logger& log) {
    const bool inMemory = target == ":memory:";
    auto db = Database::Connect(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (!db)
        return nullptr;
    if (const int code = db->Setup(target, inMemory, log); code != SQLITE_OK) {
        error = ErrorText(db->handle, code);
        return nullptr;
    }
    return db;
}

// Renames the file, with its journal files, to "<file>.damaged" ("-2", "-3", ... after it when
// that is taken); the new name, or nullopt with the reason.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
    fs::path aside = file.string() + ".damaged";
    std::error_code failure;
    const auto taken = [&failure](const fs::path& name) {
        return fs::exists(fs::symlink_status(name, failure)) ||
               fs::exists(fs::symlink_status(name.string() + "-wal", failure));
    };
    for (int n = 2; taken(aside); ++n)
        aside = file.string() + ".damaged-" + std::to_string(n);
    fs::rename(file, aside, failure);
    if (failure) {
        error = failure.message();
        return std::nullopt;
    }
    // The journal belongs to the old file: a fresh file must not pick it up.
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path from = file.string() + suffix;
        if (!fs::exists(fs::symlink_status(from, failure)))
            continue;
        fs::rename(from, aside.string() + suffix, failure);
        if (failure) {
            error = "its journal " + from.string() + " stays: " + failure.message();
            return std::nullopt;
        }
    }
    return aside;
}

}  // namespace

// The registered listeners, held through a shared pointer that subscriptions watch weakly. Ids
// come from one counter for both lists and are not reused, so a handle finds its own entry however
// many others have gone. Each function sits behind a shared pointer, so copying a list copies no
// function and keeps a removed listener alive until the round ends.
struct SettingsStore::Listeners {
    template <class Listener>
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<Listener> listener;
    };
    std::vector<Entry<WriteListener>> writes;
    std::vector<Entry<DeleteListener>> deletes;
    std::uint64_t nextId = 1;
};

SettingsStore::SettingsStore(Logger& log, std::filesystem::path file, OpenCheck check)
    : _log(log), _file(std::move(file)), _listeners(std::make_shared<Listeners>()) {
    if (_file.empty()) {
        _log.Error("Settings: no file was given; settings are kept in memory for this run");
    } else {
        Open(check);
    }
    if (_db)
        return;
    _file.clear();
    _readOnly = false;
    std::string error;
    _db = OpenTarget(":memory:", error, _log);
    if (!_db)
        _log.Error("Settings: no in-memory store either (" + error + "); nothing is kept");
}

void SettingsStore::Open(OpenCheck check) {
    const std::string name = _file.string();
    const fs::path folder = _file.has_parent_path() ? _file.parent_path() : fs::path(".");
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    const fs::file_status status = fs::status(_file, ignored);
    const bool folderWritable = MayWrite(folder);
    std::string error;

    if (!fs::exists(status)) {
        if (!folderWritable) {
            _log.Warning("Settings: the folder " + Quoted(folder.string()) + " of " + Quoted(name) +
                         " cannot be written; settings start empty and are kept in memory for this run");
            return;
        }
        _db = OpenTarget(name, error, _log);
        if (!_db) {
            _log.Error("Settings: could not create " + Quoted(name) + " as a settings database: " + error +
                       "; settings are kept in memory for this run");
        }
        return;
    }

    if (!fs::is_regular_file(status)) {
        const auto aside = folderWritable ? MoveAside(_file, error) : std::nullopt;
        if (!folderWritable)
            error = "its folder cannot be written";
        if (aside)
            _db = OpenTarget(name, error, _log);
        if (!_db) {
            _log.Error("Settings: expected a settings database at " + Quoted(name) +
                       ", found something that is not a file; " +
                       (aside ? "it is kept as " + Quoted(aside->string()) + ", but " : std::string()) +
                       "no database could be made there (" + error + "); settings are kept in memory for this run");
            return;
        }
        _log.Error("Settings: expected a settings database at " + Quoted(name) +
                   ", found something that is not a file; it is kept as " + Quoted(aside->string()) +
                   " and a fresh database is started");
        return;
    }

    if (!folderWritable || !MayWrite(_file)) {
        OpenReadOnly(check, !MayWrite(_file) ? "the file may not be written" : "its folder may not be written");
        return;
    }

    const bool empty = fs::file_size(_file, ignored) == 0;
    std::string problem;
    auto db = Database::Connect(name, SQLITE_OPEN_READWRITE, error);
    int code = db ? db->Check(check, problem) : SQLITE_CANTOPEN;
    if (db && code == SQLITE_OK && problem.empty()) {
        code = db->Setup(name, false, _log);
        if (code == SQLITE_OK) {
            _db = std::move(db);
            if (empty)
                _log.Warning("Settings: " + Quoted(name) + " was an empty file; it now holds a fresh database");
            return;
        }
        problem = ErrorText(db->handle, code);
    }
    if (!db)
        problem = error;
    db.reset();
    if (IsPermissionCode(code)) {
        OpenReadOnly(check, "it cannot be opened for writing: " + problem);
        return;
    }
    // Only a file SQLite calls damaged is moved; one that is busy or failed to be read for another
    // reason is only read, for this run.
    const int primary = code & 0xff;
    if (code != SQLITE_OK && primary != SQLITE_CORRUPT && primary != SQLITE_NOTADB && primary != SQLITE_FORMAT) {
        OpenReadOnly(check, "it could not be opened: " + problem);
        return;
    }

    const std::string found = "Settings: " + Quoted(name) + " fails SQLite's check (" + problem + ")";
    const auto aside = MoveAside(_file, error);
    if (!aside) {
        OpenReadOnly(check, "it could not be moved aside: " + error);
        return;
    }
    _db = OpenTarget(name, error, _log);
    int sourceCode = SQLITE_OK;
    std::string sourceProblem;
    const auto source = OpenToRead(*aside, OpenCheck::None, sourceCode, sourceProblem);
    Salvage salvage;
    if (!source || IsPermissionCode(sourceCode)) {
        salvage.stopped = sourceProblem;
    } else if (_db) {
        salvage = CopyReadableRows(*source, *_db);
    }
    const std::string rest = salvage.stopped.empty() ? "" : " (the rest could not be read: " + salvage.stopped + ")";
    if (!_db) {
        _log.Error(found + "; it is kept as " + Quoted(aside->string()) + ", but no fresh database could be made (" +
                   error + "); settings are kept in memory for this run");
        return;
    }
    _log.Error(found + "; it is kept as " + Quoted(aside->string()) + ", and what could still be read (" +
               Settings(salvage.copied) + ") is carried into a fresh " + Quoted(name) + rest);
}

void SettingsStore::OpenReadOnly(OpenCheck check, const std::string& why) {
    const std::string name = _file.string();
    std::string error;
    std::string problem;
    int code = SQLITE_OK;
    const auto source = OpenToRead(_file, check, code, problem);
    _db = OpenTarget(":memory:", error, _log);
    Salvage salvage;
    if (_db && source && !IsPermissionCode(code))
        salvage = CopyReadableRows(*source, *_db);
    else
        salvage.stopped = problem;
    if (!_db)
        return;
    _readOnly = true;
    if (IsPermissionCode(code)) {
        _log.Error("Settings: " + Quoted(name) + " is read-only (" + why + ") and cannot be read either (" + problem +
                   "); settings start empty, are kept in memory for this run, and the file is left as it is");
        return;
    }
    const std::string rest = salvage.stopped.empty() ? "" : " (the rest could not be read: " + salvage.stopped + ")";
    if (problem.empty() && salvage.stopped.empty()) {
        _log.Warning("Settings: " + Quoted(name) + " is read-only (" + why + "); what it holds is read (" +
                     Settings(salvage.copied) + "), and changes are kept in memory for this run");
        return;
    }
    _log.Error("Settings: " + Quoted(name) + " is read-only (" + why + ") and fails SQLite's check (" +
               (problem.empty() ? salvage.stopped : problem) + "); what could still be read (" +
               Settings(salvage.copied) + ") is kept in memory for this run, and the file is left as it is" + rest);
}

// Defined here because Database and Listeners are incomplete types in the header, and the unique
// pointer needs the whole Database to delete it.
SettingsStore::~SettingsStore() = default;

// Reads one row by key. An absent key, a failed read and a store without a database all give
// nullopt; only the failed read is logged.
std::optional<SettingsStore::StoredValue> SettingsStore::Find(std::string_view key) const {
    if (!_db)
        return std::nullopt;
    sqlite3_stmt* select = _db->select.get();
    StatementScope scope(select);
    int code = BindText(select, 1, key);
    if (code == SQLITE_OK)
        code = sqlite3_step(select);
    if (code == SQLITE_DONE)
        return std::nullopt;
    if (code != SQLITE_ROW) {
        _log.Error("Settings: could not read key " + Quoted(key) + ": " +
                   ErrorText(_db->handle, code));
        return std::nullopt;
    }
    // The columns are copied out before scope resets the statement, since SQLite's pointers to
    // column text do not survive the reset.
    StoredValue found;
    // A number outside the enum passes through the cast unchanged. It equals none of the tags the
    // getters ask for, so they return their defaults.
    found.type = static_cast<ValueType>(sqlite3_column_int(select, 0));
    switch (sqlite3_column_type(select, 1)) {
        case SQLITE_INTEGER:
            found.number = sqlite3_column_int64(select, 1);
            break;
        case SQLITE_TEXT:
            found.text = ColumnText(select, 1);
            break;
        // Anything else was not written by this store: no type matches it.
        default:
            found.type = ValueType::Unknown;
            break;
    }
    return found;
}

std::int32_t SettingsStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const auto found = Find(key);
    if (!found || found->type != ValueType::Int)
        return defaultValue;
    // The column holds 64 bits. Without this check a stored 3000000000 would come back as
    // -1294967296; with it the caller gets the default.
    if (found->number < std::numeric_limits<std::int32_t>::min() ||
        found->number > std::numeric_limits<std::int32_t>::max()) {
        return defaultValue;
    }
    return static_cast<std::int32_t>(found->number);
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto found = Find(key);
    if (!found || found->type != ValueType::Float)
        return defaultValue;
    // Undoes SetFloat: the low 32 bits are the float's own bits, so 1065353216 (0x3F800000) reads
    // back as 1.0.
    return std::bit_cast<float>(static_cast<std::uint32_t>(found->number));
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto found = Find(key);
    if (!found || found->type != ValueType::Text)
        return std::string(defaultValue);
    return std::move(found->text);
}

// True for a key of any stored type, so a getter of another type can still return its default. A
// read that fails counts as absent.
bool SettingsStore::HasKey(std::string_view key) const {
    return Find(key).has_value();
}

void SettingsStore::SetInt(std::string_view key, std::int32_t value) {
    Write(key, ValueType::Int, value, {}, IntText(value));
}

void SettingsStore::SetFloat(std::string_view key, float value) {
    // The bits go through an unsigned type, so the stored number is never negative: -0.0 is stored
    // as 2147483648 and keeps its sign on the way back.
    Write(key, ValueType::Float, std::bit_cast<std::uint32_t>(value), {}, FloatText(value));
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    Write(key, ValueType::Text, 0, value, std::string(value));
}

void SettingsStore::Write(std::string_view key, ValueType type, std::int64_t number,
                          std::string_view text, const std::string& valueText) {
    if (!_db)
        return;
    sqlite3_stmt* upsert = _db->upsert.get();
    {
        StatementScope scope(upsert);
        int code = BindText(upsert, 1, key);
        if (code == SQLITE_OK)
            code = sqlite3_bind_int(upsert, 2, static_cast<int>(type));
        if (code == SQLITE_OK) {
            code = type == ValueType::Text ? BindText(upsert, 3, text)
                                           : sqlite3_bind_int64(upsert, 3, number);
        }
        if (code == SQLITE_OK)
            code = sqlite3_step(upsert);
        if (code != SQLITE_DONE) {
            _log.Error("Settings: could not write key " + Quoted(key) + " to " +
                       Quoted(InMemory() ? "memory" : _file.string()) + ": " +
                       ErrorText(_db->handle, code));
            return;
        }
    }
    NotifyWrite(std::string(key), valueText);
}

void SettingsStore::DeleteKey(std::string_view key) {
    if (!_db)
        return;
    sqlite3_stmt* remove = _db->remove.get();
    {
        StatementScope scope(remove);
        int code = BindText(remove, 1, key);
        if (code == SQLITE_OK)
            code = sqlite3_step(remove);
        if (code != SQLITE_DONE) {
            _log.Error("Settings: could not delete key " + Quoted(key) + ": " +
                       ErrorText(_db->handle, code));
            return;
        }
        // The count belongs to the connection's latest change, so it is read right after the step.
        // Zero means the key did not exist, and then no listener is called.
        if (sqlite3_changes(_db->handle) == 0)
            return;
    }
    // An own copy, so the name stays the same through both rounds even if a listener changes the
    // text the caller's view points at.
    const std::string deleted(key);
    NotifyWrite(deleted, {});
    NotifyDelete(deleted);
}

// Gathers the removed keys first and announces them after the statement is reset. By the first
// call every old row is gone, so a listener may already write new ones. When the statement fails,
// nothing is announced.
void SettingsStore::DeleteAll() {
    if (!_db)
        return;
    sqlite3_stmt* removeAll = _db->removeAll.get();
    std::vector<std::string> deleted;
    {
        StatementScope scope(removeAll);
        int code;
        while ((code = sqlite3_step(removeAll)) == SQLITE_ROW) {
            deleted.push_back(ColumnText(removeAll, 0));
        }
        if (code != SQLITE_DONE) {
            _log.Error("Settings: could not delete all keys: " + ErrorText(_db->handle, code));
            return;
        }
    }
    for (const std::string& key : deleted) {
        NotifyWrite(key, {});
        NotifyDelete(key);
    }
}

void SettingsStore::Flush() {
    if (!_db || InMemory())
        return;
    // A passive checkpoint waits for no reader or writer. It moves what it can, and the rest stays
    // in the journal for a later one.
    const int code = sqlite3_wal_checkpoint_v2(_db->handle, nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                               nullptr, nullptr);
    if (code != SQLITE_OK) {
        _log.Warning("Settings: checkpoint of " + Quoted(_file.string()) +
                     " failed: " + ErrorText(_db->handle, code) + "; the writes are kept");
    }
}

// The subscription finds its entry by id, not by position, since positions shift as others are
// removed. It holds the list weakly, so dropping it after the store is gone does nothing.
Subscription SettingsStore::AddWriteListener(WriteListener listener) {
    const std::uint64_t id = _listeners->nextId++;
    _listeners->writes.push_back({id, std::make_shared<WriteListener>(std::move(listener))});
    std::weak_ptr<Listeners> weak = _listeners;
    return Subscription([weak, id] {
        if (auto listeners = weak.lock()) {
            std::erase_if(listeners->writes, [id](const auto& entry) { return entry.id == id; });
        }
    });
}

// Works like AddWriteListener on the other list, so a listener for both events needs two
// subscriptions.
Subscription SettingsStore::AddDeleteListener(DeleteListener listener) {
    const std::uint64_t id = _listeners->nextId++;
    _listeners->deletes.push_back({id, std::make_shared<DeleteListener>(std::move(listener))});
    std::weak_ptr<Listeners> weak = _listeners;
    return Subscription([weak, id] {
        if (auto listeners = weak.lock()) {
            std::erase_if(listeners->deletes, [id](const auto& entry) { return entry.id == id; });
        }
    });
}

void SettingsStore::NotifyWrite(const std::string& key, const std::string& valueText) {
    // A copy, so that a listener may add or remove listeners while it is called.
    const auto entries = _listeners->writes;
    // A listener removed during the round is still called in it, and one added during the round
    // waits for the next write.
    for (const auto& entry : entries) {
        // Caught for each listener, so one that throws a std::exception does not keep the others
        // from being called.
        try {
            (*entry.listener)(key, valueText);
        } catch (const std::exception& error) {
            _log.Exception(error, "SettingsStore write listener");
        }
    }
}

// Takes a copy of the list and logs exceptions one by one, as NotifyWrite does.
void SettingsStore::NotifyDelete(const std::string& key) {
    const auto entries = _listeners->deletes;
    for (const auto& entry : entries) {
        try {
            (*entry.listener)(key);
        } catch (const std::exception& error) {
            _log.Exception(error, "SettingsStore delete listener");
        }
    }
}

}  // namespace blush
