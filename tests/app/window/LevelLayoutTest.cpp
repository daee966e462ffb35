#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/host/HostStart.h"
#include "app/host/Script.h"
#include "app/host/SimHost.h"
#include "app/window/WindowHost.h"
#include "engine/ScreenLocator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/makeup/painting/CharPositionManager.h"
#include "game/makeup/pots/ColorContainer.h"
#include "game/makeup/scoring/ConfirmColor.h"
#include "tests/app/window/WindowTestSupport.h"
#include "tests/app/window/XvfbDisplay.h"

namespace blush {
namespace {

// Levels of the game's own content played in the window from a script. At every `screenshot
// LABEL` line the run writes down where the HUD, the face, the scanned region, the pots and the
// panels' texts are on screen and keeps the frame; the tests check those snapshots. Set
// BLUSH_LAYOUT_SHOTS to a folder to keep the screenshots as LABEL.png there.

constexpr const char* kHead = "/Salon/Customer/Body/Head";

std::string Show(const Rect& r) {
    std::ostringstream out;
    out << "[x " << r.XMin() << ".." << r.XMax() << ", y " << r.YMin() << ".." << r.YMax() << "]";
    return out.str();
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.XMin() < b.XMax() && b.XMin() < a.XMax() && a.YMin() < b.YMax() && b.YMin() < a.YMax();
}

// The screen rect around the vertices of the renderers at and below `root`, through the main
// camera (the projected corners of their boxes reach far past a face seen from close up).
std::optional<Rect> Outline(const GameObject& root) {
    const Camera& camera = *Camera::Main();
    std::optional<Rect> outline;
    const auto add = [&](const Matrix4x4& toWorld, const std::vector<Vector3>& vertices) {
        for (const Vector3& vertex : vertices) {
            const Vector3 p = camera.WorldToScreenPoint(toWorld.MultiplyPoint3x4(vertex));
            if (p.z <= 0.0f) continue;
            outline = outline ? Rect::MinMaxRect(std::min(outline->XMin(), p.x), std::min(outline->YMin(), p.y),
                                                 std::max(outline->XMax(), p.x), std::max(outline->YMax(), p.y))
                              : Rect{p.x, p.y, 0.0f, 0.0f};
        }
    };
    for (const Renderer* renderer : root.GetComponentsInChildren<Renderer>()) {
        if (!renderer->Enabled()) continue;
        if (const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(renderer)) {
            Mesh posed;
            skinned->BakeMesh(posed);
            add(renderer->transform().LocalToWorldMatrix(), posed.vertices);
        } else if (const auto* filter = renderer->GetComponent<MeshFilter>(); filter && filter->sharedMesh()) {
            add(renderer->transform().LocalToWorldMatrix(), filter->sharedMesh()->vertices);
        }
    }
    return outline;
}

std::optional<Rect> RectOf(const std::string& path) {
    GameObject* object = GameObject::Find(path);
    return object && object->ActiveInHierarchy() ? ScreenRectOf(*object) : std::nullopt;
}

std::string TextOf(const std::string& path) {
    GameObject* object = GameObject::Find(path);
    const Text* text = object ? object->GetComponent<Text>() : nullptr;
    return text ? text->text : std::string();
}

// What one `screenshot` line saw.
struct Snapshot {
    int width = 0;
    int height = 0;
    std::optional<Rect> face;
    // The region the level is at (the one being painted, or the one being scanned).
    std::optional<Rect> region;
    // The HUD: the caption, the task list and the restart button.
    std::map<std::string, Rect> hud;
    std::optional<Rect> percent;
    std::string percentText;
    std::optional<Rect> tapToStart;
    std::vector<Rect> pots;
    std::map<std::string, Vector3> potScales;
    // The texts of the outcome panel that is open, by path.
    std::map<std::string, std::string> texts;
    // The open outcome panel's portrait.
    std::optional<Rect> portrait;
    std::vector<Color32> pixels;

