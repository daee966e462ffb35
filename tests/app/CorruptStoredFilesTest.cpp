// The game starts whatever state its stored files are in: every file of the data folder is put
// into one state, and one `blush sim` run of the real first scene shows for each file that the
// level starts, that one warning or error line (none when missing) says what was found and done,
// that a readable copy is used, and that an unreadable one is kept beside, not overwritten.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/SettingsStore.h"
#include "sdk/analytics/bridge/VeskOutbox.h"
#include "sdk/analytics/records/QueueData.h"
#include "sdk/analytics/records/VeskRequest.h"
#include "sdk/analytics/util/RecordJson.h"
#include "tests/app/SimTestSupport.h"

namespace blush {
namespace {

namespace fs = std::filesystem;

enum class State { Missing, Empty, Truncated, Garbage, ReadOnly, Folder };

const char* StateName(State state) {
    switch (state) {
        case State::Missing: return "missing";
        case State::Empty: return "empty";
        case State::Truncated: return "truncated";
        case State::Garbage: return "garbage";
        case State::ReadOnly: return "read-only";
        case State::Folder: return "replaced by a folder";
    }
    return "?";
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void PutBytes(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

constexpr const char* kAdId = "0b6e5d1c-3f1a-4c2e-9d8b-7a6f5e4d3c2b";
constexpr char kGarbage[] = "\x00\xff\x13 not what was stored \x7f\xfe";

VeskRequest StoredRequest(const std::string& type) {
    VeskRequest request;
    request.url = "https://api.vesk.example/dev/v1/event";
    request.data = R"({"user_id":"u-stored","type":")" + type + R"("})";
    request.tryCount = 2;
    request.lastTryTS = 1000;
    request.userId = "u-stored";
    request.requestType = RequestType::EVENT;
    return request;
}

// What one run of the game left: its trace and the data folder afterwards.
struct Outcome {
    test::SimRun run;
    fs::path data;

    std::vector<std::string> Lines(const std::string& fragment, bool problemsOnly) const {
        std::vector<std::string> found;
        for (const std::string& line : test::LinesOfType(run.trace, "log")) {
            if (problemsOnly && line.find(R"("level":"info")") != std::string::npos) continue;
            if (line.find(fragment) != std::string::npos) found.push_back(line);
        }
        return found;
    }
    bool Logged(const std::string& fragment) const { return !Lines(fragment, false).empty(); }
    bool Played(const std::string& scene) const {
        const std::string loaded = R"("name":")" + scene + R"(","op":"loaded")";
        return std::any_of(run.trace.begin(), run.trace.end(),
                           [&](const std::string& line) { return line.find(loaded) != std::string::npos; });
    }
    // The pending requests the SDK filed when focus was lost.
    std::string Filed() const {
        const auto lines = Lines("QUEUE -> ", false);
        return lines.empty() ? std::string() : lines.back();
    }
};

// One stored file: where it lives in the data folder, the words that name it in every log line
// about it, how its good content is written, and what the game shows it kept of a readable copy.
struct StoredFile {
    fs::path path;  // inside the data folder
    std::string named;
    bool emptyIsKeptAside;  // false where an empty file holds nothing to keep
    std::function<void(const fs::path& file)> writeGood;
    std::function<void(const Outcome& outcome)> expectKept;
};

const std::vector<StoredFile>& StoredFiles() {
    static const std::vector<StoredFile> files = {
        {"settings.db", "settings.db", false,
         [](const fs::path& file) {
             Logger log;
             log.SetEcho(nullptr);
             SettingsStore store(log, file);
             // The progress sorts first; the settings after it fill the pages a cut-off file loses.
             store.SetInt("CurrentLevel", 4);
             store.SetInt("ReachedLevel", 4);
             for (int i = 0; i < 300; ++i)
                 store.SetString("filler_" + std::to_string(1000 + i), std::string(100, 'f'));
         },
         [](const Outcome& outcome) {
             // Level 4 is game scene 2 (two tutorial scenes, four game scenes).
             EXPECT_TRUE(outcome.Played("GameScene2")) << "the stored level was not played";
         }},
        {"VESK_USER_DATA", "VESK_USER_DATA", true,
         [](const fs::path& file) { PutBytes(file, R"({"user_id":"u-stored","user_tag":"whale"})"); },
         [](const Outcome& outcome) {
             EXPECT_TRUE(outcome.Logged("----> Old User"));
             // The stored response's user tag heads the requests of the run.
             EXPECT_NE(outcome.Filed().find("whale"), std::string::npos) << outcome.Filed();
         }},
        {"VESK_REQUEST_QUEUE", "VESK_REQUEST_QUEUE", true,
         [](const fs::path& file) {
             QueueData queue;
             queue.queue.push_back(StoredRequest("queued_event"));
             PutBytes(file, ToJson(queue));
         },
         [](const Outcome& outcome) {
             EXPECT_NE(outcome.Filed().find("queued_event"), std::string::npos) << outcome.Filed();
         }},
        {"VESK_AD_ID", "VESK_AD_ID", false, [](const fs::path& file) { PutBytes(file, kAdId); },
         [](const Outcome& outcome) { EXPECT_NE(outcome.Filed().find(kAdId), std::string::npos) << outcome.Filed(); }},
        {fs::path(VeskOutbox::EntryName(1)), "VESK_OUTBOX", true,
         [](const fs::path& file) { PutBytes(file, ToJson(StoredRequest("outbox_event"))); },
         [](const Outcome& outcome) {
             EXPECT_NE(outcome.Filed().find("outbox_event"), std::string::npos) << outcome.Filed();
         }},
    };
    return files;
}

// What holds the name of `file` with a suffix after it in the file's folder (kept aside).
std::vector<fs::path> KeptAside(const fs::path& file) {
    std::vector<fs::path> found;
    const std::string prefix = file.filename().string() + ".";
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix) && !name.ends_with("-wal") && !name.ends_with("-shm")) found.push_back(entry.path());
    }
    return found;
}

// Write permission off a file, or off the folder of a file in a subfolder (the outbox).
fs::path Locked(const fs::path& data, const StoredFile& file) {
    return file.path.has_parent_path() ? data / file.path.parent_path() : data / file.path;
}

// Puts every file into `state`; what each held, by path (a folder's is its file "inside").
std::map<fs::path, std::string> Prepare(const fs::path& data, State state) {
    std::map<fs::path, std::string> held;
    for (const StoredFile& file : StoredFiles()) {
        if (state == State::Missing) continue;
        const fs::path path = data / file.path;
        fs::create_directories(path.parent_path());
        file.writeGood(path);
        const std::string good = Bytes(path);
        switch (state) {
            case State::Missing: break;
            case State::Empty: PutBytes(path, ""); break;
            case State::Truncated: PutBytes(path, good.substr(0, good.size() / 2)); break;
            case State::Garbage: PutBytes(path, std::string(kGarbage, sizeof kGarbage - 1)); break;
            case State::ReadOnly:
                fs::permissions(Locked(data, file),
                                fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                                fs::perm_options::remove);
                break;
            case State::Folder:
                fs::remove(path);
                PutBytes(path / "inside", "kept");
                break;
        }
        held[file.path] = state == State::Folder ? "kept" : Bytes(path);
    }
    return held;
}

// Gives write permission back to everything, so the folder can be removed.
void Unlock(const fs::path& data) {
    std::error_code ignored;
    for (auto it = fs::recursive_directory_iterator(data, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored))
        fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, ignored);
}

