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
// Opening never fails the game (see the constructor); whatever the file's state, the store ends
// up usable, and one log line says what was found and what was done.
//
// Main thread only: the store holds one connection and reuses its prepared statements.
class SettingsStore {
public:
    // How much of the file is checked when it is opened. Quick (the default) finds damaged pages
    // and broken b-trees; Full also compares every index with its table; None trusts the file.
    enum class OpenCheck { None, Quick, Full };

    // Called after a write with the key and the value as text: integers in decimal, floats as the
    // shortest text that reads back as the same float, texts as they are. A deletion calls it
    // with an empty value (and then calls the delete listeners).
    using WriteListener = std::function<void(const std::string& key, const std::string& valueText)>;
    // Called after a key is deleted (by DeleteKey or DeleteAll, once per key that existed).
    using DeleteListener = std::function<void(const std::string& key)>;

    // Opens or creates the file (and its folder), and checks it:
    //  - a file that fails the check, is not a database, or a folder in its place is renamed to
    //    "<file>.damaged" (or "<file>.damaged-2", "-3", ...; never deleted); the settings that can still be read
    //    from it go into a fresh file;
    //  - a file or folder that cannot be written, or has no write permission bit (which counts
    //    as the user's wish even where the process could write, as root can), is only read: its
    //    settings are copied into memory, and writes stay in memory for this run;
    //  - when nothing works, an empty in-memory store serves the run.
    // Each case logs one line (an error for damage, a warning for read-only); a healthy file none.
    SettingsStore(Logger& log, std::filesystem::path file, OpenCheck check = OpenCheck::Quick);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The file the settings were read from; empty when there was none to use.
    const std::filesystem::path& File() const { return _file; }
    // Whether changes are kept in memory only, for this run (no usable file, or a read-only one).
    bool InMemory() const { return _file.empty() || _readOnly; }
    // Whether the file was read but may not be written.
    bool ReadOnly() const { return _readOnly; }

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

    // The connection behind a store; defined with the store's code.
    struct Database;

private:
    struct Listeners;

    // The stored type tag; floats are kept as their IEEE-754 bits in the number.
    enum class ValueType : std::int32_t { Unknown = 0, Int = 1, Float = 2, Text = 3 };
    struct StoredValue {
        ValueType type = ValueType::Int;
        std::int64_t number = 0;
        std::string text;
    };

    void Open(OpenCheck check);
    void OpenReadOnly(OpenCheck check, const std::string& why);
    std::optional<StoredValue> Find(std::string_view key) const;
    void Write(std::string_view key, ValueType type, std::int64_t number, std::string_view text,
               const std::string& valueText);
    void NotifyWrite(const std::string& key, const std::string& valueText);
    void NotifyDelete(const std::string& key);

    Logger& _log;
    std::filesystem::path _file;
    bool _readOnly = false;
    std::unique_ptr<Database> _db;
    std::shared_ptr<Listeners> _listeners;
};

}  // namespace blush
