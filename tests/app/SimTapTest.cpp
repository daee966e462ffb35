/*
 * Taps a UI button and then a 3D object by script and checks that each reaches its own handler.
 * The test writes a one-scene project, registers Announcer so that the scene file can name it, and
 * runs the sim with its trace sent to the output stream. Both objects carry an Announcer; its word
 * and the way it was called go into a "Tapped" event, which tells the two routes apart in the
 * trace.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/host/SimCommand.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "tests/support/AssetFolder.h"

namespace blush {
namespace {

// Raises the trace event "Tapped" with its word and how it was reached.
class Announcer : public Component {
public:
    // These names tie the class to the scene file: "word" is filled from its fields and the
    // button's onClick calls "Announce" by name. No call in the scene names "MouseDown", so the
    // pot can only get it from the pointer handling.
    void Reflect(Fields& fields) override {
        fields.Field("word", _word);
        fields.Method("Announce", [this](const MessageArg&) { Say("click"); });
        fields.Method("MouseDown", [this](const MessageArg&) { Say("mouse down"); });
    }

private:
    void Say(const char* how) { Engine::Current().Tracing().Event("Tapped", {_word, how}); }
    std::string _word;
};

constexpr const char* kStation = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"name": "Dispatcher", "components": [{"type": "PointerDispatcher"}]},
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"name": "Pot", "position": [0, 0, 5], "components": [
    {"type": "BoxCollider"}, {"type": "Announcer", "fields": {"word": "pot"}}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"name": "Play", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0.1], "anchorMax": [0.5, 0.1], "sizeDelta": [200, 80]}},
      {"type": "Image"},
      {"type": "Button", "fields": {"onClick": {"calls": [{"target": "/Canvas/Play", "method": "Announce"}]}}},
      {"type": "Announcer", "fields": {"word": "play"}}]}]}
]})";

TEST(SimTap, TappingAUiButtonAndA3DObjectByPathReachesTheirHandlers) {
    test::AssetFolder assets;
    assets.Write("ProjectSettings.json", R"({"scenes": ["Station"]})");
    assets.Write("scenes/Station.json", kStation);
    test::AssetFolder scripts;
    // Play is given by path and Pot by name. The closing frames leave time for the second tap to
    // be handled before the run ends.
    scripts.Write("tap.txt", "tap-object /Canvas/Play\ntap-object Pot\nframes 2\n");

    std::ostringstream out, err;
    // A dash as the trace file sends the trace to `out`, so no file has to be read back.
    const int code = RunSim({"--assets", assets.Path().string(), "--trace", "-", (scripts.Path() / "tap.txt").string()},
                            out, err, [](Engine& engine, SimHost&) {
                                // Has to come before the scene loads, because loading creates
                                // components from the type names in the file.
                                engine.Types().RegisterComponent<Announcer>("Announcer");
                                engine.Scenes().LoadScene("Station");
                            });
    EXPECT_EQ(code, 0) << err.str();
    const std::string trace = out.str();
    EXPECT_NE(trace.find(R"("type":"event","name":"Tapped","args":["play","click"])"), std::string::npos) << trace;
    EXPECT_NE(trace.find(R"("type":"event","name":"Tapped","args":["pot","mouse down"])"), std::string::npos) << trace;
    // The first mention of each word must follow the order of the taps. The two checks above show
    // that both words are present, so neither position is npos when they pass.
    EXPECT_LT(trace.find("\"play\""), trace.find("\"pot\""));
}

}  // namespace
}  // namespace blush
