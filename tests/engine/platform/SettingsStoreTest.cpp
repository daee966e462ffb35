#include "engine/platform/SettingsStore.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "tests/support/TempFolder.h"

#include "engine/core/Log.h"

namespace blush {
namespace {

using test::ScopedEnvironment;
using test::TempFolder;

namespace fs = std::filesystem;

class SettingsStoreTest : public ::testing::Test {
protected:
    SettingsStoreTest() {
        log.SetEcho(nullptr);
        subscription = log.AddListener([this](const LogMessage& line) { lines.push_back(line); });
    }
    std::vector<std::string> Errors() const {
        std::vector<std::string> errors;
        for (const LogMessage& line : lines) {
            if (line.type == LogType::Error)
                errors.push_back(line.text);
        }
        return errors;
    }

    TempFolder folder;
    fs::path file = folder.Path() / "settings.db";
    Logger log;
    std::vector<LogMessage> lines;
    Subscription subscription;
};

const std::vector<std::string> kAwkwardTexts = {
    "plain",
    "",
    "it's \"quoted\" `twice`",
    "x'); DROP TABLE settings; --",
    "semi;colons;and\nnew\r\nlines\ttabs",
    "unicode: d\u00e9j\u00e0 vu \u65e5\u672c\u8a9e \U0001F484",
    std::string("nul\0inside\0", 11),
    std::string(100000, 'z'),
};

TEST_F(SettingsStoreTest, ValuesSurviveCloseAndReopen) {
    const std::vector<std::int32_t> ints = {0, -1, 42, std::numeric_limits<std::int32_t>::min(),
                                            std::numeric_limits<std::int32_t>::max()};
    const std::vector<float> floats = {0.1f,
                                       -0.0f,
                                       1.0f / 3.0f,
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::lowest(),
                                       std::numeric_limits<float>::infinity(),
                                       std::numeric_limits<float>::quiet_NaN()};
    {
        SettingsStore store(log, file);
        ASSERT_FALSE(store.InMemory());
        for (std::size_t i = 0; i < kAwkwardTexts.size(); ++i) {
            // The awkward texts serve as keys and as values, paired off differently.
            store.SetString(kAwkwardTexts[i], kAwkwardTexts[kAwkwardTexts.size() - 1 - i]);
        }
        store.SetString("empty view", std::string_view{});
        for (std::size_t i = 0; i < ints.size(); ++i)
            store.SetInt("int " + std::to_string(i), ints[i]);
        for (std::size_t i = 0; i < floats.size(); ++i) {
            store.SetFloat("float " + std::to_string(i), floats[i]);
        }
    }
    SettingsStore reopened(log, file);
    for (std::size_t i = 0; i < kAwkwardTexts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(reopened.HasKey(kAwkwardTexts[i]));
        EXPECT_EQ(reopened.GetString(kAwkwardTexts[i], "default"),
                  kAwkwardTexts[kAwkwardTexts.size() - 1 - i]);
    }
    EXPECT_EQ(reopened.GetString("empty view", "default"), "");
    for (std::size_t i = 0; i < ints.size(); ++i) {
        EXPECT_EQ(reopened.GetInt("int " + std::to_string(i), 7), ints[i]) << i;
    }
    for (std::size_t i = 0; i < floats.size(); ++i) {
        const float read = reopened.GetFloat("float " + std::to_string(i), 7.0f);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(floats[i])) << i;
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(SettingsStoreTest, WriteIsCommittedAtOnceInWalMode) {
    SettingsStore writer(log, file);
    writer.SetInt("coins", 250);
    writer.SetString("name", "Ada");
    // A second connection sees the writes while the first is still open: nothing waits for a
    // flush or a close.
    SettingsStore reader(log, file);
    EXPECT_EQ(reader.GetInt("coins"), 250);
    EXPECT_EQ(reader.GetString("name"), "Ada");
    EXPECT_TRUE(fs::exists(folder.Path() / "settings.db-wal"));
    writer.Flush();
    EXPECT_EQ(reader.GetInt("coins"), 250);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(SettingsStoreTest, ReadingAnotherTypeReturnsTheDefault) {
    SettingsStore store(log, file);
    store.SetInt("int", 5);
    store.SetFloat("float", 2.5f);
    store.SetString("text", "12");

    struct Case {
        const char* key;
        bool readsAsInt, readsAsFloat, readsAsText;
    };
    const Case cases[] = {{"int", true, false, false},
                          {"float", false, true, false},
                          {"text", false, false, true},
                          {"missing", false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.GetInt(c.key, -9) != -9, c.readsAsInt);
        EXPECT_EQ(store.GetFloat(c.key, -9.0f) != -9.0f, c.readsAsFloat);
        EXPECT_EQ(store.GetString(c.key, "none") != "none", c.readsAsText);
    }

    // A write of another type replaces the type too.
    store.SetString("int", "now text");
    EXPECT_EQ(store.GetInt("int", -9), -9);
    EXPECT_EQ(store.GetString("int"), "now text");
}

TEST_F(SettingsStoreTest, DeleteKeyAndDeleteAllLastAcrossReopen) {
    {
        SettingsStore store(log, file);
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetString("c", "3");
        store.DeleteKey("a");
        store.DeleteKey("never there");
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("a", -1), -1);
        EXPECT_TRUE(store.HasKey("b"));
    }
    {
        SettingsStore store(log, file);
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("b"), 2);
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_FALSE(store.HasKey("c"));
    }
    SettingsStore store(log, file);
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("c"));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(SettingsStoreTest, ListenersSeeEveryChangeAsText) {
    SettingsStore store(log, file);
    std::vector<std::pair<std::string, std::string>> writes;
    std::vector<std::string> deletes;
    auto writeSubscription = store.AddWriteListener(
        [&](const std::string& key, const std::string& value) { writes.emplace_back(key, value); });
    auto deleteSubscription =
        store.AddDeleteListener([&](const std::string& key) { deletes.push_back(key); });

    store.SetInt("level", -12);
    store.SetFloat("volume", 0.1f);
    store.SetString("line", std::string("a\nb\0c", 5));
    store.DeleteKey("level");
    store.DeleteKey("missing");  // nothing changes, nothing is reported
    store.DeleteAll();

    using Write = std::pair<std::string, std::string>;
    const std::vector<Write> expectedWrites = {
        {"level", "-12"}, {"volume", "0.1"}, {"line", std::string("a\nb\0c", 5)}, {"level", ""}};
    ASSERT_EQ(writes.size(), 6u);
    EXPECT_EQ(std::vector<Write>(writes.begin(), writes.begin() + 4), expectedWrites);
    // DeleteAll reports each key that was there, in no particular order.
    std::vector<Write> cleared(writes.begin() + 4, writes.end());
    std::sort(cleared.begin(), cleared.end());
    EXPECT_EQ(cleared, (std::vector<Write>{{"line", ""}, {"volume", ""}}));
    std::sort(deletes.begin() + 1, deletes.end());
    EXPECT_EQ(deletes, (std::vector<std::string>{"level", "line", "volume"}));

    // The float text reads back as the same float.
    float parsed = 0.0f;
    std::from_chars(expectedWrites[1].second.data(),
                    expectedWrites[1].second.data() + expectedWrites[1].second.size(), parsed);
    EXPECT_EQ(parsed, 0.1f);

    writeSubscription.Reset();
    store.SetInt("after", 1);
    EXPECT_EQ(writes.size(), 6u);
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void PutBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The names in a folder other than `except`, sorted.
std::vector<std::string> NamesIn(const fs::path& folder, const std::string& except = {}) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename() != except)
            names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// What was kept beside the file: "<name>.damaged" and its numbered followers.
std::vector<fs::path> KeptAside(const fs::path& file) {
    std::vector<fs::path> found;
    const std::string prefix = file.filename().string() + ".damaged";
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix) && !name.ends_with("-wal") && !name.ends_with("-shm"))
            found.push_back(entry.path());
    }
    return found;
}

