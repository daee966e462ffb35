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

TEST_F(SettingsStoreTest, UnusableFileGivesAnErrorAndAWorkingMemoryStore) {
    struct Case {
        const char* name;
        void (*make)(const fs::path& file);
        fs::path (*target)(const fs::path& file);
    };
    const Case cases[] = {
        {"a folder in its place", [](const fs::path& f) { fs::create_directories(f); },
         [](const fs::path& f) { return f; }},
        {"garbage bytes",
         [](const fs::path& f) {
             std::ofstream out(f, std::ios::binary);
             for (int i = 0; i < 8192; ++i)
                 out.put(static_cast<char>((i * 131 + 7) % 256));
         },
         [](const fs::path& f) { return f; }},
        {"a file where its folder should be",
         [](const fs::path& f) { std::ofstream(f) << "not a folder"; },
         [](const fs::path& f) { return f / "settings.db"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        const fs::path path = folder.Path() / c.name;
        c.make(path);
        const auto sizeBefore = fs::is_regular_file(path) ? fs::file_size(path) : 0;

        SettingsStore store(log, c.target(path));
        const auto errors = Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.target(path).string()), std::string::npos) << errors[0];
        EXPECT_TRUE(store.InMemory());

        store.SetInt("coins", 3);
        store.SetString("name", "Ada");
        EXPECT_EQ(store.GetInt("coins"), 3);
        EXPECT_EQ(store.GetString("name"), "Ada");
        store.DeleteKey("coins");
        EXPECT_FALSE(store.HasKey("coins"));
        store.Flush();
        EXPECT_EQ(Errors().size(), 1u);
        // What was there is left as it was.
        if (sizeBefore != 0) {
            EXPECT_EQ(fs::file_size(path), sizeBefore);
        }
    }
}

}  // namespace
}  // namespace blush
