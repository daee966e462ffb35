/*
 * Tests the bridge that lets the SDK call classes of the native side by name, and the value type
 * that carries arguments and results across it. Each engine has its own bridge, reached through
 * NativeBridge::Current while that engine lives. Lookups that fail and values read as the wrong
 * kind throw NativeBridgeError, and the two helpers turn that exception into a message or a flag
 * that a test can compare.
 */
#include "sdk/analytics/bridge/NativeBridge.h"

#include <functional>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "sdk/analytics/bridge/DesktopActivity.h"
#include "sdk/analytics/bridge/DesktopVeskController.h"
#include "sdk/analytics/bridge/NativeBridgeError.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

using Kind = NativeValue::Kind;

TEST(NativeBridge, ShipsThePlayerAndControllerClassesFreshPerEngine) {
    {
        Engine engine(test::QuietOptions());
        NativeBridge& bridge = NativeBridge::Current();
        EXPECT_TRUE(bridge.Has(NativeBridge::kPlayerClass));
        EXPECT_TRUE(bridge.Has(DesktopVeskController::kClassName));
        const NativeValue activity = bridge.GetStatic(NativeBridge::kPlayerClass, NativeBridge::kCurrentActivityField);
        ASSERT_EQ(activity.GetKind(), Kind::Object);
        EXPECT_EQ(activity.Object("activity")->ClassName(), DesktopActivity::kClassName);
        // The first Remove finds the class and the second has nothing left to remove, so the
        // result tells whether the class was there.
        EXPECT_TRUE(bridge.Remove(DesktopVeskController::kClassName));
        EXPECT_FALSE(bridge.Remove(DesktopVeskController::kClassName));
    }
    // The class removed above is back, because the new engine starts with a bridge of its own.
    // Changes made by one test therefore cannot leak into the next.
    Engine engine(test::QuietOptions());
    EXPECT_TRUE(NativeBridge::Current().Has(DesktopVeskController::kClassName));
}

TEST(NativeBridge, UnknownClassesFieldsAndMethodsThrowBridgeErrorsNamingThem) {
    Engine engine(test::QuietOptions());
    const NativeBridge& bridge = NativeBridge::Current();
    // Runs a call and returns the text of its bridge error, or "no error" when it passes. An
    // exception of another type is not caught and fails the test.
    const auto message = [](const auto& call) {
        try {
            call();
        } catch (const NativeBridgeError& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([&] { bridge.FindClass("com.example.Missing"); }), "class not found: com.example.Missing");
    EXPECT_EQ(message([&] { bridge.GetStatic(NativeBridge::kPlayerClass, "nothing"); }),
              "no static field 'nothing' in the class blush.engine.BlushPlayer");
    EXPECT_EQ(message([&] { bridge.CallStatic(DesktopVeskController::kClassName, "destroy", {}); }),
              "no static method 'destroy' in the class com.pelluce.vesksdk.VeskController");
    // The class and the method exist here, so the error is about the argument: an int where create
    // wants an object. The message names kinds, not values.
    EXPECT_EQ(message([&] { bridge.CallStatic(DesktopVeskController::kClassName, "create", {NativeValue(3)}); }),
              "create takes (object), got (int)");
}

// Tells a refused read from an accepted one. Only NativeBridgeError counts as a refusal.
bool Throws(const std::function<void()>& read) {
    try {
        read();
    } catch (const NativeBridgeError&) {
        return true;
    }
    return false;
}

TEST(NativeValue, EachKindReadsAsItselfAndRefusesTheOthers) {
    // The entries stand in the same order as `kinds` below, and the loop pairs them by index.
    // 8,000,000,000 is above the 32-bit limit of 2,147,483,647, so it can only be held as a long.
    const NativeValue values[] = {NativeValue(), NativeValue("text"), NativeValue(7),
                                  NativeValue(std::int64_t{8'000'000'000}),
                                  NativeValue(std::make_shared<DesktopActivity>("id"))};
    const Kind kinds[] = {Kind::Null, Kind::Text, Kind::Int, Kind::Long, Kind::Object};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        const NativeValue& value = values[i];
        SCOPED_TRACE(std::string(NativeValue::KindName(kinds[i])));
        EXPECT_EQ(value.GetKind(), kinds[i]);
        // Null is accepted both as a text and as an object, since either may be null on the native
        // side. It is refused as a number.
        const bool textLike = kinds[i] == Kind::Text || kinds[i] == Kind::Null;
        const bool objectLike = kinds[i] == Kind::Object || kinds[i] == Kind::Null;
        EXPECT_EQ(Throws([&] { value.Text("v"); }), !textLike);
        EXPECT_EQ(Throws([&] { value.Object("v"); }), !objectLike);
        // Int and Long do not convert into each other, not even from the narrower to the wider.
        EXPECT_EQ(Throws([&] { value.Int("v"); }), kinds[i] != Kind::Int);
        EXPECT_EQ(Throws([&] { value.Long("v"); }), kinds[i] != Kind::Long);
    }
    EXPECT_EQ(values[2].Int("v"), 7);
    EXPECT_EQ(values[3].Long("v"), 8'000'000'000);
    EXPECT_EQ(values[0].Text("v"), "");
    EXPECT_EQ(values[0].Object("v"), nullptr);
    // An empty pointer becomes Null and not an Object holding nothing, so whoever sees the kind
    // Object can use the pointer.
    EXPECT_EQ(NativeValue(std::shared_ptr<NativeObject>()).GetKind(), Kind::Null);
    EXPECT_EQ(values[4].Describe(), "<blush.engine.BlushActivity>");
    EXPECT_EQ(values[3].Describe(), "8000000000");
}

}  // namespace
}  // namespace blush
