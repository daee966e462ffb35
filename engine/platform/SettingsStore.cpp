#include "engine/platform/SettingsStore.h"

#include <bit>
#include <charconv>
#include <exception>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include <sqlite3.h>

#include "engine/platform/SqliteStatement.h"

#include "engine/core/Log.h"

namespace blush {

namespace {

constexpr int kBusyTimeoutMs = 200;

using Statement = SqliteStatement;
using StatementScope = SqliteStatementScope;

// The bound bytes must outlive the step: every caller resets the statement before returning.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // A null pointer would bind SQL NULL; an empty text must stay an empty text.
    const char* data = text.data() != nullptr ? text.data() : "";
    return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    return data != nullptr ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

std::string ErrorText(sqlite3* db, int code) {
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
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string FloatText(float value) {
    char buffer[32];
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
        Statement statement(raw);
        if (code != SQLITE_OK)
            return code;
        while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
            if (firstValue != nullptr) {
                *firstValue = ColumnText(raw, 0);
                firstValue = nullptr;
            }
        }
        return code == SQLITE_DONE ? SQLITE_OK : code;
    }

    int Prepare(const char* sql, Statement& statement) { return SqlitePrepare(handle, sql, statement); }

    // Opens the file (or ":memory:"), sets the journal and the schema and prepares the
    // statements. On failure returns the reason and leaves nothing open.
    static std::unique_ptr<Database> Open(const std::string& target, bool inMemory,
                                          std::string& error, Logger& log);
};

std::unique_ptr<SettingsStore::Database> SettingsStore::Database::Open(const std::string& target,
                                                                       bool inMemory,
                                                                       std::string& error,
                                                                       Logger& log) {
    auto db = std::make_unique<Database>();
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int code = sqlite3_open_v2(target.c_str(), &db->handle, flags, nullptr);
    if (code != SQLITE_OK) {
        error = ErrorText(db->handle, code);
        return nullptr;
    }
    sqlite3_extended_result_codes(db->handle, 1);
    sqlite3_busy_timeout(db->handle, kBusyTimeoutMs);

    // The first statement reads the file, so a file that is not a database fails here.
    std::string journalMode;
    code = db->Run("PRAGMA journal_mode=WAL", &journalMode);
    if (code == SQLITE_OK && !inMemory && journalMode != "wal") {
        log.Warning("Settings: expected the WAL journal for " + Quoted(target) + ", got " +
                    Quoted(journalMode) + "; writes stay committed at once");
    }
    if (code == SQLITE_OK)
        code = db->Run("PRAGMA synchronous=NORMAL");
    if (code == SQLITE_OK) {
        code = db->Run(
            "CREATE TABLE IF NOT EXISTS settings ("
            "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID");
    }
    std::string version;
    if (code == SQLITE_OK)
        code = db->Run("PRAGMA user_version", &version);
    // Schema version 1 is the table above; a fresh file is stamped with it.
    if (code == SQLITE_OK && version == "0")
        code = db->Run("PRAGMA user_version=1");
    if (code == SQLITE_OK) {
        code = db->Prepare("SELECT type, value FROM settings WHERE key = ?1", db->select);
    }
    if (code == SQLITE_OK) {
        code = db->Prepare(
            "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
            "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
            db->upsert);
    }
    if (code == SQLITE_OK)
        code = db->Prepare("DELETE FROM settings WHERE key = ?1", db->remove);
    if (code == SQLITE_OK)
        code = db->Prepare("DELETE FROM settings RETURNING key", db->removeAll);
    if (code != SQLITE_OK) {
        error = ErrorText(db->handle, code);
        return nullptr;
    }
    return db;
}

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

SettingsStore::SettingsStore(Logger& log, std::filesystem::path file)
    : _log(log), _file(std::move(file)), _listeners(std::make_shared<Listeners>()) {
    std::string error;
    if (_file.empty()) {
        error = "no file was given";
    } else {
        std::error_code ignored;
        if (_file.has_parent_path())
            std::filesystem::create_directories(_file.parent_path(), ignored);
        _db = Database::Open(_file.string(), false, error, _log);
    }
    if (_db)
        return;

    _log.Error("Settings: could not open " + Quoted(_file.string()) +
               " as a settings database: " + error + "; settings are kept in memory for this run");
    _file.clear();
    _db = Database::Open(":memory:", true, error, _log);
    if (!_db)
        _log.Error("Settings: no in-memory store either (" + error + "); nothing is kept");
}

SettingsStore::~SettingsStore() = default;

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
    StoredValue found;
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
    return std::bit_cast<float>(static_cast<std::uint32_t>(found->number));
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto found = Find(key);
    if (!found || found->type != ValueType::Text)
        return std::string(defaultValue);
    return std::move(found->text);
}

bool SettingsStore::HasKey(std::string_view key) const {
    return Find(key).has_value();
}

void SettingsStore::SetInt(std::string_view key, std::int32_t value) {
    Write(key, ValueType::Int, value, {}, IntText(value));
}

void SettingsStore::SetFloat(std::string_view key, float value) {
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
                       Quoted(InMemory() ? ":memory:" : _file.string()) + ": " +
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
        if (sqlite3_changes(_db->handle) == 0)
            return;
    }
    const std::string deleted(key);
    NotifyWrite(deleted, {});
    NotifyDelete(deleted);
}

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
    const int code = sqlite3_wal_checkpoint_v2(_db->handle, nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                               nullptr, nullptr);
    if (code != SQLITE_OK) {
        _log.Warning("Settings: checkpoint of " + Quoted(_file.string()) +
                     " failed: " + ErrorText(_db->handle, code) + "; the writes are kept");
    }
}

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
    for (const auto& entry : entries) {
        try {
            (*entry.listener)(key, valueText);
        } catch (const std::exception& error) {
            _log.Exception(error, "SettingsStore write listener");
        }
    }
}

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