// Restores write permission to what a test made read-only, so its folder can be removed.
class WriteBack {
public:
    explicit WriteBack(fs::path path) : _path(std::move(path)) {}
    ~WriteBack() {
        std::error_code ignored;
        fs::permissions(_path, fs::perms::owner_write, fs::perm_options::add, ignored);
    }
    WriteBack(const WriteBack&) = delete;
    WriteBack& operator=(const WriteBack&) = delete;

private:
    fs::path _path;
};

TEST_F(SettingsStoreTest, WhatCannotBeUsedIsKeptAsideAndAFreshFileStarts) {
    struct Case {
        const char* name;
        void (*make)(const fs::path& file);
    };
    const Case cases[] = {
        {"a folder in its place",
         [](const fs::path& f) {
             fs::create_directories(f);
             PutBytes(f / "inside", "kept");
         }},
        {"garbage bytes",
         [](const fs::path& f) {
             std::string bytes;
             for (int i = 0; i < 8192; ++i)
                 bytes += static_cast<char>((i * 131 + 7) % 256);
             PutBytes(f, bytes);
         }},
        {"a database header followed by garbage",
         [](const fs::path& f) {
             std::string bytes("SQLite format 3", 16);
             bytes.resize(4096, '\x5a');
             PutBytes(f, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        const fs::path path = folder.Path() / c.name / "settings.db";
        fs::create_directories(path.parent_path());
        c.make(path);
        const std::string before = fs::is_regular_file(path) ? Bytes(path) : "";
        {
            SettingsStore store(log, path);
            const auto errors = Errors();
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find(path.string()), std::string::npos) << errors[0];
            EXPECT_FALSE(store.InMemory());
            store.SetInt("CurrentLevel", 4);
        }
        // What was there is kept beside, as it was.
        const auto aside = KeptAside(path);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_NE(Errors()[0].find(aside[0].string()), std::string::npos) << Errors()[0];
        if (before.empty()) {
            EXPECT_EQ(Bytes(aside[0] / "inside"), "kept");
        } else {
            EXPECT_EQ(Bytes(aside[0]), before);
        }
        // The fresh file is a settings database like any other.
        SettingsStore reopened(log, path);
        EXPECT_EQ(reopened.GetInt("CurrentLevel"), 4);
        EXPECT_EQ(Errors().size(), 1u);
    }
}

TEST_F(SettingsStoreTest, AFileWhereItsFolderShouldBeGivesAnErrorAndAWorkingMemoryStore) {
    const fs::path blocker = folder.Path() / "not a folder";
    PutBytes(blocker, "not a folder");
    SettingsStore store(log, blocker / "settings.db");
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find((blocker / "settings.db").string()), std::string::npos) << errors[0];
    EXPECT_TRUE(store.InMemory());

    store.SetInt("coins", 3);
    store.SetString("name", "Ada");
    EXPECT_EQ(store.GetInt("coins"), 3);
    EXPECT_EQ(store.GetString("name"), "Ada");
    store.DeleteKey("coins");
    EXPECT_FALSE(store.HasKey("coins"));
    store.Flush();
    EXPECT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Bytes(blocker), "not a folder");
}