// Starts the real first scene (splash, SDK, analytics start-up) with the data folder as it is.
SimSetup FirstScene() {
    return [](Engine& engine, SimHost&) { engine.Scenes().LoadScene(engine.Scenes().BuildScenes().front()); };
}

class CorruptStoredFiles : public ::testing::TestWithParam<State> {};

TEST_P(CorruptStoredFiles, StartUpGoesOnSaysOnceWhatItFoundAndKeepsWhatItCannotRead) {
    const State state = GetParam();
    test::TempFolder folder;
    Outcome outcome;
    outcome.data = folder.Path();
    const std::map<fs::path, std::string> held = Prepare(outcome.data, state);
    // Past the splash's first level load; focus lost files the pending requests.
    outcome.run = test::RunScript("wait 2.5\nfocus lost\nfocus gained\nframes 2\n",
                                  {"--data", outcome.data.string()}, FirstScene());
    ASSERT_EQ(outcome.run.code, 0) << outcome.run.err;
    EXPECT_TRUE(outcome.Played("TutorialScene1") || outcome.Played("GameScene2")) << "no level was started";

    for (const StoredFile& file : StoredFiles()) {
        SCOPED_TRACE(file.path.string());
        const fs::path path = outcome.data / file.path;
        const auto problems = outcome.Lines(file.named, true);
        switch (state) {
            case State::Missing:
                EXPECT_TRUE(problems.empty()) << problems.front();
                break;
            case State::ReadOnly:
                EXPECT_LE(problems.size(), 1u) << problems.back();
                EXPECT_EQ(Bytes(path), held.at(file.path)) << "a read-only file was changed";
                EXPECT_TRUE(KeptAside(path).empty());
                file.expectKept(outcome);
                break;
            case State::Empty:
            case State::Truncated:
            case State::Garbage:
            case State::Folder: {
                ASSERT_EQ(problems.size(), 1u) << testing::PrintToString(problems);
                const auto aside = KeptAside(path);
                if (state == State::Empty && !file.emptyIsKeptAside) {
                    EXPECT_TRUE(aside.empty());
                    break;
                }
                ASSERT_EQ(aside.size(), 1u) << "not kept beside";
                EXPECT_NE(problems[0].find(aside[0].filename().string()), std::string::npos) << problems[0];
                EXPECT_EQ(Bytes(state == State::Folder ? aside[0] / "inside" : aside[0]), held.at(file.path));
                break;
            }
        }
    }
    // What a damaged settings file still holds is played on.
    if (state == State::Truncated) StoredFiles().front().expectKept(outcome);
    Unlock(outcome.data);
}

INSTANTIATE_TEST_SUITE_P(States, CorruptStoredFiles,
                         ::testing::Values(State::Missing, State::Empty, State::Truncated, State::Garbage,
                                           State::ReadOnly, State::Folder),
                         [](const ::testing::TestParamInfo<State>& param) {
                             std::string name = StateName(param.param);
                             std::erase_if(name, [](char c) { return c == ' ' || c == '-'; });
                             return name;
                         });

}  // namespace
}  // namespace blush
