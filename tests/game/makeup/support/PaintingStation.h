#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/math/TextForm.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/paint/SphereBrush.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "game/flow/EventManager.h"
#include "game/makeup/CharPosition.h"
#include "game/makeup/pots/ColorContainer.h"
#include "game/makeup/painting/InstantiateColor.h"
#include "tests/game/support/LevelFixture.h"

namespace blush::test::station {

// One face region of a painting station: its type and target colour.
struct RegionSpec {
    CharPosition type = CharPosition::Lips;
    Color target{1.0f, 0.0f, 0.0f, 1.0f};
};

inline constexpr int kMaskSize = 8;
inline constexpr int kIgnorePaintLayer = 8;
inline constexpr int kBodyLayer = 9;
inline constexpr float kEditorRadius = 0.1f;
inline constexpr float kEditorOpacity = 0.7f;
inline const Color kRedPaint{1.0f, 0.0f, 0.0f, 1.0f};
inline const Color kPinkPaint{1.0f, 0.4f, 0.6f, 1.0f};
inline const Color kBluePaint{0.0f, 0.0f, 1.0f, 0.5f};

// An 8x8 opaque mask whose texels carry `shade` in red, so masks can be told apart.
inline std::string MaskPng(std::uint8_t shade) {
    Texture2D mask(kMaskSize, kMaskSize);
    mask.SetPixels32(std::vector<Color32>(kMaskSize * kMaskSize, Color32{shade, 255, 255, 255}));
    const std::vector<std::uint8_t> png = mask.EncodeToPNG();
    return {png.begin(), png.end()};
}

inline std::string ColorJson(const Color& c) {
    return "[" + ToText(c.r) + ", " + ToText(c.g) + ", " + ToText(c.b) + ", " + ToText(c.a) + "]";
}

// A splash template: a sphere blob with a trigger of `radius`, the material `material` and the
// colour family `family`.
inline std::string SplashTemplate(const std::string& name, const std::string& material, const char* family,
                                  float radius) {
    return R"({"name": ")" + name + R"(", "components": [
        {"type": "MeshFilter", "fields": {"mesh": "Sphere"}},
        {"type": "MeshRenderer", "fields": {"materials": [")" + material + R"("]}},
        {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": )" + ToText(radius) + R"(}},
        {"type": "Splash", "fields": {"MatchColor": ")" + family + R"("}}]})";
}

// A region's paint layer: a 1 m quad facing -z, far to the side of the face.
inline std::string RegionQuad(int index, bool refresh) {
    const std::string n = std::to_string(index);
    return R"({"name": "R)" + n + R"(", "position": [)" + std::to_string(10 + 2 * index) +
           R"(, 0, 0], "rotation": [-90, 0, 0], "scale": [0.1, 0.1, 0.1], "components": [
        {"type": "MeshFilter", "fields": {"mesh": "Plane"}},
        {"type": "MeshRenderer", "fields": {"materials": ["Skin"]}},
        {"type": "PaintableTexture", "fields": {"startingTexture": "Mask)" + n + R"("}})" +
           (refresh ? R"(, {"type": "RefreshTextures"})" : "") + "]}";
}

inline std::string RegionRecord(int index, const RegionSpec& region) {
    const std::string n = std::to_string(index);
    return R"({"PaintableTexture": "/Regions/R)" + n + R"(", "Color": )" + ColorJson(region.target) +
           R"(, "Renderer": "/Regions/R)" + n + R"(", "MatIndex": 0, "CamPosition": "/Stations/S)" + n +
           R"(", "Type": ")" + std::string(EnumText(region.type)) + R"(", "TipIndex": 0})";
}