// "k000" to "k399".
std::string NumberedKey(int i) {
    std::string key = std::to_string(i);
    return "k" + std::string(3 - key.size(), '0') + key;
}

// Keys "k000" to "k399", each with a value long enough to spread them over many pages.
void WriteNumberedKeys(Logger& log, const fs::path& file) {
    SettingsStore store(log, file);
    for (int i = 0; i < 400; ++i)
        store.SetString(NumberedKey(i), NumberedKey(i) + std::string(120, 'v'));
    store.SetInt("CurrentLevel", 12);
}

TEST_F(SettingsStoreTest, ADamagedFileIsKeptAsideAndWhatCanBeReadIsCarriedOver) {
    struct Case {
        const char* name;
        // Damages the file's bytes.
        void (*damage)(std::string& bytes);
        std::vector<std::string> readable;
        std::vector<std::string> lost;
    };
    const Case cases[] = {
        {"one page in the middle overwritten",
         [](std::string& bytes) {
             const std::size_t at = bytes.find("k200v");
             ASSERT_NE(at, std::string::npos);
             const std::size_t page = at / 4096 * 4096;
             for (std::size_t i = page; i < page + 4096; ++i)
                 bytes[i] = static_cast<char>(i * 37 % 251);
         },
         {"CurrentLevel", "k000", "k399"},
         {"k200"}},
        {"cut off after half its pages",
         [](std::string& bytes) { bytes.resize(bytes.size() / 2 / 4096 * 4096); },
         {"CurrentLevel", "k000"},
         {"k399"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        const fs::path path = folder.Path() / c.name / "settings.db";
        WriteNumberedKeys(log, path);
        ASSERT_FALSE(fs::exists(path.string() + "-wal"));
        std::string bytes = Bytes(path);
        c.damage(bytes);
        PutBytes(path, bytes);
        {
            SettingsStore store(log, path);
            const auto errors = Errors();
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find("fails SQLite's check"), std::string::npos) << errors[0];
            EXPECT_FALSE(store.InMemory());
            EXPECT_EQ(store.GetInt("CurrentLevel"), 12);
            for (const std::string& key : c.readable)
                EXPECT_TRUE(store.HasKey(key)) << key;
            for (const std::string& key : c.lost)
                EXPECT_FALSE(store.HasKey(key)) << key;
            // What is carried over is what was written, nothing else.
            for (int i = 0; i < 400; ++i) {
                if (store.HasKey(NumberedKey(i))) {
                    EXPECT_EQ(store.GetString(NumberedKey(i)), NumberedKey(i) + std::string(120, 'v'));
                }
            }
        }
        const auto aside = KeptAside(path);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(Bytes(aside[0]), bytes);
        // The fresh file passes the check.
        SettingsStore reopened(log, path, SettingsStore::OpenCheck::Full);
        EXPECT_EQ(reopened.GetInt("CurrentLevel"), 12);
        EXPECT_EQ(Errors().size(), 1u);
    }
}

TEST_F(SettingsStoreTest, AReadOnlyFileIsReadAndChangesStayInMemoryWithOneWarning) {
    struct Case {
        const char* name;
        bool folderToo;  // the folder is made read-only instead of the file
    };
    for (const Case c : {Case{"a file without a write bit", false}, Case{"a folder without a write bit", true}}) {
        SCOPED_TRACE(c.name);
        lines.clear();
        const fs::path path = folder.Path() / c.name / "settings.db";
        {
            SettingsStore store(log, path);
            store.SetInt("CurrentLevel", 7);
            store.SetString("VESK_USER_ID", "u-1");
        }
        const fs::path locked = c.folderToo ? path.parent_path() : path;
        const std::string bytes = Bytes(path);
        const auto names = NamesIn(path.parent_path());
        fs::permissions(locked, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        WriteBack restore(locked);
        {
            SettingsStore store(log, path);
            EXPECT_TRUE(store.ReadOnly());
            EXPECT_TRUE(store.InMemory());
            EXPECT_EQ(store.GetInt("CurrentLevel"), 7);
            EXPECT_EQ(store.GetString("VESK_USER_ID"), "u-1");
            store.SetInt("CurrentLevel", 8);
            store.SetInt("PlayerMoney", 50);
            store.DeleteKey("VESK_USER_ID");
            store.Flush();
            EXPECT_EQ(store.GetInt("CurrentLevel"), 8);
            EXPECT_EQ(store.GetInt("PlayerMoney"), 50);
            EXPECT_FALSE(store.HasKey("VESK_USER_ID"));
        }
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].type, LogType::Warning);
        EXPECT_NE(lines[0].text.find(path.string()), std::string::npos) << lines[0].text;
        // Nothing on disk changed, not even beside the file.
        EXPECT_EQ(Bytes(path), bytes);
        EXPECT_EQ(NamesIn(path.parent_path()), names);
    }
}

