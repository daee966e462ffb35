// The examples the documents show are files of the tree that run here.
//
// A fenced block opened with "```sim examples/NAME.sim" shows a script of docs/examples/, one
// opened with "```json examples/assets/KIND/NAME.json" a file of the example assets folder;
// each must read exactly as that file. A block opened with "```sh" shows command lines, and
// each line that runs blush (after any VAR=value words) is run here as it is written, from the
// source tree, with its output files in a fresh folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/host/AutoplayCommand.h"
#include "app/host/Script.h"
#include "app/host/SimCommand.h"
#include "app/window/PlayCommand.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"
#include "app/host/HostStart.h"
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"
#include "tests/app/window/XvfbDisplay.h"
#include "tests/support/Recorder.h"
#include "tests/support/TempFolder.h"

namespace blush {
namespace {

const std::filesystem::path kSource = BLUSH_SOURCE_DIR;

struct Block {
    std::string document;  // "docs/hosts.md"
    int line = 0;          // of the opening fence
    std::string kind;      // the first word after the fence: "sim", "sh", "json", or empty
    std::string file;      // the second word: the file it shows, relative to docs/
    std::string text;
};

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<Block> DocumentBlocks() {
    std::vector<Block> blocks;
    for (const auto& entry : std::filesystem::directory_iterator(kSource / "docs")) {
        if (entry.path().extension() != ".md") continue;
        std::istringstream in(ReadFile(entry.path()));
        std::string line;
        Block* open = nullptr;
        for (int number = 1; std::getline(in, line); ++number) {
            if (!line.starts_with("```")) {
                if (open) open->text += line + "\n";
                continue;
            }
            if (open) {
                open = nullptr;
                continue;
            }
            Block& block = blocks.emplace_back();
            block.document = "docs/" + entry.path().filename().string();
            block.line = number;
            std::istringstream info(line.substr(3));
            info >> block.kind >> block.file;
            open = &block;
        }
    }
    return blocks;
}

std::string Where(const Block& block) { return block.document + ":" + std::to_string(block.line); }

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The blush command lines of the document's sh blocks, each without its VAR=value words.
std::vector<std::pair<std::string, std::vector<std::string>>> CommandLines() {
    std::vector<std::pair<std::string, std::vector<std::string>>> lines;
    for (const Block& block : DocumentBlocks()) {
        if (block.kind != "sh") continue;
        std::istringstream in(block.text);
        for (std::string line; std::getline(in, line);) {
            std::vector<std::string> words = Words(line.substr(0, line.find('#')));
            while (!words.empty() && words.front().find('=') != std::string::npos) words.erase(words.begin());
            if (!words.empty() && words.front() == "blush") lines.emplace_back(Where(block), std::move(words));
        }
    }
    return lines;
}

TEST(DocsExamples, EveryScriptShownIsAFileOfTheTree) {
    int shown = 0;
    for (const Block& block : DocumentBlocks()) {
        if (block.kind == "sim" || (block.kind == "json" && !block.file.empty())) {
            ++shown;
            ASSERT_FALSE(block.file.empty()) << Where(block) << ": a script block names its file";
            const std::filesystem::path file = kSource / "docs" / block.file;
            ASSERT_TRUE(std::filesystem::is_regular_file(file)) << Where(block) << ": " << file;
            EXPECT_EQ(block.text, ReadFile(file)) << Where(block) << " differs from " << file;
        } else if (block.kind.empty()) {
            // A block that reads as a script would be an example nobody runs.
            const ScriptParse script = ParseScript(block.text);
            EXPECT_FALSE(script.Ok() && !script.commands.empty())
                << Where(block) << " shows a script: open it with ```sim examples/NAME.sim";
            EXPECT_FALSE(block.text.starts_with("blush ") && block.text.find('[') == std::string::npos)
                << Where(block) << " shows a command line: open it with ```sh";
        } else if (block.kind == "json") {
            ADD_FAILURE() << Where(block) << " shows a file: open it with ```json examples/assets/KIND/NAME.json";
        }
    }
    EXPECT_GT(shown, 0);
}

TEST(DocsExamples, EveryExampleScriptRunsToItsEnd) {
    for (const auto& entry : std::filesystem::directory_iterator(kSource / "docs" / "examples")) {
        if (entry.path().extension() != ".sim") continue;
        std::ostringstream out, err;
        EXPECT_EQ(RunSim({entry.path().string()}, out, err), kSimSucceeded) << entry.path() << ": " << err.str();
    }
}

// Every file of the example assets folder loads as what its folder holds, and instantiates when
// it is a prefab, without one warning or error.
TEST(DocsExamples, EveryAssetShownLoadsWithoutAComplaint) {
    EngineOptions options = test::QuietOptions();
    options.assetsFolder = kSource / "docs" / "examples" / "assets";
    Engine engine(options);
    RegisterAllTypes(engine.Types());
    test::LogCapture log(engine);
    // What the example objects refer to by path.
    Transform& customer = engine.CreateObject("Customer")->transform();
    engine.CreateObject("Head")->transform().SetParent(&customer);

    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(options.assetsFolder)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        const std::string kind = entry.path().parent_path().filename().string();
        const std::string name = entry.path().stem().string();
        Resources& loaded = engine.Loaded();
        bool ok = false;
        if (kind == "data") ok = static_cast<bool>(loaded.Load<DataAsset>(name));
        else if (kind == "prefabs") ok = Instantiate(loaded.Load<Prefab>(name)) != nullptr;
        else if (kind == "meshes") ok = static_cast<bool>(loaded.Load<Mesh>(name));
        else if (kind == "textures") ok = static_cast<bool>(loaded.Load<Texture2D>(name));
        else if (kind == "materials") ok = static_cast<bool>(loaded.Load<Material>(name));
        else ADD_FAILURE() << entry.path() << ": no loader for the folder " << kind;
        EXPECT_TRUE(ok) << entry.path();
    }
    engine.RunFrames(2);
    EXPECT_GT(files, 0);
    for (const LogMessage& line : log.lines) {
        EXPECT_EQ(line.type, LogType::Info) << line.text;
    }
}

// The words as run here: files of the tree by their full path, files written into `output`.
std::vector<std::string> AsRunHere(std::vector<std::string> words, const std::filesystem::path& output) {
    for (std::size_t i = 2; i < words.size(); ++i) {
        const bool written = words[i - 1] == "--screenshot" || words[i - 1] == "--trace";
        if (written && words[i] != "-")
            words[i] = (output / std::filesystem::path(words[i]).filename()).string();
        else if (!words[i].starts_with("-") && std::filesystem::exists(kSource / words[i]))
            words[i] = (kSource / words[i]).string();
    }
    return words;
}

TEST(DocsExamples, EveryCommandLineShownRuns) {
    const auto lines = CommandLines();
    ASSERT_FALSE(lines.empty());
    std::unique_ptr<test::XvfbDisplay> display;
    for (const auto& [where, shown] : lines) {
        test::TempFolder output;
        const std::vector<std::string> words = AsRunHere(shown, output.Path());
        ASSERT_GE(words.size(), 2u) << where;
        const std::vector<std::string> args(words.begin() + 2, words.end());
        std::ostringstream out, err;
        int code = -1;
        if (words[1] == "sim") {
            code = RunSim(args, out, err);
        } else if (words[1] == "autoplay") {
            code = RunAutoplayCommand(args, out, err);
        } else if (words[1] == "play") {
            if (!display) display = std::make_unique<test::XvfbDisplay>();
            if (!display->Started()) {
                ADD_FAILURE() << where << ": no virtual display for the window: " << display->Problem();
                continue;
            }
            code = RunPlay(args, out, err, [](Engine& engine) {
                test::XvfbDisplay::KeepLibrariesLoaded();
                engine.Scenes().LoadScene(engine.Scenes().BuildScenes().front());
            });
        } else {
            ADD_FAILURE() << where << ": unknown command " << words[1];
            continue;
        }
        EXPECT_EQ(code, 0) << where << ": " << err.str();
        for (std::size_t i = 1; i < args.size(); ++i) {
            const bool written = args[i - 1] == "--screenshot" || (args[i - 1] == "--trace" && args[i] != "-");
            if (written) {
                EXPECT_GT(std::filesystem::file_size(args[i]), 0u) << where << ": " << args[i];
            }
        }
    }
}

}  // namespace
}  // namespace blush