// The objects of a make-up station: the main camera 2 m in front of a 1 m face quad (the face
// collider, on layer "Body"), three colour pots above it (red, pink of the red family, and a
// half-transparent blue with a large blob), the painting and measuring managers, two brushes,
// one paint layer per region far to the side, a station per region, the confirm button and the
// scan with its percentage display.
inline std::string StationObjects(const std::vector<RegionSpec>& regions, bool refreshRegions) {
    std::string quads, records, stations;
    for (std::size_t i = 0; i < regions.size(); ++i) {
        const std::string sep = i == 0 ? "" : ", ";
        quads += sep + RegionQuad(static_cast<int>(i), refreshRegions);
        records += sep + RegionRecord(static_cast<int>(i), regions[i]);
        stations += sep + R"({"name": "S)" + std::to_string(i) + R"(", "position": [)" + std::to_string(i) +
                    R"(, 1, -3], "rotation": [0, )" + std::to_string(10 * i) + ", 0]}";
    }
    return R"(
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -2], "components": [{"type": "Camera"}]},
  {"name": "Haptics", "components": [{"type": "HapticManager"}]},
  {"name": "Pointer", "components": [{"type": "PointerDispatcher", "fields": {"mask": 1}}]},
  {"name": "MakeUpCam", "position": [0, 3, -5], "rotation": [20, 0, 0], "components": [{"type": "StartCam"}]},
  {"name": "Stations", "children": [)" + stations + R"(, {"name": "Final", "position": [0, 2, -6]}]},
  {"name": "Templates", "active": false, "children": [)" +
           SplashTemplate("RedSplash", "RedPaint", "Red", 0.05f) + ", " +
           SplashTemplate("PinkSplash", "PinkPaint", "Red", 0.05f) + ", " +
           SplashTemplate("BlueSplash", "BluePaint", "Blue", 0.15f) + R"(]},
  {"name": "Pots", "children": [
    {"name": "Red", "position": [-0.4, 0.9, 0], "components": [{"type": "SphereCollider", "fields": {"radius": 0.1}},
      {"type": "ColorContainer", "fields": {"_splash": "/Templates/RedSplash"}}]},
    {"name": "Pink", "position": [0, 0.9, 0], "components": [{"type": "SphereCollider", "fields": {"radius": 0.1}},
      {"type": "ColorContainer", "fields": {"_splash": "/Templates/PinkSplash"}}]},
    {"name": "Blue", "position": [0.4, 0.9, 0], "components": [{"type": "SphereCollider", "fields": {"radius": 0.1}},
      {"type": "ColorContainer", "fields": {"_splash": "/Templates/BlueSplash"}}]}]},
  {"name": "Face", "layer": "Body", "rotation": [-90, 0, 0], "scale": [0.1, 0.1, 0.1], "components": [
    {"type": "MeshFilter", "fields": {"mesh": "Plane"}}, {"type": "MeshCollider", "fields": {"sharedMesh": "Plane"}}]},
  {"name": "Shield", "layer": "Body", "position": [-0.3, -0.3, -0.5], "components": [
    {"type": "BoxCollider", "fields": {"size": [0.1, 0.1, 0.1]}}]},
  {"name": "Regions", "children": [)" + quads + R"(]},
  {"name": "Painter", "components": [{"type": "InstantiateColor", "fields": {"_paintMask": 512, "_blendMask": 1, "_collider": "/Face"}}],
   "children": [{"name": "ModelHolder"}]},
  {"name": "Brushes", "children": [
    {"name": "Main", "components": [{"type": "SphereBrush", "fields": {"radius": 0.1,
      "blendMode": {"color": "#FFFFFF", "texture": "BrushMask", "opacity": 0.7}}}]},
    {"name": "Edge", "components": [{"type": "SphereBrush", "fields": {"radius": 0.1}}]}]},
  {"name": "Managers", "components": [
    {"type": "ColorManager"}, {"type": "DetectColorManager", "fields": {"_mask": 1}},
    {"type": "CharPositionManager", "fields": {"_paintableObjects": [)" + records + R"(], "_defaultPos": "/Stations/Final"}},
    {"type": "PainterController", "fields": {"_paintSpheres": ["/Brushes/Main", "/Brushes/Edge"]}},
    {"type": "PrintChange"}, {"type": "ConfirmColor"}]},
  {"name": "Scanner", "components": [{"type": "ScanController", "fields": {"_accuracyGradient": {"mode": "Blend",
      "colorKeys": [{"color": [1, 0, 0, 1], "time": 0}, {"color": [0, 1, 0, 1], "time": 1}], "alphaKeys": [{"alpha": 1, "time": 0}]}}}],
   "children": [{"name": "Bar", "active": false, "position": [0.5, 0, 0]}]},
  {"name": "HudCanvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"name": "Confirm", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}, {"type": "ConfirmButton"}]},
    {"name": "Accuracy", "active": false, "components": [{"type": "RectTransform"},
      {"type": "AccuracyText", "fields": {"text": "/HudCanvas/Accuracy/Percent", "addText": "/HudCanvas/Accuracy/Add"}}], "children": [
      {"name": "Percent", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
      {"name": "Add", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]})";
}

// A level scene holding a make-up station, entered and run for its first frame, with helpers to
// drive the pointer and look objects up.
class PaintingStation {
public:
    static std::vector<RegionSpec> ThreeRegions() {
        return {{CharPosition::Lips, {1.0f, 0.0f, 0.0f, 1.0f}},
                {CharPosition::Cheek, {0.8f, 0.2f, 0.4f, 1.0f}},
                {CharPosition::Eyes, {0.2f, 0.2f, 0.2f, 1.0f}}};
    }

    explicit PaintingStation(const std::vector<RegionSpec>& regions = ThreeRegions(), double step = 1.0 / 60.0,
                             bool refreshRegions = false)
        : project(StationObjects(regions, refreshRegions)) {
        project.assets.Write("materials/RedPaint.json", R"({"colors": {"_Color": )" + ColorJson(kRedPaint) + "}}");
        project.assets.Write("materials/PinkPaint.json", R"({"colors": {"_Color": )" + ColorJson(kPinkPaint) + "}}");
        project.assets.Write("materials/BluePaint.json", R"({"colors": {"_Color": )" + ColorJson(kBluePaint) + "}}");
        project.assets.Write("materials/Skin.json", R"({"colors": {"_Color": [1, 1, 1, 1]}})");
        project.assets.Write("textures/BrushMask.png", MaskPng(7));
        for (std::size_t i = 0; i < regions.size(); ++i)
            project.assets.Write("textures/Mask" + std::to_string(i) + ".png", MaskPng(static_cast<std::uint8_t>(100 + i)));
        engine().Layers().SetName(kIgnorePaintLayer, "IgnorePaint");
        engine().Layers().SetName(kBodyLayer, "Body");
        static_cast<SimulatedClock&>(engine().Frames()).SetStep(step);
        log = std::make_unique<LogCapture>(engine());
        _traceSink = engine().Tracing().AddSink([this](const TraceRecord& record) { TraceEvent(record); });
        project.EnterLevel();
    }

    Engine& engine() { return *project.engine; }
    EventManager& Hub() { return *EventManager::Instance(); }
    void Frames(int count) { engine().RunFrames(count); }
    std::int64_t Frame() { return engine().Clock().FrameCount(); }

    // The object at `path`, inactive ones included.
    GameObject* Object(const std::string& path) {
        const std::size_t slash = path.find('/', 1);
        const std::string root = path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
        for (Scene* scene : engine().LoadedScenes()) {
            for (const auto& object : scene->Roots()) {
                if (object->Name() != root || object->IsDestroyed()) continue;
                if (slash == std::string::npos) return object.get();
                Transform* found = object->transform().Find(path.substr(slash + 1));
                return found ? found->GetGameObject() : nullptr;
            }
        }
        return nullptr;
    }
    template <class T>
    T& Get(const std::string& path) {
        return *Object(path)->GetComponent<T>();
    }
    ColorContainer& Pot(const std::string& name) { return Get<ColorContainer>("/Pots/" + name); }
    PaintableTexture& Region(int index) { return Get<PaintableTexture>("/Regions/R" + std::to_string(index)); }
    SphereBrush& Brush(const std::string& name) { return Get<SphereBrush>("/Brushes/" + name); }
    InstantiateColor& Painter() { return Get<InstantiateColor>("/Painter"); }

    // Puts the pointer over a world point.
    void PointAt(const Vector3& world) {
        const Vector3 screen = Camera::Main()->WorldToScreenPoint(world);
        engine().InputState().SetPointerPosition({screen.x, screen.y});
    }
    void Press() { engine().InputState().SetPointerPressed(true); }
    void Release() { engine().InputState().SetPointerPressed(false); }
    // A tap on a pot through the pointer dispatcher: one frame down, one frame up.
    void TapPot(const std::string& name) {
        PointAt(Object("/Pots/" + name)->transform().Position());
        Press();
        Frames(1);
        Release();
        Frames(1);
    }
    // Picks a pot's colour without touching the pointer (the pot's tap handler alone).
    void Pick(const std::string& name) { Pot(name).MouseDown(); }
    int Blobs() { return static_cast<int>(Painter().Splats.size()); }

    // Information lines with exactly this text, since the level was entered.
    int InfoLines(const std::string& text) const {
        int count = 0;
        for (const auto& line : log->lines) count += line.type == LogType::Info && line.text == text ? 1 : 0;
        return count;
    }
    int Errors() const { return log->Count(LogType::Error) + log->Count(LogType::Exception); }

    // The hub events raised since the level was entered, in raise order, as "Name" or
    // "Name(arg, ...)", among those named in `names`.
    std::vector<std::string> Raised(const std::vector<std::string>& names) const {
        std::vector<std::string> found;
        for (const auto& [name, text] : _events) {
            if (std::find(names.begin(), names.end(), name) != names.end()) found.push_back(text);
        }
        return found;
    }

    LevelProject project;
    // Every log line since the level was entered.
    std::unique_ptr<LogCapture> log;

private:
    void TraceEvent(const TraceRecord& record) {
        if (record.type != "event") return;
        std::string name, text;
        for (const auto& [key, value] : record.fields) {
            if (key == "name") name = text = std::get<std::string>(value);
            if (key != "args") continue;
            const auto& args = std::get<std::vector<std::string>>(value);
            for (std::size_t i = 0; i < args.size(); ++i) text += (i == 0 ? "(" : ", ") + args[i];
            if (!args.empty()) text += ")";
        }
        _events.emplace_back(name, text);
    }

    std::vector<std::pair<std::string, std::string>> _events;
    Subscription _traceSink;
};

}  // namespace blush::test::station