TEST_F(SettingsStoreTest, AFileAnotherProgramHoldsLockedIsReadNotMovedAside) {
    {
        SettingsStore store(log, file);
        store.SetInt("CurrentLevel", 9);
    }
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        SettingsStore store(log, file);
        EXPECT_TRUE(store.InMemory());
        EXPECT_EQ(store.GetInt("CurrentLevel"), 9);
        store.SetInt("CurrentLevel", 10);
        EXPECT_EQ(store.GetInt("CurrentLevel"), 10);
    }
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_TRUE(KeptAside(file).empty());
    EXPECT_EQ(lines.size(), 1u);
    SettingsStore reopened(log, file);
    EXPECT_EQ(reopened.GetInt("CurrentLevel"), 9);
}

TEST_F(SettingsStoreTest, AnEmptyFileBecomesAFreshDatabaseWithOneLine) {
    PutBytes(file, "");
    {
        SettingsStore store(log, file);
        EXPECT_FALSE(store.InMemory());
        store.SetInt("CurrentLevel", 3);
    }
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].type, LogType::Warning);
    SettingsStore reopened(log, file);
    EXPECT_EQ(reopened.GetInt("CurrentLevel"), 3);
    EXPECT_EQ(lines.size(), 1u);
}

}  // namespace
}  // namespace blush
