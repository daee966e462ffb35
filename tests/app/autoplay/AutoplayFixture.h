#pragma once

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Texture2D.h"
#include "tests/game/support/LevelFixture.h"
#include "tests/support/AssetFolder.h"

namespace blush::test::autoplay {

// One face region of a fixture level: its type, target colour and where its mask is opaque on
// the face (ellipses in uv, centre and radii).
struct FixtureRegion {
    const char* type = "Lips";
    Color target;
    std::vector<std::array<float, 4>> ellipses;
};

// One colour pot: its family and colour.
struct FixturePot {
    const char* family = "Red";
    Color color;
};

// What the fixture project holds.
struct FixtureContent {
    std::vector<FixturePot> pots = {{"Red", {0.90f, 0.10f, 0.15f, 1.0f}},    {"Green", {0.15f, 0.75f, 0.25f, 1.0f}},
                                    {"Blue", {0.15f, 0.25f, 0.90f, 1.0f}},   {"Orange", {0.95f, 0.55f, 0.10f, 1.0f}},
                                    {"Yellow", {0.95f, 0.90f, 0.20f, 1.0f}}, {"Purple", {0.55f, 0.15f, 0.70f, 1.0f}}};
    // The regions of GameScene1 and GameScene2. The first scene's lips match the red pot, its
    // cheeks red mixed with orange and its eyes blue mixed with purple; the second scene's lips
    // red with purple and its nails orange with yellow.
    std::vector<std::vector<FixtureRegion>> levels = {
        {{"Lips", {0.86f, 0.12f, 0.17f, 1.0f}, {{0.5f, 0.28f, 0.16f, 0.07f}}},
         {"Cheek", {0.925f, 0.325f, 0.125f, 1.0f}, {{0.26f, 0.48f, 0.1f, 0.1f}, {0.74f, 0.48f, 0.1f, 0.1f}}},
         {"Eyes", {0.35f, 0.2f, 0.8f, 1.0f}, {{0.32f, 0.7f, 0.08f, 0.04f}, {0.68f, 0.7f, 0.08f, 0.04f}}}},
        {{"Lips", {0.725f, 0.125f, 0.425f, 1.0f}, {{0.5f, 0.28f, 0.15f, 0.06f}}},
         {"Nails", {0.95f, 0.725f, 0.15f, 1.0f}, {{0.5f, 0.6f, 0.2f, 0.12f}}}}};
    // Whether the first scene starts the run (GameManager and the analytics facade that loads
    // the current level 2 s after start-up).
    bool bootLoadsLevel = true;
    // Whether the levels blink the hint overlays (WarningManager).
    bool hints = true;
};

inline constexpr int kMaskSize = 128;
inline const Color32 kSkin{235, 200, 180, 255};

// A region mask: skin-coloured and opaque inside the ellipses, with a one-texel soft rim, and
// transparent elsewhere.
inline std::string MaskPng(const FixtureRegion& region) {
    std::vector<Color32> texels;
    texels.reserve(kMaskSize * kMaskSize);
    for (int y = 0; y < kMaskSize; ++y) {
        for (int x = 0; x < kMaskSize; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / kMaskSize;
            const float v = (static_cast<float>(y) + 0.5f) / kMaskSize;
            float inside = 0.0f;
            for (const auto& e : region.ellipses) {
                const float du = (u - e[0]) / e[2], dv = (v - e[1]) / e[3];
                const float edge = (1.0f - std::sqrt(du * du + dv * dv)) * std::min(e[2], e[3]) * kMaskSize;
                inside = std::max(inside, std::clamp(edge + 0.5f, 0.0f, 1.0f));
            }
            Color32 texel = kSkin;
            texel.a = static_cast<std::uint8_t>(std::lround(inside * 255.0f));
            texels.push_back(texel);
        }
    }
    Texture2D mask(kMaskSize, kMaskSize);
    mask.SetPixels32(texels);
    const std::vector<std::uint8_t> png = mask.EncodeToPNG();
    return {png.begin(), png.end()};
}

inline std::string Json(const Color& c) {
    return fmt::format("[{}, {}, {}, {}]", c.r, c.g, c.b, c.a);
}

// The objects of one fixture level besides the in-game screen: the main camera (which is also
// the make-up camera moved between the stations), a customer who walks to the seat, a 1 m face
// quad on layer "Body" 1.9 m in front of the camera with one coincident paint layer per region,
// six pots in a row below the face, the painting and measuring managers, a brush fed by the
// pointer, the hint overlays, the confirm button and the scan.
inline std::string LevelObjects(const FixtureContent& content, std::size_t level) {
    const std::vector<FixtureRegion>& regions = content.levels[level];
    std::string layers, records, stations, pots, templates;
    for (std::size_t i = 0; i < regions.size(); ++i) {
        const std::string sep = i == 0 ? "" : ", ";
        layers += sep + fmt::format(
                            R"({{"name": "R{0}", "rotation": [-90, 0, 0], "scale": [0.1, 0.1, 0.1], "components": [
          {{"type": "MeshFilter", "fields": {{"mesh": "Plane"}}}},
          {{"type": "MeshRenderer", "fields": {{"materials": ["Skin", "Hint"]}}}},
          {{"type": "PaintableTexture", "fields": {{"startingTexture": "L{1}Mask{0}"}}}}]}})",
                            i, level);
        records += sep + fmt::format(R"({{"PaintableTexture": "/Regions/R{0}", "Color": {1}, "Renderer": "/Regions/R{0}",
          "MatIndex": 0, "CamPosition": "/Stations/S{0}", "Type": "{2}", "TipIndex": 1}})",
                                     i, Json(regions[i].target), regions[i].type);
        stations += sep + fmt::format(R"({{"name": "S{}", "position": [{}, {}, -1.9]}})", i,
                                      0.04 * static_cast<double>(i) - 0.04, 0.05 * static_cast<double>(i) - 0.1);
    }
    for (std::size_t i = 0; i < content.pots.size(); ++i) {
        const std::string sep = i == 0 ? "" : ", ";
        const FixturePot& pot = content.pots[i];
        pots += sep + fmt::format(R"({{"name": "{0}Pot", "position": [{1}, -0.42, -0.8], "components": [
          {{"type": "SphereCollider", "fields": {{"radius": 0.03}}}},
          {{"type": "ColorContainer", "fields": {{"_splash": "/Templates/{0}Splash"}}}}], "children": [{{"name": "Paint", "scale": [0.06, 0.06, 0.06],
          "components": [{{"type": "MeshFilter", "fields": {{"mesh": "Sphere"}}}}, {{"type": "MeshRenderer", "fields": {{"materials": ["{0}Paint"]}}}}]}}]}})",
                                  pot.family, -0.175 + 0.07 * static_cast<double>(i));
        templates += sep + fmt::format(R"({{"name": "{0}Splash", "scale": [0.04, 0.04, 0.04], "components": [
          {{"type": "MeshFilter", "fields": {{"mesh": "Sphere"}}}}, {{"type": "MeshRenderer", "fields": {{"materials": ["{0}Paint"]}}}},
          {{"type": "SphereCollider", "fields": {{"isTrigger": true, "radius": 0.5}}}},
          {{"type": "Splash", "fields": {{"MatchColor": "{0}"}}}}]}})",
                                       pot.family);
    }
    return fmt::format(R"(
  {{"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -3], "components": [{{"type": "Camera"}}, {{"type": "StartCam"}}]}},
  {{"name": "Haptics", "components": [{{"type": "HapticManager"}}]}},
  {{"name": "GameEnvironment", "components": [{{"type": "GameEnvironment"}}, {{"type": "SuccessManager"}}, {{"type": "FailManager"}},
    {{"type": "HapticController"}}]}},
  {{"name": "Pointer", "components": [{{"type": "PointerDispatcher", "fields": {{"mask": 1}}}}]}},
  {{"name": "Seat", "position": [0, -1, 0.5], "rotation": [0, 180, 0]}},
  {{"name": "Exit", "components": [{{"type": "Waypoint", "fields": {{"_waypoints": ["/Exit/A", "/Exit/B", "/Exit/C"]}}}}],
   "children": [{{"name": "A", "position": [1, -1, 0.5]}}, {{"name": "B", "position": [2, -1, 1]}}, {{"name": "C", "position": [8, -1, 1]}}]}},
  {{"name": "Customer", "position": [-4, -1, 0.5], "components": [
    {{"type": "Animator", "fields": {{"controller": "CustomerAnimator"}}}},
    {{"type": "NPCController", "fields": {{"_posPosition": "/Seat", "_waypoint": "/Exit"}}}}], "children": [
    {{"name": "Body", "position": [0, 1, 0], "children": [
      {{"name": "Head", "position": [0, 0.7, 0]}}, {{"name": "ArmL", "position": [-0.25, 0.6, 0]}},
      {{"name": "ArmR", "position": [0.25, 0.6, 0]}}, {{"name": "LegL", "position": [-0.12, 0, 0]}},
      {{"name": "LegR", "position": [0.12, 0, 0]}}]}}]}},
  {{"name": "Stations", "children": [{stations}, {{"name": "Final", "position": [0, 0.2, -2.5]}}]}},
  {{"name": "Templates", "active": false, "children": [{templates}]}},
  {{"name": "Pots", "children": [{pots}]}},
  {{"name": "Face", "layer": "Body", "components": [{{"type": "MeshCollider", "fields": {{"sharedMesh": "Plane"}}}}],
   "rotation": [-90, 0, 0], "scale": [0.1, 0.1, 0.1]}},
  {{"name": "Regions", "children": [{layers}]}},
  {{"name": "Painter", "components": [{{"type": "InstantiateColor", "fields": {{"_paintMask": 512, "_blendMask": 1, "_collider": "/Face"}}}}],
   "children": [{{"name": "ModelHolder"}}]}},
  {{"name": "Brushes", "components": [{{"type": "PointerPainter", "fields": {{"brushes": ["/Brushes/Main"], "layerMask": 512, "maxDistance": 100}}}}],
   "children": [{{"name": "Main", "components": [{{"type": "SphereBrush", "fields": {{"radius": 0.03,
      "blendMode": {{"color": "#FFFFFF", "texture": "L{level}Mask0", "opacity": 0.7}}}}}}]}}]}},
  {{"name": "Managers", "components": [
    {{"type": "ColorManager"}}, {{"type": "DetectColorManager", "fields": {{"_mask": 1}}}},
    {{"type": "CharPositionManager", "fields": {{"_paintableObjects": [{records}], "_defaultPos": "/Stations/Final"}}}},
    {{"type": "PainterController", "fields": {{"_paintSpheres": ["/Brushes/Main"]}}}},
    {{"type": "PrintChange"}}, {{"type": "ConfirmColor"}}{hints}]}},
  {{"name": "Scanner", "components": [{{"type": "ScanController", "fields": {{"_accuracyGradient": {{"mode": "Blend",
      "colorKeys": [{{"color": [1, 0, 0, 1], "time": 0}}, {{"color": [0, 1, 0, 1], "time": 1}}], "alphaKeys": [{{"alpha": 1, "time": 0}}]}}}}}}],
   "children": [{{"name": "Bar", "active": false, "position": [0.5, 0, 0]}}]}},
  {{"name": "HudCanvas", "components": [{{"type": "RectTransform"}}, {{"type": "Canvas"}}], "children": [
    {{"name": "Confirm", "active": false, "components": [
      {{"type": "RectTransform", "fields": {{"anchorMin": [0.85, 0.08], "anchorMax": [0.85, 0.08], "sizeDelta": [160, 100]}}}},
      {{"type": "Image"}}, {{"type": "Button"}}, {{"type": "ConfirmButton"}}]}},
    {{"name": "Accuracy", "active": false, "components": [{{"type": "RectTransform"}},
      {{"type": "AccuracyText", "fields": {{"text": "/HudCanvas/Accuracy/Percent", "addText": "/HudCanvas/Accuracy/Add"}}}}], "children": [
      {{"name": "Percent", "components": [{{"type": "RectTransform"}}, {{"type": "Text"}}]}},
      {{"name": "Add", "components": [{{"type": "RectTransform"}}, {{"type": "Text"}}]}}]}}]}})",
                       fmt::arg("stations", stations), fmt::arg("templates", templates), fmt::arg("pots", pots),
                       fmt::arg("layers", layers), fmt::arg("records", records), fmt::arg("level", level),
                       fmt::arg("hints", content.hints ? R"(, {"type": "WarningManager"})" : ""));
}

