#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "game/flow/EventManager.h"
#include "game/makeup/customer/NPCController.h"
#include "game/makeup/painting/CharPositionManager.h"
#include "tests/game/content/ShippedLevel.h"
#include "tests/game/support/CustomerBody.h"

namespace blush {
namespace {

using test::CustomerBody;
using test::ShippedLevel;

// The least room the main camera leaves between its eye and the customer on its way between
// places (the stations are farther): well beyond what its near plane reaches, so nothing of
// her is cut open and no view is filled by a limb sweeping past.
constexpr float kClearance = 0.12f;

// A shipped level whose camera moves are played while every frame's main camera is measured
// against the customer's body as drawn in that frame.
class CameraRun {
public:
    explicit CameraRun(const std::string& scene) : level(scene) {}

    // Runs `seconds` of frames, checking each when `checked`; the first frame of each phase
    // that comes too close is kept.
    void Play(const std::string& phase, double seconds, bool checked = true) {
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int frame = 0; frame < frames; ++frame) {
            level.Frames(1);
            if (checked) Check(phase, frame);
        }
    }

    ShippedLevel level;
    std::vector<std::string> problems;
    int framesChecked = 0;

private:
    void Check(const std::string& phase, int frame) {
        ++framesChecked;
        const Vector3 eye = Camera::Main()->transform().Position();
        const float distance = CustomerBody(*NPCController::Instance()->GetGameObject(), eye, kClearance)
                                 .SignedDistance(eye, kClearance);
        if (distance >= kClearance || !_reported.insert(phase).second) return;
        std::ostringstream out;
        out << phase << ", frame " << frame << ": the camera at (" << eye.x << ", " << eye.y << ", " << eye.z << ") is ";
        if (distance < 0.0f) {
            out << "inside her, " << -distance << " m deep";
        } else {
            out << distance << " m from her";
        }
        problems.push_back(out.str());
    }

    std::set<std::string> _reported;
};

std::size_t RegionCount() { return CharPositionManager::Instance()->PaintableObjects().size(); }

// The first tap, the walk in and the first station, then each next station up to `last`, as
// the confirm button's decisions move the camera.
void PlayToRegion(CameraRun& run, std::size_t last, bool checked) {
    UIManager::Instance()->InGameUI()->TapToStart();
    run.Play("the walk in and the move to the first station", test::kSeatedAfter, checked);
    for (std::size_t region = 1; region <= last; ++region) {
        EventManager::Instance()->InvokeChangeCharPosition(static_cast<CharPosition>(region));
        run.Play("the move to station " + std::to_string(region), 1.5, checked);
    }
}

class CameraClearance : public ::testing::TestWithParam<std::string> {};

std::string SceneName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

TEST_P(CameraClearance, EveryCameraMoveOfAWonLevelKeepsClearOfTheCustomer) {
    CameraRun run(GetParam());
    ASSERT_TRUE(run.level.loaded);
    PlayToRegion(run, RegionCount() - 1, true);
    // The last scan passed: the end cameras, as the confirm button's decision moves them.
    EventManager::Instance()->InvokeEndGameStart();
    CharPositionManager::Instance()->Move(CharPositionManager::Instance()->DefaultPos());
    run.Play("the walk out", 5.2);
    run.Play("the success camera", 1.5);
    EXPECT_GE(run.framesChecked, static_cast<int>(60 * (test::kSeatedAfter + 6.7)));
    for (const std::string& problem : run.problems) ADD_FAILURE() << problem;
}

TEST_P(CameraClearance, TheFailCameraKeepsClearOfTheCustomerFromEveryStation) {
    const std::size_t regions = CameraRun(GetParam()).level.loaded ? RegionCount() : 0;
    ASSERT_GT(regions, 0u);
    for (std::size_t failing = 0; failing < regions; ++failing) {
        CameraRun run(GetParam());
        PlayToRegion(run, failing, false);
        EventManager::Instance()->InvokeFailGame();
        run.Play("the fail camera from station " + std::to_string(failing), 2.0);
        for (const std::string& problem : run.problems) ADD_FAILURE() << problem;
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, CameraClearance, ::testing::ValuesIn(test::LevelScenes()), SceneName);

}  // namespace
}  // namespace blush
