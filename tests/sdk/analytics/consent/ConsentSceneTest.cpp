/*
 * Plays through the consent screen as a user would, from a scene file to taps on the screen. The
 * scene connects two switches to a panel that controls the play button, and the buttons call the
 * prompt and the link opener by method name. Taps are fed in as pointer state and take effect as
 * the engine steps, so the test covers the wiring between the components and not only each one
 * alone.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"
#include "sdk/analytics/SdkTypes.h"
#include "sdk/analytics/consent/GDPRPromt.h"
#include "sdk/analytics/consent/Toggle.h"
#include "tests/support/AssetFolder.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

// Two switches stacked at the bottom left, a play button and a privacy button beside them.
constexpr const char* kConsentScene = R"({"objects": [
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
   "children": [
     {"name": "Prompt", "components": [
        {"type": "RectTransform"},
        {"type": "GDPRPromt", "fields": {"canvas": "/Canvas", "openUrl": "/Canvas/Privacy"}}]},
     {"name": "Ads", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                             "anchoredPosition": [0, 0], "sizeDelta": [200, 100]}},
        {"type": "Image", "fields": {"color": "#404040"}},
        {"type": "EventTrigger"},
        {"type": "Toggle", "fields": {"toggle": "/Canvas/Ads/Knob", "background": "/Canvas/Ads",
                                      "checkedColor": "#20C040", "checkedPosition": [50, 0]}}],
      "children": [{"name": "Knob", "components": [{"type": "RectTransform"}]}]},
     {"name": "Analytics", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                             "anchoredPosition": [0, 200], "sizeDelta": [200, 100]}},
        {"type": "Image", "fields": {"color": "#404040"}},
        {"type": "EventTrigger"},
        {"type": "Toggle", "fields": {"toggle": "/Canvas/Analytics/Knob", "background": "/Canvas/Analytics",
                                      "checkedColor": "#20C040"}}],
      "children": [{"name": "Knob", "components": [{"type": "RectTransform"}]}]},
     {"name": "Play", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                             "anchoredPosition": [400, 0], "sizeDelta": [200, 100]}},
        {"type": "Image"},
        {"type": "Button", "fields": {"onClick": {"calls": [
           {"target": "/Canvas/Prompt", "method": "PlayButtonPressed", "argument": "none"}]}}}]},
     {"name": "Privacy", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                             "anchoredPosition": [400, 200], "sizeDelta": [200, 100]}},
        {"type": "Image"},
        {"type": "OpenUrl", "fields": {"link": "https://pelluce.example/privacy"}},
        {"type": "Button", "fields": {"onClick": {"calls": [
           {"target": "/Canvas/Privacy", "method": "OpenLink", "argument": "none"}]}}}]},
     {"name": "Panel", "components": [
        {"type": "RectTransform"},
        {"type": "MainPanel", "fields": {"toggleList": ["/Canvas/Ads", "/Canvas/Analytics"],
                                         "playBtn": "/Canvas/Play"}}]}]}]})";

class ConsentScene : public ::testing::Test {
protected:
    ConsentScene() : engine(Options()), logs(engine) {
        // The scene refers to its components by type name, so the types must be registered before
        // LoadScene runs.
        RegisterUiTypes(engine.Types());
        RegisterSdkTypes(engine.Types());
    }
    // This runs while the engine member is still being constructed, so it may use only the asset
    // folder, which already exists by then, and not the engine or the log capture.
    EngineOptions Options() {
        assets.Write("scenes/Consent.json", kConsentScene);
        EngineOptions options = test::QuietOptions();
        options.assetsFolder = assets.Path();
        return options;
    }
    // Press and release each get a frame of their own, so the engine sees both changes. The
    // pointer is up again on return, ready for the next tap.
    void Tap(const Vector2& point) {
        engine.InputState().SetPointerPosition(point);
        engine.InputState().SetPointerPressed(true);
        engine.Step();
        engine.InputState().SetPointerPressed(false);
        engine.Step();
    }
    // Gives null both when the path finds no object and when the object lacks the component, so
    // callers have to check the result before using it.
    template <class T>
    T* At(const char* path) {
        GameObject* object = engine.Find(path);
        return object ? object->GetComponent<T>() : nullptr;
    }

    // The order of these members matters: they are constructed from top to bottom, the engine's
    // options need the folder, and the log capture needs the engine. Destruction runs the other
    // way round.
    test::AssetFolder assets;
    Engine engine;
    test::LogCapture logs;
};

TEST_F(ConsentScene, PlayIsPressableOnlyAfterBothSwitchesAreOnAndThenAcceptsTheConsent) {
    ASSERT_TRUE(engine.Scenes().LoadScene("Consent"));
    engine.Step();
    Toggle* ads = At<Toggle>("/Canvas/Ads");
    GDPRPromt* prompt = At<GDPRPromt>("/Canvas/Prompt");
    Button* play = At<Button>("/Canvas/Play");
    ASSERT_TRUE(ads && prompt && play);
    EXPECT_FALSE(play->interactable);

    // The point is the centre of the button, which starts at (400, 0) and measures 200 by 100. The
    // other taps are worked out the same way: Ads spans 0 to 200 by 0 to 100, and Analytics lies
    // 200 higher.
    Tap({500, 50});  // play, still off
    EXPECT_FALSE(prompt->IsAcceptGDPR());
    Tap({100, 50});  // ads on
    EXPECT_TRUE(ads->IsCheck());
    // The knob moves to the checkedPosition given in the scene.
    EXPECT_EQ(ads->toggle->AnchoredPosition(), (Vector2{50, 0}));
    // The scene colour "#20C040" names no alpha, so it must come out fully opaque.
    EXPECT_EQ(ads->background->color, (Color32{0x20, 0xC0, 0x40, 0xFF}.ToColor()));
    // With one of two switches on, the button is still off and the tap must not reach the prompt.
    Tap({500, 50});
    EXPECT_FALSE(prompt->IsAcceptGDPR());
    Tap({100, 250});  // analytics on
    EXPECT_TRUE(play->interactable);
    // The tap now runs the button's onClick entry, which calls PlayButtonPressed on the prompt
    // object.
    Tap({500, 50});
    EXPECT_TRUE(prompt->IsAcceptGDPR());

    Tap({500, 250});  // privacy
    // The cast to a reference throws if the engine has another kind of opener, so a changed test
    // setup fails here instead of passing unnoticed. The recorded link is the one from the OpenUrl
    // component.
    EXPECT_EQ(dynamic_cast<RecordingUrlOpener&>(engine.Urls()).Opened(),
              std::vector<std::string>{"https://pelluce.example/privacy"});
    // The capture started before the scene was loaded, so this covers errors from loading as well
    // as from the taps.
    EXPECT_EQ(logs.Count(LogType::Error), 0);
}

}  // namespace
}  // namespace blush
