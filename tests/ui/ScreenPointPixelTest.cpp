#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/NativePluginEvents.h"
#include "engine/ui/RawImage.h"
#include "tests/support/Recorder.h"
#include "tests/support/TempFolder.h"
#include "ui/pixel/ScreenPointPixel.h"
#include "ui/pixel/ScreenPointPixelPlugin.h"

namespace blush {
namespace {

// An in-process stand-in for ScreenPointPixel-lib: it records what it is told and, when its
// render callback runs, writes `pixel` at the start of the buffer it holds, as the library
// does (nothing without a buffer or with a zero size).
struct FakePlugin {
    void* initBuffer = nullptr;
    std::vector<int> initArgs;
    void* buffer = nullptr;
    int width = 0;
    int height = 0;
    std::vector<std::vector<int>> coordinates;
    std::vector<std::vector<int>> sizes;
    int writes = 0;
    std::uint8_t pixel[4] = {12, 34, 56, 78};
    // The sampler whose buffer the plug-in holds, and whether that buffer was still alive each
    // time the plug-in was pointed at another.
    const ScreenPointPixel* sampler = nullptr;
    std::vector<bool> bufferAliveWhenReplaced;
};

FakePlugin* fake = nullptr;

void FakeInit(void* buffer, int x, int y, int width, int height) {
    fake->initBuffer = fake->buffer = buffer;
    fake->initArgs = {x, y, width, height};
    fake->width = width;
    fake->height = height;
}
void FakeBufferPointer(void* buffer) {
    fake->bufferAliveWhenReplaced.push_back(fake->sampler && !fake->sampler->screenData.empty() &&
                                            fake->sampler->screenData.data() == fake->buffer);
    fake->buffer = buffer;
}
void FakeCoordinate(int x, int y) { fake->coordinates.push_back({x, y}); }
void FakeSize(int width, int height) {
    fake->sizes.push_back({width, height});
    fake->width = width;
    fake->height = height;
}
void FakeRender(int eventId) {
    if (eventId != ScreenPointPixel::kReadPixelEvent || !fake->buffer || fake->width <= 0 || fake->height <= 0) return;
    auto* bytes = static_cast<std::uint8_t*>(fake->buffer);
    for (int i = 0; i < 4; ++i) bytes[i] = fake->pixel[i];
    ++fake->writes;
}
RenderEventCallback FakeGetRender() { return &FakeRender; }

constexpr ScreenPointPixelFunctions kFakeFunctions{&FakeInit, &FakeBufferPointer, &FakeCoordinate, &FakeSize,
                                                   &FakeGetRender};

// A screen of the given size, the fake plug-in in place of the library, a renderer that runs the
// issued events after each frame, and a sampler with its swatch.
class Sampler {
public:
    explicit Sampler(int screenWidth = 320, int screenHeight = 200) {
        fake = &plugin;
        EngineOptions options = test::QuietOptions();
        options.screenWidth = screenWidth;
        options.screenHeight = screenHeight;
        engine = std::make_unique<Engine>(options);
        log = std::make_unique<test::LogCapture>(*engine);
        ScreenPointPixelPlugin::Current().UseFunctions(kFakeFunctions);
        renderer = NativePluginEvents::Of(*engine).AttachRenderer();
        swatch = GameObject::Create("Swatch")->AddComponent<RawImage>();
        object = GameObject::Create("Sampler");
        object->SetActive(false);
        component = object->AddComponent<ScreenPointPixel>();
        component->rawImageColor = swatch;
        plugin.sampler = component;
        object->SetActive(true);
    }
    // The engine goes first: the sampler's destruction still talks to the fake.
    ~Sampler() {
        renderer.Reset();
        log.reset();
        engine.reset();
        fake = nullptr;
    }