    Color32 Pixel(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

// The region the level is at: the one the next confirm measures, or during a scan the one
// being scanned (the confirm has moved on).
const PaintableObject* CurrentRegion() {
    const std::vector<PaintableObject>& regions = CharPositionManager::Instance()->PaintableObjects();
    const GameObject* display = GameObject::Find("/Canvas/Accuracy");
    const int index = ConfirmColor::Instance()->Cur() - (display && display->ActiveInHierarchy() ? 1 : 0);
    return index >= 0 && index < static_cast<int>(regions.size()) ? &regions[static_cast<std::size_t>(index)] : nullptr;
}

Snapshot Take(const WindowHost& host) {
    Snapshot shot;
    shot.pixels = host.LastFrame(shot.width, shot.height);
    if (GameObject* head = GameObject::Find(kHead)) shot.face = Outline(*head);
    if (const PaintableObject* region = CurrentRegion(); region && region->Renderer)
        shot.region = Outline(region->Renderer->gameObject());
    for (const char* path : {"/Canvas/InGameUI/LevelBar", "/TaskCanvas/TaskList", "/Canvas/InGameUI/RestartButton"}) {
        if (const std::optional<Rect> rect = RectOf(path)) shot.hud[path] = *rect;
    }
    shot.percent = RectOf("/Canvas/Accuracy/Percent");
    shot.percentText = TextOf("/Canvas/Accuracy/Percent");
    shot.tapToStart = RectOf("/Canvas/InGameUI/FullscreenTapToStart/Hint");
    for (ColorContainer* pot : Engine::Current().FindObjectsOfType<ColorContainer>()) {
        if (const std::optional<Rect> rect = ScreenRectOf(pot->gameObject())) shot.pots.push_back(*rect);
        shot.potScales[pot->Name()] = pot->transform().LocalScale();
    }
    for (const char* path : {"/Canvas/InGameUI/FullscreenSuccess/Results", "/Canvas/InGameUI/FullscreenSuccess/Average",
                             "/Canvas/InGameUI/FullscreenFail/Failed", "/Canvas/InGameUI/FullscreenFail/Needed"}) {
        if (RectOf(path)) shot.texts[path] = TextOf(path);
    }
    for (const char* path : {"/Canvas/InGameUI/FullscreenSuccess/Portrait/Picture", "/Canvas/InGameUI/FullscreenFail/Portrait/Picture"}) {
        if (const std::optional<Rect> rect = RectOf(path)) shot.portrait = *rect;
    }
    return shot;
}

// The pot whose paint is nearest to (or, with `farthest`, farthest from) a target colour, by
// the mean channel distance the score uses.
std::string PotFor(const Color& target, bool farthest) {
    std::string best;
    float bestDistance = farthest ? -1.0f : 1e9f;
    for (ColorContainer* pot : Engine::Current().FindObjectsOfType<ColorContainer>()) {
        const Renderer* paint = pot->Splash() ? pot->Splash()->GetComponent<Renderer>() : nullptr;
        if (!paint) continue;
        const Color c = paint->sharedMaterial()->color();
        const float distance = std::fabs(c.r - target.r) + std::fabs(c.g - target.g) + std::fabs(c.b - target.b);
        if (farthest ? distance > bestDistance : distance < bestDistance) {
            best = pot->Name();
            bestDistance = distance;
        }
    }
    return best;
}

struct Region {
    std::string path;
    std::string pot;
    std::string label;
};

// One level in a window of `width` x `height`: its regions as the scene sets them up, then the
// run of a script, snapshots by label.
class LevelRun {
public:
    LevelRun(const std::string& scene, int width, int height) : _scene(scene), _width(width), _height(height) {}

    // The level's regions, each with the pot that paints it best (the last one with the worst
    // pot when `failLast`), read from the scene before it is played.
    std::vector<Region> Regions(bool failLast) const {
        EngineOptions options;
        options.echoLog = false;
        Engine engine(options);
        RegisterAllTypes(engine.Types());
        std::string error;
        if (!LoadStartScene(engine, _scene, error)) return {};
        engine.Step();
        std::vector<Region> regions;
        const std::vector<PaintableObject>& list = CharPositionManager::Instance()->PaintableObjects();
        std::vector<std::string> labels;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const bool fail = failLast && i + 1 == list.size();
            regions.push_back(Region{list[i].Renderer->gameObject().Path(), PotFor(list[i].Color, fail), ""});
        }
        // The task list's entries name the regions in painting order.
        std::size_t entry = 0;
        GameObject* tasks = GameObject::Find("/TaskCanvas/TaskList");
        for (const Text* text : tasks->GetComponentsInChildren<Text>(true)) {
            if (!text->text.empty() && entry < regions.size()) regions[entry++].label = text->text;
        }
        return regions;
    }

    // Plays the script; false, with the reason added as a failure, when it does not run through.
    bool Play(const std::string& script) {
        EngineOptions options;
        options.echoLevel = LogType::Warning;
        options.screenWidth = _width;
        options.screenHeight = _height;
        // A third of the usual frames to draw for the same game time: the software rasteriser
        // takes tens of milliseconds a frame.
        options.step = 1.0 / 20.0;
        Engine engine(options);
        RegisterAllTypes(engine.Types());
        WindowHost host(engine);
        WindowSettings settings = test::TestWindowSettings(_width, _height);
        std::string error;
        if (!test::OpenTestWindow(host, settings, WindowMode::Scripted, error)) {
            ADD_FAILURE() << error;
            return false;
        }
        if (!LoadStartScene(engine, _scene, error)) {
            ADD_FAILURE() << error;
            return false;
        }
        const char* folder = std::getenv("BLUSH_LAYOUT_SHOTS");
        SimHost sim(engine);
        sim.SetScreenshooter([&](const std::string& label, std::string& failure) {
            shots[label] = Take(host);
            if (!folder) return true;
            return host.SaveScreenshot(std::filesystem::path(folder) / (_scene + "-" + label + ".png"), failure);
        });
        const ScriptParse parsed = ParseScript(script);
        if (!parsed.Ok()) {
            ADD_FAILURE() << parsed.error;
            return false;
        }
        const SimOutcome outcome = sim.Run(parsed.commands);
        EXPECT_EQ(outcome.exitCode, 0) << outcome.message;
        return outcome.exitCode == 0;
    }

    std::map<std::string, Snapshot> shots;

private:
    std::string _scene;
    int _width;
    int _height;
};

// The script of a level: the start screen, then for each region its station, a pick (and the
// picked pot once its shake is over), the paint, the confirm and the scan at its largest and
// at its end; then the end station and the outcome panel.
std::string LevelScript(const std::vector<Region>& regions, bool fails) {
    std::ostringstream s;
    s << "wait 0.2\nscreenshot start\ntap-object FullscreenTapToStart\nuntil StartMakeUp\nwait 0.6\n";
    for (std::size_t i = 0; i < regions.size(); ++i) {
        const std::string n = std::to_string(i);
        // The camera takes 1 s to the next station.
        if (i > 0) s << "until ChangeCharPosition\nwait 1.1\n";
        s << "screenshot station" << n << "\n";
        s << "tap-object " << regions[i].pot << "\nwait 0.6\nscreenshot picked" << n << "\n";
        s << "drag-object " << regions[i].path << " 1.5\ntap-object ConfirmButton\n";
        // The percentage pulses up to three times its size from 0.5 s on; its count ends at 2 s.
        s << "wait 0.7\nscreenshot scan" << n << "\nwait 1.4\nscreenshot count" << n << "\n";
    }
    if (fails) {
        s << "until FailGame\nwait 0.3\nscreenshot outcome\n";
    } else {
        s << "until EndGameStart\nwait 1.1\nscreenshot final\nuntil EndGameEnd 20\n"
             "until LeaderboardController.OnComplete 20\nwait 0.5\ntap-object LeaderboardContinue\nwait 0.3\n"
             "screenshot outcome\n";
    }
    return s.str();
}

void ExpectHudClearOfFace(const Snapshot& shot, const std::string& label) {
    ASSERT_FALSE(shot.hud.empty()) << label;
    if (!shot.face) return;  // the face is behind the camera (the nails' station)
    for (const auto& [item, rect] : shot.hud) {
        EXPECT_FALSE(Overlap(rect, *shot.face)) << label << ": " << item << " " << Show(rect) << " covers the face "
                                                << Show(*shot.face);
    }
}

void ExpectStationsLaidOut(LevelRun& run, const std::vector<Region>& regions) {
    const Snapshot& start = run.shots.at("start");
    ASSERT_TRUE(start.tapToStart);
    ASSERT_EQ(start.pots.size(), 8u);
    for (const Rect& pot : start.pots) {
        EXPECT_FALSE(Overlap(*start.tapToStart, pot)) << "TAP TO START " << Show(*start.tapToStart) << " lies on a pot " << Show(pot);
    }
    ExpectHudClearOfFace(start, "start");

    for (std::size_t i = 0; i < regions.size(); ++i) {
        const std::string n = std::to_string(i);
        const std::string station = "station " + n + " (" + regions[i].label + ")";
        ExpectHudClearOfFace(run.shots.at("station" + n), station);
        ExpectHudClearOfFace(run.shots.at("scan" + n), station + ", scanning");

        // The picked pot has settled back to the size it had before the pick.
        const Vector3 before = start.potScales.at(regions[i].pot);
        const Vector3 after = run.shots.at("picked" + n).potScales.at(regions[i].pot);
        EXPECT_EQ(after, before) << station << ": " << regions[i].pot << " at scale " << after.x << ", was " << before.x;

        const Snapshot& scan = run.shots.at("scan" + n);
        ASSERT_TRUE(scan.percent) << station;
        ASSERT_TRUE(scan.region) << station;
        EXPECT_FALSE(Overlap(*scan.percent, *scan.region))
            << station << ": the percentage " << Show(*scan.percent) << " lies on the scanned region " << Show(*scan.region);
        EXPECT_GE(scan.percent->YMin(), 0.0f) << station;
        EXPECT_LE(scan.percent->YMax(), static_cast<float>(scan.height)) << station;
    }
}

// The share of pixels in the middle of `rect` that have the customer's skin tone (red over
// green over blue, bright): a portrait of her face, not an empty frame.
float SkinShare(const Snapshot& shot, const Rect& rect) {
    int skin = 0, all = 0;
    for (int y = static_cast<int>(rect.y + rect.height * 0.25f); y < static_cast<int>(rect.y + rect.height * 0.75f); ++y) {
        for (int x = static_cast<int>(rect.x + rect.width * 0.25f); x < static_cast<int>(rect.x + rect.width * 0.75f); ++x) {
            const Color32 p = shot.Pixel(x, y);
            skin += p.r > 150 && p.r > p.g + 15 && p.g > p.b + 5;
            ++all;
        }
    }
    return all > 0 ? static_cast<float>(skin) / static_cast<float>(all) : 0.0f;
}

// The percentage the scan of region i counted up to, as shown.
std::string Counted(LevelRun& run, std::size_t i) {
    return run.shots.at("count" + std::to_string(i)).percentText;
}

class WindowLevelLayout : public ::testing::Test {
protected:
    void SetUp() override {
        if (!display.Started()) GTEST_SKIP() << "no virtual display for the window: " << display.Problem();
    }
    test::XvfbDisplay display;
};

// Nails, hair and eyes, passed, at the reference screen's shape.
TEST_F(WindowLevelLayout, AWonLevelKeepsItsHudOffTheFaceAndListsEveryScanOnTheSuccessPanel) {
    LevelRun run("GameScene4", 270, 480);
    const std::vector<Region> regions = run.Regions(false);
    ASSERT_EQ(regions.size(), 3u);
    ASSERT_TRUE(run.Play(LevelScript(regions, false)));
    ExpectStationsLaidOut(run, regions);
    ExpectHudClearOfFace(run.shots.at("final"), "final station");

    const Snapshot& outcome = run.shots.at("outcome");
    std::string lines;
    int sum = 0;
    for (std::size_t i = 0; i < regions.size(); ++i) {
        lines += (i ? "\n" : "") + regions[i].label + " " + Counted(run, i);
        sum += std::stoi(Counted(run, i));
    }
    EXPECT_EQ(outcome.texts.at("/Canvas/InGameUI/FullscreenSuccess/Results"), lines);
    EXPECT_EQ(outcome.texts.at("/Canvas/InGameUI/FullscreenSuccess/Average"),
              "AVERAGE " + std::to_string(static_cast<int>(std::lround(sum / 3.0))) + "%");
    ASSERT_TRUE(outcome.portrait);
    EXPECT_GT(SkinShare(outcome, *outcome.portrait), 0.15f) << "the success panel's portrait shows her face";
}

// Blush passed, then lips painted in the farthest pot's colour, on a taller phone's screen.
TEST_F(WindowLevelLayout, AFailedLevelNamesTheFailedRegionAndItsAccuracyBesideHerPortrait) {
    LevelRun run("TutorialScene2", 270, 585);
    const std::vector<Region> regions = run.Regions(true);
    ASSERT_EQ(regions.size(), 2u);
    ASSERT_TRUE(run.Play(LevelScript(regions, true)));
    ExpectStationsLaidOut(run, regions);

    const Snapshot& outcome = run.shots.at("outcome");
    EXPECT_EQ(outcome.texts.at("/Canvas/InGameUI/FullscreenFail/Failed"), regions[1].label + " " + Counted(run, 1));
    EXPECT_EQ(outcome.texts.at("/Canvas/InGameUI/FullscreenFail/Needed"), "20% TO PASS");
    EXPECT_LT(std::stoi(Counted(run, 1)), 20);
    ASSERT_TRUE(outcome.portrait);
    EXPECT_GT(SkinShare(outcome, *outcome.portrait), 0.15f) << "the fail panel's portrait shows her face";
}

}  // namespace
}  // namespace blush
