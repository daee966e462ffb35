/*
 * Loads a whole menu from a JSON scene file, checks where the layout group puts the title and the
 * button, then clicks the button and checks that its data-set call reaches a component on another
 * object. The path runs from type registration through scene loading, layout and pointer input to
 * a method found by name.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/support/AssetFolder.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

// Counts the data-set calls of a button.
class Counter : public Component {
public:
    int count = 0;
    void Reflect(Fields& fields) override {
        // The scene file's onClick names this method as "Add" on "/Score". The lambda captures
        // this, so it must not be called once the component is gone.
        fields.Method("Add", [this](const MessageArg&) { ++count; });
    }
};

TEST(UiTypes, AUiSceneFromAFileLaysOutAndClicks) {
    // Declared before the engine, so the folder object is destroyed after it.
    test::AssetFolder assets;
    assets.Write("scenes/Menu.json", R"({"objects": [
      {"name": "EventSystem", "components": [{"type": "EventSystem", "fields": {"dragThreshold": 12}}]},
      {"name": "Score", "components": [{"type": "Counter"}]},
      {"name": "Canvas", "components": [
         {"type": "RectTransform"},
         {"type": "Canvas", "fields": {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 2}}],
       "children": [
         {"name": "Menu", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
            {"type": "VerticalLayoutGroup", "fields": {"spacing": 10, "childForceExpandHeight": false,
                                                        "padding": {"top": 20}}}],
          "children": [
            {"name": "Title", "components": [
               {"type": "RectTransform"},
               {"type": "Text", "fields": {"text": "Blush", "fontSize": 48, "alignment": "MiddleCenter"}},
               {"type": "LayoutElement", "fields": {"preferredHeight": 100}}]},
            {"name": "Play", "components": [
               {"type": "RectTransform"},
               {"type": "Image", "fields": {"color": "#FF8080"}},
               {"type": "Button", "fields": {"onClick": {"calls": [
                  {"target": "/Score", "method": "Add", "argument": "none"}]}}},
               {"type": "LayoutElement", "fields": {"preferredHeight": 200}}]}]}]}]})");
    EngineOptions options = test::QuietOptions();
    options.assetsFolder = assets.Path();
    Engine engine(options);
    // Starts before registration and loading, so errors logged by either are counted at the end.
    test::LogCapture logs(engine);
    // The scene file names its component types by string, so the UI types and Counter must be
    // registered before LoadScene.
    RegisterUiTypes(engine.Types());
    engine.Types().RegisterComponent<Counter>("Counter");
    ASSERT_TRUE(engine.Scenes().LoadScene("Menu"));
    engine.Step();
    engine.Step();

    GameObject* play = engine.Find("/Canvas/Menu/Play");
    ASSERT_NE(play, nullptr);
    // The title takes the top 100 pixels below the 20 of padding, the button the next 200
    // after 10 of spacing, across the whole 720-pixel screen.
    const auto corners = play->GetComponent<RectTransform>()->GetWorldCorners();
    // Measured down from the top: 20 + 100 + 10 = 130 for the button's top edge and 130 + 200 =
    // 330 for its bottom. childForceExpandHeight is off, so the preferred heights are kept and the
    // space below stays empty.
    EXPECT_EQ(corners[1], (Vector3{0, 1280 - 130, 0}));
    EXPECT_EQ(corners[3], (Vector3{720, 1280 - 330, 0}));
    const Text* title = engine.Find("/Canvas/Menu/Title")->GetComponent<Text>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->alignment, TextAnchor::MiddleCenter);

    // The button covers y from 950 to 1150, so y 1000 is on it. Press and release each get their
    // own step, because the event system has to see the pointer down in one frame and up in a
    // later one.
    engine.InputState().SetPointerPosition({360, 1000});
    engine.InputState().SetPointerPressed(true);
    engine.Step();
    engine.InputState().SetPointerPressed(false);
    engine.Step();
    const Counter* score = engine.Find("Score")->GetComponent<Counter>();
    ASSERT_NE(score, nullptr);
    // One press and release must give one call, not one for each half.
    EXPECT_EQ(score->count, 1);
    EXPECT_EQ(logs.Count(LogType::Error), 0);
}

}  // namespace
}  // namespace blush