    // One frame, then the renderer's turn.
    void Frame() {
        engine->Step();
        NativePluginEvents::Of(*engine).RunIssued();
    }
    void Touch(float x, float y) {
        engine->InputState().SetPointerPosition({x, y});
        engine->InputState().SetPointerPressed(true);
    }

    FakePlugin plugin;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<test::LogCapture> log;
    Subscription renderer;
    RawImage* swatch = nullptr;
    GameObject* object = nullptr;
    ScreenPointPixel* component = nullptr;
};

TEST(ScreenPointPixel, TheBufferHasTheScreensResolutionAndGoesToThePlugin) {
    for (const auto& [width, height] : {std::pair{720, 1280}, std::pair{333, 77}}) {
        Sampler sampler(width, height);
        ScreenPointPixel& component = *sampler.component;
        EXPECT_EQ(component.width, width);
        EXPECT_EQ(component.height, height);
        ASSERT_EQ(component.screenData.size(), static_cast<std::size_t>(width) * height * 4);
        EXPECT_EQ(std::count(component.screenData.begin(), component.screenData.end(), 0),
                  static_cast<std::ptrdiff_t>(component.screenData.size()));
        EXPECT_EQ(sampler.plugin.initBuffer, component.screenData.data());
        EXPECT_EQ(sampler.plugin.initArgs, (std::vector<int>{0, 0, width, height}));
    }
}

struct TouchCase {
    float x, y;
    int pixelX, pixelY;
};

class ScreenPointPixelTouch : public ::testing::TestWithParam<TouchCase> {};

TEST_P(ScreenPointPixelTouch, EachFrameWithATouchAsksForThe1x1PixelUnderIt) {
    const TouchCase& touch = GetParam();
    Sampler sampler;
    sampler.Touch(touch.x, touch.y);
    for (int frame = 0; frame < 3; ++frame) sampler.engine->Step();
    const std::vector<int> pixel{touch.pixelX, touch.pixelY};
    EXPECT_EQ(sampler.plugin.coordinates, (std::vector<std::vector<int>>(3, pixel)));
    EXPECT_EQ(sampler.plugin.sizes, (std::vector<std::vector<int>>(3, {1, 1})));
    EXPECT_EQ(NativePluginEvents::Of(*sampler.engine).Pending(), 3u);
    NativePluginEvents::Of(*sampler.engine).RunIssued();
    EXPECT_EQ(sampler.plugin.writes, 3);  // the fake's callback, with the read event's id
}

INSTANTIATE_TEST_SUITE_P(Points, ScreenPointPixelTouch,
                         ::testing::Values(TouchCase{10.7f, 20.2f, 10, 20}, TouchCase{0.0f, 0.999f, 0, 0},
                                           TouchCase{319.5f, 199.99f, 319, 199}));

TEST(ScreenPointPixel, FramesWithoutATouchAskForNothing) {
    Sampler sampler;
    sampler.Touch(50.0f, 60.0f);
    sampler.Frame();
    sampler.engine->InputState().SetPointerPressed(false);
    sampler.Frame();  // the release frame still has the touch
    const std::size_t asked = sampler.plugin.coordinates.size();
    for (int frame = 0; frame < 4; ++frame) sampler.Frame();
    EXPECT_EQ(sampler.plugin.coordinates.size(), asked);
    EXPECT_EQ(sampler.plugin.sizes.size(), asked);
    EXPECT_EQ(NativePluginEvents::Of(*sampler.engine).Pending(), 0u);
}

TEST(ScreenPointPixel, ShowsAndLogsTheColourOfTheBuffersFirstFourBytes) {
    Sampler sampler;
    sampler.Touch(5.0f, 5.0f);
    sampler.Frame();
    // The plug-in writes when the frame is drawn, after the component looked.
    EXPECT_EQ(sampler.swatch->color, (Color{0.0f, 0.0f, 0.0f, 0.0f}));
    sampler.Frame();
    const Color32 written{12, 34, 56, 78};
    EXPECT_EQ(sampler.swatch->color, written.ToColor());
    EXPECT_TRUE(sampler.log->Contains(LogType::Info, "RGBA(12, 34, 56, 78)"));
}

TEST(ScreenPointPixel, TheBufferStaysPinnedWhileInactiveAndIsReleasedAfterThePluginLetsGo) {
    Sampler sampler;
    ScreenPointPixel& component = *sampler.component;
    const std::uint8_t* const address = component.screenData.data();
    sampler.Touch(5.0f, 5.0f);
    sampler.engine->Step();
    // Deactivated with a read still to come: the plug-in writes into the buffer it was given.
    sampler.object->SetActive(false);
    NativePluginEvents::Of(*sampler.engine).RunIssued();
    EXPECT_TRUE(component.BufferPinned());
    EXPECT_EQ(component.screenData.data(), address);
    EXPECT_EQ(sampler.plugin.buffer, address);
    EXPECT_EQ(component.screenData[1], 34);
    EXPECT_TRUE(sampler.plugin.bufferAliveWhenReplaced.empty());

    // Active again, it samples into the same buffer.
    sampler.object->SetActive(true);
    sampler.engine->Step();
    EXPECT_EQ(component.screenData.data(), address);
    EXPECT_EQ(sampler.swatch->color, (Color32{12, 34, 56, 78}.ToColor()));

    // Destroyed with a read still queued: the plug-in was pointed away while the buffer lived, and
    // the late read writes nothing.
    const int writes = sampler.plugin.writes;
    sampler.engine->Step();
    DestroyImmediate(sampler.object);
    EXPECT_EQ(sampler.plugin.bufferAliveWhenReplaced, std::vector<bool>{true});
    EXPECT_EQ(sampler.plugin.buffer, nullptr);
    EXPECT_EQ(sampler.plugin.sizes.back(), (std::vector<int>{0, 0}));
    NativePluginEvents::Of(*sampler.engine).RunIssued();
    EXPECT_EQ(sampler.plugin.writes, writes);
}

TEST(ScreenPointPixel, WithoutItsLibraryItSaysSoOnceAndDrawsNothing) {
    test::TempFolder empty;
    Engine engine{test::QuietOptions()};
    test::LogCapture log{engine};
    ScreenPointPixelPlugin::Current().UseLibraryIn(empty.Path());
    Subscription renderer = NativePluginEvents::Of(engine).AttachRenderer();
    GameObject* object = GameObject::Create("Sampler");
    object->AddComponent<ScreenPointPixel>();
    engine.InputState().SetPointerPosition({5.0f, 5.0f});
    engine.InputState().SetPointerPressed(true);
    engine.RunFrames(3);
    Destroy(object);
    engine.Step();
    int errors = 0;
    for (const LogMessage& line : log.lines) errors += line.type == LogType::Error ? 1 : 0;
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(log.Contains(LogType::Error, "ScreenPointPixel-lib"));
    EXPECT_EQ(NativePluginEvents::Of(engine).Pending(), 0u);
}

TEST(ScreenPointPixel, WithoutARendererIssuingIsANoOpThatSaysSoOnce) {
    FakePlugin plugin;
    fake = &plugin;
    auto engine = std::make_unique<Engine>(test::QuietOptions());
    auto log = std::make_unique<test::LogCapture>(*engine);
    ScreenPointPixelPlugin::Current().UseFunctions(kFakeFunctions);
    GameObject::Create("Sampler")->AddComponent<ScreenPointPixel>();
    engine->InputState().SetPointerPressed(true);
    engine->RunFrames(3);
    EXPECT_EQ(NativePluginEvents::Of(*engine).Pending(), 0u);
    int notices = 0;
    for (const LogMessage& line : log->lines) notices += line.text.find("render events are ignored") != std::string::npos;
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(plugin.writes, 0);
    log.reset();
    engine.reset();
    fake = nullptr;
}

}  // namespace
}  // namespace blush
