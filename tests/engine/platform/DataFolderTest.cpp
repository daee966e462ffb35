#include "engine/platform/DataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

#include "engine/core/Log.h"

namespace blush {
namespace {

using test::ScopedEnvironment;
using test::TempFolder;

namespace fs = std::filesystem;

class DataFolderTest : public ::testing::Test {
protected:
    DataFolderTest() {
        log.SetEcho(nullptr);
        subscription = log.AddListener([this](const LogMessage& line) {
            // Only errors are kept, so an empty list says nothing about warnings or infos.
            if (line.type == LogType::Error)
                errors.push_back(line.text);
        });
    }
    // The names of everything below a folder, relative to it.
    static std::set<std::string> Listing(const fs::path& path) {
        // Directory iteration order is unspecified; a set makes the comparison independent of it.
        // Folders are listed as well as files, and a link to a folder is listed but not entered.
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(path)) {
            names.insert(entry.path().lexically_relative(path).string());
        }
        return names;
    }

    TempFolder temp;
    // Built from `temp`, so it must be declared after it. Only the path is formed here; the folder
    // appears when a test constructs its DataFolder.
    fs::path root = temp.Path() / "data";
    Logger log;
    std::vector<std::string> errors;
    // Members are destroyed in reverse order, so as the last one this goes before the logger and
    // before the list its listener writes to.
    Subscription subscription;
};

TEST_F(DataFolderTest, CreatesItsFolderWithParents) {
    DataFolder data(log, temp.Path() / "deep" / "er" / "data");
    EXPECT_TRUE(fs::is_directory(temp.Path() / "deep" / "er" / "data"));
    EXPECT_EQ(data.Root(), temp.Path() / "deep" / "er" / "data");
    EXPECT_TRUE(errors.empty());
}

TEST_F(DataFolderTest, WritesReadAndOverwriteWholeFilesLeavingNoTemporaryFile) {
    DataFolder data(log, root);
    EXPECT_TRUE(data.WriteAllText("progress.json", "{\"level\": 1}"));
    EXPECT_TRUE(data.WriteAllText("progress.json", "{\"level\": 2}"));
    EXPECT_TRUE(data.WriteAllText("saves/slot1.json", "slot"));

    EXPECT_EQ(data.ReadAllText("progress.json"), "{\"level\": 2}");
    EXPECT_EQ(data.ReadAllText("saves/slot1.json"), "slot");
    EXPECT_TRUE(data.Exists("progress.json"));
    EXPECT_FALSE(data.Exists("saves"));  // a folder is not a file
    // The exact listing catches a leftover temporary file under any name, since one extra entry
    // breaks the equality.
    EXPECT_EQ(Listing(root), (std::set<std::string>{"progress.json", "saves", "saves/slot1.json"}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(DataFolderTest, TextsAreStoredByteForByte) {
    std::string allBytes;
    for (int i = 0; i < 256; ++i)
        allBytes += static_cast<char>(i);
    // The explicit length 19 covers the 18 written characters and the literal's own terminator;
    // without it the string would stop after "nul". The last text is 3145745 bytes, an odd size
    // that does not fill whole blocks.
    const std::vector<std::string> texts = {
        "",
        "unicode: \u00e9t\u00e9 \u65e5\u672c \U0001F484",
        std::string("nul\0in\0the middle\0", 19),
        allBytes,
        std::string(3 * 1024 * 1024 + 17, 'x'),
    };
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string name = "text" + std::to_string(i);
        // Writing and reading use separate DataFolder objects, so the text has to come back from
        // disk and not from something an object remembered.
        ASSERT_TRUE(DataFolder(log, root).WriteAllText(name, texts[i])) << i;
        EXPECT_EQ(fs::file_size(root / name), texts[i].size()) << i;
        EXPECT_EQ(DataFolder(log, root).ReadAllText(name), texts[i]) << i;
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(DataFolderTest, MissingFilesAreQuietAndDeleteRemovesFiles) {
    DataFolder data(log, root);
    // A missing file and a missing parent folder are ordinary answers, not errors.
    EXPECT_EQ(data.ReadAllText("missing.json"), std::nullopt);
    EXPECT_EQ(data.ReadAllText("missing/inside.json"), std::nullopt);
    EXPECT_FALSE(data.Exists("missing.json"));
    EXPECT_FALSE(data.Delete("missing.json"));
    EXPECT_TRUE(errors.empty());

    ASSERT_TRUE(data.WriteAllText("old.json", "x"));
    EXPECT_TRUE(data.Delete("old.json"));
    EXPECT_FALSE(data.Exists("old.json"));
    EXPECT_FALSE(fs::exists(root / "old.json"));
    EXPECT_TRUE(errors.empty());
}

TEST_F(DataFolderTest, NamesThatLeaveTheFolderAreRefused) {
    // A folder beside the data folder, and a link to it from inside.
    fs::create_directories(temp.Path() / "outside");
    DataFolder data(log, root);
    // The link can only be made now, because the constructor above is what creates `root`.
    fs::create_directory_symlink(temp.Path() / "outside", root / "link");

    // Names such as "./x" or "a//b" would stay inside the folder and are refused all the same.
    // "link/x" has the same form as an accepted "saves/slot1.json"; only the link on disk makes it
    // lead outside.
    const std::vector<std::string> names = {
        "../x", "/etc/passwd", "a/../../b", "",       std::string("a\0b", 3), "..", ".",
        "./x",  "a/",          "a//b",      "link/x", "../outside/x",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(testing::PrintToString(name));
        // Cleared for each name, so the count of 5 below means one error from each of the five
        // calls.
        errors.clear();
        EXPECT_EQ(data.Resolve(name), std::nullopt);
        EXPECT_FALSE(data.WriteAllText(name, "escaped"));
        EXPECT_EQ(data.ReadAllText(name), std::nullopt);
        EXPECT_FALSE(data.Exists(name));
        EXPECT_FALSE(data.Delete(name));
        EXPECT_EQ(errors.size(), 5u);
    }
    EXPECT_TRUE(fs::is_empty(temp.Path() / "outside"));
    EXPECT_EQ(Listing(temp.Path()), (std::set<std::string>{"data", "data/link", "outside"}));
}

TEST_F(DataFolderTest, FailedWriteReportsAndKeepsWhatWasThere) {
    DataFolder data(log, root);
    fs::create_directories(root / "taken");
    ASSERT_TRUE(data.WriteAllText("file", "kept"));

    EXPECT_FALSE(data.WriteAllText("taken", "text"));  // a folder cannot be replaced by a file
    EXPECT_FALSE(data.WriteAllText("file/inside", "text"));  // a file cannot hold files
    EXPECT_EQ(data.ReadAllText("taken"), std::nullopt);      // a folder is not readable as text
    EXPECT_FALSE(data.Delete("taken"));
    // One error for each of the four failed calls. Reading a folder is reported, whereas reading a
    // missing file is not.
    EXPECT_EQ(errors.size(), 4u);
    EXPECT_EQ(data.ReadAllText("file"), "kept");
    EXPECT_EQ(Listing(root), (std::set<std::string>{"file", "taken"}));
}

TEST_F(DataFolderTest, WhatHasNoWriteBitIsNotReplacedAndARepeatedFailureIsLoggedOnce) {
    struct Case {
        const char* name;
        const char* file;  // written, then made read-only with `locked`
        const char* locked;
    };
    const Case cases[] = {
        {"a file without a write bit", "progress", "progress"},
        {"a folder without a write bit", "saves/slot", "saves"},
    };
    DataFolder data(log, root);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        ASSERT_TRUE(data.WriteAllText(c.file, "stored"));
        fs::permissions(root / c.locked, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        EXPECT_FALSE(data.MayWrite(c.file));
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(data.WriteAllText(c.file, "new " + std::to_string(i)));
        EXPECT_EQ(errors.size(), 1u);
        EXPECT_EQ(data.ReadAllText(c.file), "stored");
        fs::permissions(root / c.locked, fs::perms::owner_write, fs::perm_options::add);
        // Once it can be written again, the next failure is news again.
        ASSERT_TRUE(data.WriteAllText(c.file, "written"));
        EXPECT_EQ(data.ReadAllText(c.file), "written");
        fs::permissions(root / c.locked, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        EXPECT_FALSE(data.WriteAllText(c.file, "again"));
        EXPECT_EQ(errors.size(), 2u);
        fs::permissions(root / c.locked, fs::perms::owner_write, fs::perm_options::add);
    }
}

TEST_F(DataFolderTest, SetAsideNeverReplacesWhatWasSetAsideBefore) {
    DataFolder data(log, root);
    std::string error;
    for (const char* text : {"first", "second", "third"}) {
        ASSERT_TRUE(data.WriteAllText("state", text));
        EXPECT_TRUE(data.SetAside("state", "unreadable", error).has_value()) << error;
    }
    fs::create_directories(root / "state" / "inner");
    EXPECT_EQ(data.SetAside("state", "unreadable", error), "state.unreadable-4");
    EXPECT_EQ(data.ReadAllText("state.unreadable"), "first");
    EXPECT_EQ(data.ReadAllText("state.unreadable-2"), "second");
    EXPECT_EQ(data.ReadAllText("state.unreadable-3"), "third");
    EXPECT_TRUE(fs::is_directory(root / "state.unreadable-4" / "inner"));
    EXPECT_FALSE(data.SetAside("state", "unreadable", error).has_value());  // nothing left to set aside
    EXPECT_TRUE(errors.empty());
}

TEST_F(DataFolderTest, DefaultRootFollowsXdgDataHome) {
    struct Case {
        const char* xdgDataHome;
        const char* expected;
    };
    // Only an absolute XDG_DATA_HOME is used. Unset (nullptr), empty and relative values all lead
    // to .local/share below HOME.
    const Case cases[] = {
        {"/xdg/data", "/xdg/data/com.pelluce.blush"},
        {nullptr, "/home/player/.local/share/com.pelluce.blush"},
        {"", "/home/player/.local/share/com.pelluce.blush"},
        {"relative/data", "/home/player/.local/share/com.pelluce.blush"},
    };
    ScopedEnvironment home("HOME", "/home/player");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdgDataHome ? c.xdgDataHome : "(unset)");
        ScopedEnvironment xdg("XDG_DATA_HOME", c.xdgDataHome);
        EXPECT_EQ(DataFolder::DefaultRoot("com.pelluce.blush"), fs::path(c.expected));
    }
}

}  // namespace
}  // namespace blush
