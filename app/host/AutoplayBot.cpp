#include "app/host/AutoplayBot.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "app/host/AutoplayFinger.h"
#include "app/host/AutoplayPalette.h"
#include "app/host/AutoplayRegionShape.h"
#include "app/host/AutoplayStore.h"
#include "app/host/AutoplayStroke.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/flow/InGameUI.h"
#include "game/flow/PlayerPrefKeys.h"
#include "game/leaderboard/LeaderboardController.h"
#include "game/makeup/painting/CharPositionManager.h"
#include "game/makeup/pots/ColorContainer.h"
#include "game/makeup/scoring/ConfirmColor.h"
#include "game/makeup/painting/InstantiateColor.h"

namespace blush {

namespace {

// Frames the camera must keep still to count as at rest.
constexpr int kRestFrames = 3;
// The finger sweeps two brush radii per frame; the painter joins its stamps in between.
constexpr float kSweepRadiiPerFrame = 2.0f;
// Without a brush the bot takes its radius as this share of the screen's height.
constexpr float kFallbackBrushShare = 0.015f;

}  // namespace

// The cast keeps 32-bit seeds distinct but wraps the upper half to negative numbers: 4294967295
// becomes -1.
AutoplayBot::AutoplayBot(Engine& engine, AutoplayFinger& finger, AutoplaySettings settings, std::ostream& out)
    : _engine(engine),
      _finger(finger),
      _settings(settings),
      _out(out),
      _level(engine),
      _events(engine),
      _random(static_cast<int>(settings.seed)) {}

// A failed level counts as played; false means only that the bot got stuck. With three levels
// `last` is false, false, true, so the final level ends without a tap on continue or retry.
bool AutoplayBot::Play() {
    for (int played = 0; played < _settings.levels; ++played) {
        if (!PlayLevel(played + 1 == _settings.levels)) return false;
    }
    return true;
}

bool AutoplayBot::PlayLevel(bool last) {
    if (!StartLevel()) return false;
    AutoplayLevelResult result;
    result.level = PlayerPrefKeys::CurrentLevel();
    // What was heard before this level is never asked for again.
    _events.Forget();
    const std::int64_t started = _events.Mark();
    if (!_finger.WaitUntil([&] { return _events.Since(started, "StartMakeUp"); }, kMakeUpLimit,
                           fmt::format("level {}: the make-up did not start", result.level)))
        return false;

    CharPositionManager* regions = _level.Regions();
    const std::size_t count = regions ? regions->PaintableObjects().size() : 0;
    if (count == 0) {
        _finger.Fail(fmt::format("level {}: the level has no face regions (no CharPositionManager, or it lists none)",
                                 result.level));
        return false;
    }
    for (std::size_t index = 0; index < count; ++index) {
        const std::optional<Decision> decision = PlayRegion(static_cast<int>(index), result);
        if (!decision) return false;
        if (*decision != Decision::NextRegion) break;
    }
    return Finish(result, last);
}

bool AutoplayBot::StartLevel() {
    if (!_finger.WaitUntil([&] { return _level.WaitingForStart(); }, kLevelShownLimit,
                           "no level showed its in-game screen waiting for the first tap"))
        return false;
    GameObject* tapArea = _level.TapArea();
    if (!TapObject(*tapArea, "the tap-to-start area")) return false;
    // The screen is looked up on every poll, and a missing one counts as not started yet.
    return _finger.WaitUntil([&] { return _level.Screen() && _level.Screen()->IsStarted(); }, kLevelStartLimit,
                             "tapping the tap-to-start area did not start the level");
}

// An empty result means the bot could not go on. That differs from Decision::LevelFails, which is
// the game's own verdict and still leads to Finish.
std::optional<AutoplayBot::Decision> AutoplayBot::PlayRegion(int index, AutoplayLevelResult& result) {
    const std::string where = fmt::format("level {} region {}", result.level, index);
    if (!_finger.WaitUntil([&] { return _level.ShownConfirm() != nullptr; }, kConfirmShownLimit,
                           where + ": the confirm button did not show"))
        return std::nullopt;
    // Paint works out screen positions through the camera, so they are taken only once it has
    // settled or its wait has run out.
    if (!CameraAtRest()) return std::nullopt;

    CharPositionManager* regions = _level.Regions();
    if (!regions || static_cast<std::size_t>(index) >= regions->PaintableObjects().size()) {
        _finger.Fail(where + ": the region is gone");
        return std::nullopt;
    }
    // A copy, because ReadTarget and Paint let frames run, and a reference into the list would
    // dangle if the list changed meanwhile.
    const PaintableObject region = regions->PaintableObjects()[static_cast<std::size_t>(index)];
    const Color target = ReadTarget(region);
    // ReadTarget yields a colour even when its wait is cut short, so a stopped run has to be
    // noticed here.
    if (_finger.Stopped()) return std::nullopt;

    std::vector<AutoplayPot> colours;
    // Both lists are filled in step, and a pot without a readable colour is left out of both. The
    // recipe's indices therefore fit _pots: of three pots whose second has no colour, index 1
    // means the third.
    _pots.clear();
    for (ColorContainer* pot : _level.Pots()) {
        if (const std::optional<AutoplayPot> colour = AutoplayLevel::PotColor(*pot)) {
            colours.push_back(*colour);
            _pots.emplace_back(pot);
        }
    }
    if (colours.empty()) {
        _finger.Fail(where + ": the level has no colour pots (ColorContainer with a splash template)");
        return std::nullopt;
    }
    const AutoplayPalette palette(std::move(colours));
    const AutoplayRecipe recipe = palette.Choose(target, _settings.skill, _random);
    if (!Paint(region, recipe)) return std::nullopt;

    // Looked up again, since painting ran many frames after the button was first seen.
    Button* confirm = _level.ShownConfirm();
    if (!confirm) {
        _finger.Fail(where + ": the confirm button went away while painting");
        return std::nullopt;
    }
    // The mark must come before the tap: a tap runs two frames, and a StartScan heard during them
    // would fall before a mark taken afterwards.
    const std::int64_t confirmed = _events.Mark();
    if (!TapObject(confirm->gameObject(), "the confirm button")) return std::nullopt;
    if (!_finger.WaitUntil([&] { return _events.Since(confirmed, "StartScan"); }, kScanStartLimit,
                           where + ": tapping confirm did not start the scan") ||
        !_finger.WaitUntil([&] { return _events.Since(confirmed, "EndScan"); }, kScanLimit,
                           where + ": the scan did not end"))
        return std::nullopt;

    const ConfirmColor* judge = _engine.FindObjectOfType<ConfirmColor>();
    // The percentage on screen comes first, then the judge's average with its fraction dropped
    // (87.9 gives 87), then 0 when there is no judge either.
    const int accuracy = _level.ShownAccuracy().value_or(judge ? static_cast<int>(judge->AverageAccuracy()) : 0);
    result.regions.push_back({region.Type, accuracy});
    _out << fmt::format("level {} {} accuracy {}\n", result.level, EnumText(region.Type), accuracy) << std::flush;

    // The decision is taken in the frame the scan ends.
    if (!_finger.WaitUntil(
            [&] {
                return _events.Since(confirmed, "FailGame") || _events.Since(confirmed, "EndGameStart") ||
                       _events.Since(confirmed, "ChangeCharPosition");
            },
            kScanStartLimit, where + ": the game took no decision after the scan"))
        return std::nullopt;
    // The order settles what happens if several of these events were heard: failure wins over the
    // level's end, and the next region is what remains.
    if (_events.Since(confirmed, "FailGame")) return Decision::LevelFails;
    if (_events.Since(confirmed, "EndGameStart")) return Decision::LevelEnds;
    return Decision::NextRegion;
}

bool AutoplayBot::CameraAtRest() {
    Vector3 position;
    Quaternion rotation;
    // -1 says that no pose has been recorded. The first poll with a camera only records one and
    // sets 0, so rest is reported on the fourth such poll at the earliest.
    int still = -1;
    // A camera that never rests (a shake) does not stop the bot: it paints where things are.
    _finger.Await(
        [&] {
            const Camera* camera = Camera::Main();
            if (!camera) return false;
            const Vector3 now = camera->transform().Position();
            const Quaternion turn = camera->transform().Rotation();
            // The squared distance allows a shift of less than 0.00001 units between polls. The
            // dot product is taken without its sign because a quaternion and its negative are the
            // same rotation.
            const bool same = still >= 0 && (now - position).SqrMagnitude() < 1e-10f &&
                              std::abs(Quaternion::Dot(turn, rotation)) > 1.0f - 1e-7f;
            still = same ? still + 1 : 0;
            position = now;
            rotation = turn;
            return still >= kRestFrames;
        },
        kCameraRestLimit);
    // Running out of time also ends here with true; only a stopped finger gives false.
    return !_finger.Stopped();
}

Color AutoplayBot::ReadTarget(const PaintableObject& region) {
    std::optional<Color> shown;
    _finger.Await(
        [&] {
            shown = AutoplayLevel::HintColor(region);
            return shown.has_value();
        },
        kHintLimit);
    const Color target = shown.value_or(region.Color);
    // Alpha is set to 1 for either source, so a see-through overlay still gives the palette an
    // opaque target.
    return Color{target.r, target.g, target.b, 1.0f};
}

bool AutoplayBot::Paint(const PaintableObject& region, const AutoplayRecipe& recipe) {
    const Camera* camera = Camera::Main();
    if (!camera) {
        _finger.Fail("the level has no main camera to look through");
        return false;
    }
    const Vector2 screen{static_cast<float>(_engine.ScreenInfo().Width()), static_cast<float>(_engine.ScreenInfo().Height())};
    const float brushRadius = _level.BrushRadius().value_or(0.0f);
    std::optional<AutoplayRegionShape> shape = AutoplayRegionShape::Measure(region, *camera, brushRadius, screen);
    if (!shape) {
        _finger.Fail(fmt::format("the {} region does not show on screen", EnumText(region.Type)));
        return false;
    }
    // A measured brush counts as at least one pixel, which keeps the sweep's step above zero.
    // Without a brush a screen 1920 pixels high gives 28.8.
    const float radius = brushRadius > 0.0f ? std::max(shape->brushPixels, 1.0f) : kFallbackBrushShare * screen.y;

    // A player of lower skill covers less of the region, off its centre, in fewer passes.
    const float skill = std::clamp(_settings.skill, 0.0f, 1.0f);
    const bool full = skill >= 1.0f;
    // Skill 0 still asks for a fifth of the region and skill 0.5 for 0.6 of it, in two passes;
    // below 0.5 there is one pass.
    const float coverage = full ? 1.0f : 0.2f + 0.8f * skill;
    // Each draw is stretched and moved to lie around zero: 0.25 becomes -0.5. The braces evaluate
    // left to right, so x takes the first draw and y the second, and both are drawn at full skill
    // too.
    const Vector2 shift{_random.Value() * 2.0f - 1.0f, _random.Value() * 2.0f - 1.0f};
    const int passes = full ? 3 : skill >= 0.5f ? 2 : 1;
    const Rect covered = AutoplayStroke::Covered(shape->rect, coverage, shift);
    std::vector<Vector2> sweep = AutoplayStroke::Passes(covered, radius, passes);
    // The sweep sets out from the anchor, where the finger dwells unless a first coat moved the
    // spot.
    sweep.insert(sweep.begin(), shape->anchor);
    // Follow spends one frame on each point, so the spacing sets the finger's speed: a radius of
    // 20 pixels asks for points 40 apart.
    const std::vector<Vector2> points = AutoplayStroke::Resample(sweep, radius * kSweepRadiiPerFrame);

    // The finger goes down for the second pot on the first pot's last blob, where the player
    // sees it (the game lifts each blob a little), so the game mixes the two; each pick's 30
    // blobs go down on one spot, so that no later blob mixes with older paint.
    Vector2 spot = shape->anchor;
    if (recipe.Mixed()) {
        if (!TapPot(recipe.first) || !_finger.Press(spot) || !_finger.Wait(kFirstCoatSeconds) || !_finger.Release())
            return false;
        // Asked for after the release, when the first coat is down and before the second pot is
        // tapped. If the blob is missing or off screen, the anchor stays the spot.
        spot = LastBlobOnScreen().value_or(spot);
    }
    if (!TapPot(recipe.Mixed() ? recipe.second : recipe.first)) return false;
    if (!_finger.Press(spot) || !_finger.Wait(kDwellSeconds) || !_finger.Follow(points)) return false;
    return _finger.Release();
}

std::optional<Vector2> AutoplayBot::LastBlobOnScreen() const {
    const InstantiateColor* painter = _engine.FindObjectOfType<InstantiateColor>();
    const Camera* camera = Camera::Main();
    // The newest entry itself can be null, so it is tested before its transform is read.
    if (!painter || !camera || painter->Splats.empty() || !painter->Splats.back()) return std::nullopt;
    const Vector3 screen = camera->WorldToScreenPoint(painter->Splats.back()->transform().Position());
    const Vector2 pixel{screen.x, screen.y};
    const Rect shown{0.0f, 0.0f, static_cast<float>(_engine.ScreenInfo().Width()),
                     static_cast<float>(_engine.ScreenInfo().Height())};
    // A point behind the camera can still project onto a pixel inside the screen, so depth is
    // tested as well as the rectangle.
    if (screen.z <= 0.0f || !shown.Contains(pixel)) return std::nullopt;
    return pixel;
}

bool AutoplayBot::TapPot(int index) {
    // The pots were collected in PlayRegion and frames have passed since, so the reference is
    // tested right before use, along with the index from the recipe.
    if (index < 0 || static_cast<std::size_t>(index) >= _pots.size() || !_pots[static_cast<std::size_t>(index)]) {
        _finger.Fail("a colour pot went away");
        return false;
    }
    ColorContainer& pot = *_pots[static_cast<std::size_t>(index)];
    return TapObject(pot.gameObject(), fmt::format("the pot \"{}\"", pot.gameObject().Name()));
}

// The rectangle is measured at the moment of the tap. True means that the press and release frames
// ran, not that the object reacted, so callers wait for the effect themselves.
bool AutoplayBot::TapObject(GameObject& object, const std::string& what) {
    const std::optional<Rect> rect = _level.OnScreen(object);
    if (!rect) {
        _finger.Fail(what + " does not show on screen");
        return false;
    }
    return _finger.Tap(rect->Center());
}

bool AutoplayBot::Finish(AutoplayLevelResult& result, bool last) {
    GameObject* panel = nullptr;
    Button* board = nullptr;
    // A won level shows the leaderboard first: the bot taps on once the climb has ended.
    for (bool boardSeen = false;;) {
        if (!_finger.WaitUntil(
                [&] {
                    GameObject* success = _level.SuccessPanel();
                    GameObject* fail = _level.FailPanel();
                    panel = success && success->ActiveInHierarchy() ? success
                            : fail && fail->ActiveInHierarchy()     ? fail
                                                                    : nullptr;
                    board = boardSeen ? nullptr : _level.LeaderboardContinue();
                    return panel != nullptr || board != nullptr;
                },
                kOutcomeLimit, fmt::format("level {}: neither the success nor the fail panel opened", result.level)))
            return false;
        if (panel) break;
        boardSeen = true;
        const int shown = _level.LeaderboardShownPlace();
        const int stored = _engine.Settings().GetInt(LeaderboardController::placementString, 0);
        std::string line = fmt::format("level {} leaderboard: {}, place {}", result.level, _level.LeaderboardTitle(), shown);
        // From the top the next cycle starts: the next league's bottom, or the plain board's restart.
        if (stored != shown) line += fmt::format(", next league {} from place {}", PlayerPrefKeys::CurrentLeague(), stored);
        _out << line << "\n" << std::flush;
        if (!TapObject(board->gameObject(), "the leaderboard's continue button")) return false;
    }
    result.won = panel == _level.SuccessPanel();
    result.storedLevel = PlayerPrefKeys::CurrentLevel();
    _results.push_back(result);
    _out << fmt::format("level {} {}, stored level {}\n", result.level, result.won ? "won" : "failed",
                        result.storedLevel)
         << std::flush;
    // The store opens from the next level's start screen: the counter and the shop button leave
    // the screen while a level is played.
    const bool visit = result.won && _settings.store;
    if (last && !visit) return true;
    Button* next = AutoplayLevel::PanelButton(*panel);
    if (!next) {
        _finger.Fail(fmt::format("level {}: the {} panel has no button", result.level, result.won ? "success" : "fail"));
        return false;
    }
    if (!TapObject(next->gameObject(), result.won ? "the continue button" : "the retry button")) return false;
    return !visit || AutoplayStore(_engine, _finger, _out).Visit(result.level);
}

}  // namespace blush
