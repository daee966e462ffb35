#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/NativeLibrary.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

// The built ScreenPointPixel-lib, opened where the build put it, as the game opens it.
class ScreenPointPixelLib : public ::testing::Test {
protected:
    Engine engine{test::QuietOptions()};
    test::LogCapture log{engine};
    NativeLibrary library{engine.Log(), "ScreenPointPixel-lib", BLUSH_PLUGIN_DIR};

    int ErrorCount() const {
        int errors = 0;
        for (const LogMessage& line : log.lines) errors += line.type == LogType::Error ? 1 : 0;
        return errors;
    }
};

TEST_F(ScreenPointPixelLib, ExportsTheFiveFunctionsWithCLinkage) {
    for (const char* symbol : {"initScreenPointPixel", "updateScreenPointPixelBufferPointer",
                               "updateScreenPointPixelCoordinate", "updateScreenPointPixelSize",
                               "GetRenderEventScreenPointPixelFunc"}) {
        EXPECT_NE(library.Find(symbol), nullptr) << symbol;
    }
    EXPECT_TRUE(library.IsOpen());
    EXPECT_EQ(library.Path().filename(), "libScreenPointPixel-lib.so");
    using GetCallback = void (*(void))(int);
    auto* get = library.Function<GetCallback>("GetRenderEventScreenPointPixelFunc");
    ASSERT_NE(get, nullptr);
    EXPECT_NE(get(), nullptr);
    EXPECT_EQ(get(), get());
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(ScreenPointPixelLib, AMissingFunctionIsLoggedOnceAndStaysMissing) {
    EXPECT_EQ(library.Find("noSuchFunction"), nullptr);
    EXPECT_EQ(library.Find("noSuchFunction"), nullptr);
    EXPECT_EQ(ErrorCount(), 1);
    EXPECT_TRUE(log.Contains(LogType::Error, "noSuchFunction"));
    EXPECT_NE(library.Find("initScreenPointPixel"), nullptr);
}

TEST_F(ScreenPointPixelLib, WithoutABufferTheCallbackWritesNothing) {
    using Init = void(void*, int, int, int, int);
    using Pointer = void(void*);
    using GetCallback = void (*(void))(int);
    std::uint8_t buffer[4] = {7, 7, 7, 7};
    library.Function<Init>("initScreenPointPixel")(buffer, 0, 0, 1, 1);
    library.Function<Pointer>("updateScreenPointPixelBufferPointer")(nullptr);
    // No graphics context here: with no buffer the callback must return before touching one.
    library.Function<GetCallback>("GetRenderEventScreenPointPixelFunc")()(1);
    EXPECT_EQ(buffer[0], 7);
    EXPECT_EQ(buffer[3], 7);
}

TEST(NativeLibrary, LoadsOnlyFromItsFolderByItsFixedName) {
    Engine engine{test::QuietOptions()};
    test::LogCapture log{engine};
    // A bare name is required: a path in the name is refused rather than searched for.
    NativeLibrary withPath{engine.Log(), std::string(BLUSH_PLUGIN_DIR) + "/ScreenPointPixel-lib", "/"};
    EXPECT_EQ(withPath.Find("initScreenPointPixel"), nullptr);
    NativeLibrary relative{engine.Log(), "ScreenPointPixel-lib", "."};
    EXPECT_EQ(relative.Find("initScreenPointPixel"), nullptr);
    NativeLibrary elsewhere{engine.Log(), "ScreenPointPixel-lib", "/nonexistent"};
    EXPECT_EQ(elsewhere.Find("initScreenPointPixel"), nullptr);
    EXPECT_EQ(elsewhere.Find("updateScreenPointPixelSize"), nullptr);
    EXPECT_FALSE(elsewhere.IsOpen());
    int errors = 0;
    for (const LogMessage& line : log.lines) errors += line.type == LogType::Error ? 1 : 0;
    EXPECT_EQ(errors, 3);  // once per library, not per call
    EXPECT_EQ(NativeLibrary::ExecutableFolder(), std::filesystem::canonical("/proc/self/exe").parent_path());
}

}  // namespace
}  // namespace blush
