#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Subscription.h"

namespace blush {

class Logger;

// Stored settings: integers, floats and texts by key, kept in one SQLite file.
//
// Every Set* and Delete* is committed at once (WAL journal, synchronous=NORMAL): a crash of the
// game loses nothing, a power loss at most the last few writes, and no value is ever half
// written. A key holds one type at a time; reading it as another type returns the caller's
// default. Keys and texts are arbitrary bytes (UTF-8 in practice) and round-trip exactly; floats
// round-trip bit for bit.
//
// Main thread only: the store holds one connection and reuses its prepared statements.
class SettingsStore {
public:
    // Called after a write with the key and the value as text: integers in decimal, floats as the
    // shortest text that reads back as the same float, texts as they are. A deletion calls it
    // with an empty value (and then calls the delete listeners).
    using WriteListener = std::function<void(const std::string& key, const std::string& valueText)>;
    // Called after a key is deleted (by DeleteKey or DeleteAll, once per key that existed).
    using DeleteListener = std::function<void(const std::string& key)>;

    // Opens or creates the file (and its folder). When the file cannot be opened or is not a
    // settings database, logs an error and keeps the settings in memory for this run.
    SettingsStore(Logger& log, std::filesystem::path file);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The file in use; empty when the store fell back to memory.
    const std::filesystem::path& File() const { return _file; }
    bool InMemory() const { return _file.empty(); }

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // A write replaces the key's value and type. A failed write is logged and changes nothing.
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes are already committed; this only moves the journal into the main file (a checkpoint).
    void Flush();

    // Listeners run in registration order; dropping the handle removes the listener.
    [[nodiscard]] Subscription AddWriteListener(WriteListener listener);
    [[nodiscard]] Subscription AddDeleteListener(DeleteListener listener);

private:
    struct Database;
    struct Listeners;

    // The stored type tag; floats are kept as their IEEE-754 bits in the number.
    enum class ValueType : std::int32_t { Unknown = 0, Int = 1, Float = 2, Text = 3 };
    struct StoredValue {
        ValueType type = ValueType::Int;
        std::int64_t number = 0;
        std::string text;
    };

    std::optional<StoredValue> Find(std::string_view key) const;
    void Write(std::string_view key, ValueType type, std::int64_t number, std::string_view text,
               const std::string& valueText);
    void NotifyWrite(const std::string& key, const std::string& valueText);
    void NotifyDelete(const std::string& key);

    Logger& _log;
    std::filesystem::path _file;
    std::unique_ptr<Database> _db;
    std::shared_ptr<Listeners> _listeners;
};

}  // namespace blush
