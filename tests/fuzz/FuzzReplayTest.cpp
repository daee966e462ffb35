#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz/FuzzTargets.h"

namespace blush::fuzz {

// The target's name in the tests' output.
void PrintTo(const NamedTarget& target, std::ostream* out) { *out << target.name; }

namespace {

// The saved inputs of a target under fuzz/<kind>/<target>/, in name order.
std::vector<std::filesystem::path> SavedInputs(std::string_view kind, std::string_view target) {
    const std::filesystem::path folder = std::filesystem::path(BLUSH_SOURCE_DIR) / "fuzz" / kind / target;
    std::vector<std::filesystem::path> files;
    std::error_code missing;
    for (const auto& entry : std::filesystem::directory_iterator(folder, missing)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Replay(const NamedTarget& target, const std::vector<std::filesystem::path>& files) {
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        const std::string bytes = ReadBytes(file);
        EXPECT_EQ(target.run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
    }
}

class FuzzReplay : public ::testing::TestWithParam<NamedTarget> {};

// Every seed of the corpus goes through its target without a crash, a leak or undefined
// behaviour (the sanitizer build checks those), and every target has seeds.
TEST_P(FuzzReplay, TheSeedCorpusReadsCleanly) {
    const auto seeds = SavedInputs("corpus", GetParam().name);
    ASSERT_FALSE(seeds.empty()) << "no seeds in fuzz/corpus/" << GetParam().name;
    Replay(GetParam(), seeds);
}

// Every input the fuzzer once crashed, hung or leaked on is read safely now.
TEST_P(FuzzReplay, TheSavedFindingsReadSafely) { Replay(GetParam(), SavedInputs("crashes", GetParam().name)); }

// An empty input and a few bytes that are no format at all reach every reader too.
TEST_P(FuzzReplay, EmptyAndShapelessInputsAreRefusedSafely) {
    for (const std::string& bytes : {std::string(), std::string("\0", 1), std::string("{"), std::string("[[]"),
                                    std::string("\xff\xfe\n\n\n")}) {
        EXPECT_EQ(GetParam().run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(kTargets),
                         [](const auto& target) { return std::string(target.param.name); });

}  // namespace
}  // namespace blush::fuzz