// The game's own file at `relative` below its assets folder.
inline std::string GameAsset(const char* relative) {
    std::ifstream in(std::filesystem::path(BLUSH_SOURCE_DIR) / "assets" / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A throwaway project of a first scene and one level scene per entry of `content.levels`
// ("GameScene1", ...), all of them game scenes played in a cycle.
class FixtureProject {
public:
    explicit FixtureProject(const FixtureContent& content = {}) {
        std::string sceneNames, sceneList;
        for (std::size_t level = 0; level < content.levels.size(); ++level) {
            const std::string name = "GameScene" + std::to_string(level + 1);
            sceneNames += fmt::format(", \"{}\"", name);
            sceneList += fmt::format("{}{{\"scenePath\": \"scenes/{}.json\"}}", level == 0 ? "" : ", ", name);
            assets.Write("scenes/" + name + ".json",
                         "{\"objects\": [" + LevelObjects(content, level) + "," + kInGameScreen + "]}");
            for (std::size_t i = 0; i < content.levels[level].size(); ++i)
                assets.Write(fmt::format("textures/L{}Mask{}.png", level, i), MaskPng(content.levels[level][i]));
        }
        assets.Write("ProjectSettings.json",
                     "{\"scenes\": [\"Boot\"" + sceneNames + "], \"layers\": {\"IgnorePaint\": 8, \"Body\": 9}}");
        assets.Write("scenes/Boot.json", content.bootLoadsLevel ? R"({"objects": [
            {"name": "GameManager", "components": [{"type": "GameManager"}]},
            {"name": "AnalyticsManager", "components": [{"type": "AnalyticsManager"}]},
            {"name": "HapticManager", "components": [{"type": "HapticManager"}]}]})"
                                                             : R"({"objects": [{"name": "Idle"}]})");
        assets.Write("data/GameSettings.json",
                     R"({"type": "GameSettingsSO", "fields": {"SelectedSceneLoadSettings": "Lists", "IsDebugBuild": false}})");
        assets.Write("data/Lists.json",
                     R"({"type": "SceneLoadSettingsSO", "fields": {"gameSceneList": [)" + sceneList + "]}}");
        assets.Write("data/CustomerAnimator.json", GameAsset("data/CustomerAnimator.json"));
        assets.Write("data/OutsideSdkSettings.json", GameAsset("data/OutsideSdkSettings.json"));
        assets.Write("materials/Skin.json", R"({"colors": {"_Color": [1, 1, 1, 1]}})");
        assets.Write("materials/Hint.json", R"({"colors": {"_Color": [1, 1, 1, 0]}})");
        for (const FixturePot& pot : content.pots)
            assets.Write(fmt::format("materials/{}Paint.json", pot.family), R"({"colors": {"_Color": )" + Json(pot.color) + "}}");
    }

    std::filesystem::path Path() const { return assets.Path(); }

    AssetFolder assets;
};

// Whether the game's own content holds a playable level: pots and a customer in its scenes (or
// the templates they use).
inline bool GameContentPresent() {
    const std::filesystem::path root = std::filesystem::path(BLUSH_SOURCE_DIR) / "assets";
    bool pots = false, customer = false;
    for (const char* folder : {"scenes", "prefabs"}) {
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder, error)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            pots = pots || text.find("\"ColorContainer\"") != std::string::npos;
            customer = customer || text.find("\"NPCController\"") != std::string::npos;
        }
    }
    return pots && customer;
}

inline std::filesystem::path GameAssets() {
    return std::filesystem::path(BLUSH_SOURCE_DIR) / "assets";
}

}  // namespace blush::test::autoplay
