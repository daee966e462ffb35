/*
 * Tests the plugin's static calls, which forward to a native controller made by the class
 * registered on the current engine's bridge. Tests change that class before Init: some break it in
 * various ways, others swap in a scripted controller that counts calls and fails on demand. Init
 * makes the controller and hands VeskBase the functions that read the advertising id and the build
 * number. When there is no controller or a call fails, the plugin returns an empty text or does
 * nothing, and failures are logged instead of thrown to the game.
 */
#include "sdk/analytics/bridge/VeskAndroidPlugin.h"

#include <algorithm>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"
#include "sdk/analytics/bridge/DesktopActivity.h"
#include "sdk/analytics/bridge/DesktopVeskController.h"
#include "sdk/analytics/bridge/NativeBridge.h"
#include "sdk/analytics/bridge/NativeBridgeError.h"
#include "sdk/analytics/core/VeskBase.h"
#include "tests/sdk/analytics/bridge/BridgeTestSupport.h"

namespace blush {
namespace {

using test::BridgeScene;

// An app without a working controller: how its native side is broken, and a fragment of the
// error line that says so.
struct BrokenNative {
    // Becomes the suffix of the generated test's name, so it must be unique and free of spaces and
    // punctuation.
    const char* name;
    std::function<void(NativeBridge&)> breakIt;
    const char* logged;
};

// Registers a class under the controller's name whose only static method is the given create. It
// takes the place of the shipped class, so it must be called before Init.
void DefineCreate(NativeBridge& bridge, NativeClass::StaticMethod create) {
    NativeClass controller{std::string(VeskAndroidPlugin::kControllerClass)};
    controller.DefineStaticMethod("create", std::move(create));
    bridge.Register(std::move(controller));
}

const BrokenNative kBrokenNatives[] = {
    {"NoControllerClass",
     [](NativeBridge& bridge) { bridge.Remove(VeskAndroidPlugin::kControllerClass); },
     "class not found: com.pelluce.vesksdk.VeskController"},
    {"NoPlayerClass", [](NativeBridge& bridge) { bridge.Remove(NativeBridge::kPlayerClass); },
     "the activity is null"},
    {"NullActivity",
     [](NativeBridge& bridge) {
         // Here the class and its field exist but the field gives null. The case above has no
         // player class at all, and both end in the same error about the activity.
         NativeClass player{std::string(NativeBridge::kPlayerClass)};
         player.DefineStaticField(std::string(NativeBridge::kCurrentActivityField), [] { return NativeValue(); });
         bridge.Register(std::move(player));
     },
     "the activity is null"},
    {"CreateReturnsNull",
     [](NativeBridge& bridge) { DefineCreate(bridge, [](const NativeArgs&) { return NativeValue(); }); },
     "create returned null"},
    {"CreateReturnsAnotherClass",
     [](NativeBridge& bridge) {
         // The object is valid but of the wrong class, which shows that the plugin checks what
         // create returned and not just that it is not null.
         DefineCreate(bridge, [](const NativeArgs&) { return NativeValue(std::make_shared<DesktopActivity>("x")); });
     },
     "returned an object of blush.engine.BlushActivity"},
    {"CreateThrows",
     [](NativeBridge& bridge) {
         // The return type is written out because a body that only throws would be deduced as void
         // and would not convert to the method's type.
         DefineCreate(bridge, [](const NativeArgs&) -> NativeValue { throw NativeBridgeError("no device"); });
     },
     "no device"},
};

class VeskAndroidPluginWithoutController : public ::testing::TestWithParam<BrokenNative> {};

TEST_P(VeskAndroidPluginWithoutController, LogsTheFailureAndEveryCallDegrades) {
    BridgeScene scene;
    // The bridge belongs to the scene's engine, so it can be broken only after the scene exists,
    // and must be before Init looks up the class.
    GetParam().breakIt(NativeBridge::Current());
    std::vector<TraceRecord> trace;
    const Subscription sink = scene.engine.Tracing().AddSink([&](const TraceRecord& r) { trace.push_back(r); });

    VeskAndroidPlugin::Init();

    EXPECT_FALSE(VeskAndroidPlugin::HasController());
    EXPECT_EQ(VeskAndroidPlugin::Controller(), nullptr);
    // Both functions are set even though there is no controller. Calling an empty std::function
    // would throw, so this is checked before they are used.
    ASSERT_TRUE(VeskBase::Native().advertisingId && VeskBase::Native().buildNumber);
    EXPECT_EQ(VeskBase::Native().advertisingId(), "");
    EXPECT_EQ(VeskBase::Native().buildNumber(), "");
    EXPECT_TRUE(scene.logs.Contains(LogType::Error, "Could not create the native controller"));
    EXPECT_TRUE(scene.logs.Contains(LogType::Error, GetParam().logged));
    EXPECT_EQ(VeskAndroidPlugin::IDFA(), "");
    EXPECT_EQ(VeskAndroidPlugin::BuildNo(), "");
    EXPECT_EQ(VeskAndroidPlugin::FetchAdId(), "");
    EXPECT_EQ(VeskAndroidPlugin::getBuildNumber(), "");
    VeskAndroidPlugin::showAlertDialog("Title", "Message");
    VeskAndroidPlugin::VeskPost("https://vesk.example/event", "{}", "app", 1, 5);
    // Runs a frame so that an answer wrongly put into the queue would reach the recorder before
    // the check.
    scene.engine.Step();
    EXPECT_TRUE(scene.answers.empty());
    EXPECT_TRUE(trace.empty());
    // The id is made and stored by the desktop controller, so without one no file may appear.
    EXPECT_FALSE(scene.engine.Files().Exists(DesktopVeskController::kAdIdFile));
}

INSTANTIATE_TEST_SUITE_P(Broken, VeskAndroidPluginWithoutController, ::testing::ValuesIn(kBrokenNatives),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(VeskAndroidPlugin, BeforeInitThereIsNoControllerAndNothingIsAsked) {
    BridgeScene scene;
    EXPECT_FALSE(VeskAndroidPlugin::HasController());
    EXPECT_EQ(VeskAndroidPlugin::IDFA(), "");
    EXPECT_EQ(VeskAndroidPlugin::BuildNo(), "");
    VeskAndroidPlugin::showAlertDialog("Title", "Message");
    scene.engine.Step();
    EXPECT_TRUE(scene.answers.empty());
    // Calling too early is quiet: unlike a failed Init, it logs no error.
    EXPECT_EQ(scene.logs.Count(LogType::Error), 0);
}

TEST(VeskAndroidPlugin, CreatesTheDesktopControllerWithTheCurrentActivity) {
    BridgeScene scene;
    VeskAndroidPlugin::Init();
    ASSERT_TRUE(VeskAndroidPlugin::HasController());
    auto controller = std::dynamic_pointer_cast<DesktopVeskController>(VeskAndroidPlugin::Controller());
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->Activity(), VeskAndroidPlugin::CurrentActivity());
    auto activity = std::dynamic_pointer_cast<DesktopActivity>(VeskAndroidPlugin::CurrentActivity());
    ASSERT_NE(activity, nullptr);
    EXPECT_EQ(activity->AppIdentifier(), scene.engine.App().Identifier());

    // A second Init keeps the existing controller. A new one would lose the posts and the
    // transport held by the first.
    VeskAndroidPlugin::Init();
    EXPECT_EQ(VeskAndroidPlugin::Controller(), controller);
    EXPECT_EQ(scene.logs.Count(LogType::Error), 0);
}

TEST(VeskAndroidPlugin, BuildNoIsTheApplicationsBuildNumber) {
    EngineOptions options = test::QuietOptions();
    options.profile = FixedProfile();
    options.profile->buildNumber = "417";
    BridgeScene scene(options);
    VeskAndroidPlugin::Init();
    EXPECT_EQ(VeskAndroidPlugin::getBuildNumber(), "417");
    EXPECT_EQ(VeskAndroidPlugin::BuildNo(), "417");
}

TEST(VeskAndroidPlugin, InitGivesTheRecordsTheAdvertisingIdAndBuildNumber) {
    BridgeScene scene;
    // Nothing is set until Init runs, so code that may run earlier has to test the function before
    // calling it.
    EXPECT_FALSE(VeskBase::Native().advertisingId);
    VeskAndroidPlugin::Init();
    const VeskBase::NativeIdentity& identity = VeskBase::Native();
    ASSERT_TRUE(identity.advertisingId && identity.buildNumber);
    EXPECT_EQ(identity.advertisingId(), VeskAndroidPlugin::IDFA());
    EXPECT_TRUE(DesktopVeskController::IsAdId(identity.advertisingId()));
    EXPECT_EQ(identity.buildNumber(), scene.engine.App().Device().buildNumber);
}

// Counts the calls of each method and answers FetchAdId with the texts of a script, in turn.
class ScriptedController final : public NativeObject {
public:
    explicit ScriptedController(std::vector<std::string> adIds) : _adIds(std::move(adIds)) {}
    const std::string& ClassName() const override { return _name; }
    NativeValue Call(std::string_view method, const NativeArgs&) override {
        // Noted before the answer is chosen, so calls that end in an exception are counted too.
        calls.emplace_back(method);
        // Once the script is used up the answer is null, which an empty script gives from the
        // first call on.
        if (method == "FetchAdId")
            return _next < _adIds.size() ? NativeValue(_adIds[_next++]) : NativeValue();
        if (method == "getBuildNumber")
            return NativeValue(std::int32_t{7});  // not a text
        // Any other method fails, which is how the tests make VeskPost and showAlertDialog throw.
        throw NativeBridgeError("failed on the native side");
    }
    std::vector<std::string> calls;

private:
    // Carries the controller's class name so that the plugin accepts this object as the result of
    // create.
    std::string _name{VeskAndroidPlugin::kControllerClass};
    std::vector<std::string> _adIds;
    std::size_t _next = 0;
};

TEST(VeskAndroidPlugin, TheAdvertisingIdIsAskedAgainUntilItIsNotEmptyThenNever) {
    BridgeScene scene;
    auto scripted = std::make_shared<ScriptedController>(std::vector<std::string>{"", "ad-1", "ad-2"});
    // The lambda and the test share one object, so the test can read the calls that the plugin
    // made.
    DefineCreate(NativeBridge::Current(), [scripted](const NativeArgs&) { return NativeValue(scripted); });
    VeskAndroidPlugin::Init();

    EXPECT_EQ(VeskAndroidPlugin::IDFA(), "");
    EXPECT_EQ(VeskAndroidPlugin::IDFA(), "ad-1");
    EXPECT_EQ(VeskAndroidPlugin::IDFA(), "ad-1");
    // The first call gets the empty text, which is not kept. The second asks again and keeps
    // "ad-1", and the third is answered without asking, so the count is 2 and "ad-2" is never
    // handed out.
    EXPECT_EQ(std::count(scripted->calls.begin(), scripted->calls.end(), "FetchAdId"), 2);
}

TEST(VeskAndroidPlugin, AFailingOrMistypedCallIsLoggedAndGivesTheNoControllerResult) {
    BridgeScene scene;
    auto scripted = std::make_shared<ScriptedController>(std::vector<std::string>{});
    DefineCreate(NativeBridge::Current(), [scripted](const NativeArgs&) { return NativeValue(scripted); });
    VeskAndroidPlugin::Init();

    EXPECT_EQ(VeskAndroidPlugin::BuildNo(), "");
    EXPECT_TRUE(scene.logs.Contains(LogType::Error, "answer to getBuildNumber is not a text"));
    VeskAndroidPlugin::VeskPost("https://vesk.example/event", "{}", "app", 1, 5);
    EXPECT_TRUE(scene.logs.Contains(LogType::Error, "VeskPost failed: failed on the native side"));
    VeskAndroidPlugin::showAlertDialog("Title", "Message");
    // The list is exact: Init asked the controller for nothing, each failed call was made once
    // without a retry, and a failure did not stop the later calls from reaching the controller.
    EXPECT_EQ(scripted->calls, (std::vector<std::string>{"getBuildNumber", "VeskPost", "showAlertDialog"}));
}

}  // namespace
}  // namespace blush
