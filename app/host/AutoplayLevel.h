#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/host/AutoplayPalette.h"
#include "engine/math/Color.h"
#include "engine/core/SceneLookup.h"
#include "engine/math/Rect.h"

namespace blush {

class Button;
class CharPositionManager;
class ColorContainer;
class Engine;
class GameObject;
class InGameUI;
class LeaderboardUI;
struct PaintableObject;

// The level as the bot looks at it: the game's components found by type in the loaded scenes
// each time they are asked for (a new level scene brings new ones), and what a player can see
// of them: where they are on screen, the pots' colours, the hint overlay's colour, the
// percentage the scan shows. Nothing here changes the game.
class AutoplayLevel {
public:
    explicit AutoplayLevel(Engine& engine);

    // The in-game screen of the loaded level; nullptr when there is none.
    InGameUI* Screen() const;
    // The screen's tap-to-start area, success panel and fail panel (its children
    // "FullscreenTapToStart", "FullscreenSuccess", "FullscreenFail"); nullptr when missing.
    GameObject* TapArea() const;
    GameObject* SuccessPanel() const;
    GameObject* FailPanel() const;
    // Whether the screen has set itself up (its panels are hidden) and waits for the first tap.
    bool WaitingForStart() const;
    // The first button of a panel, inactive ones included.
    static Button* PanelButton(GameObject& panel);

    // The leaderboard's continue button once it can be tapped (the climb has ended); nullptr
    // before that, after the board closed, or without a board.
    Button* LeaderboardContinue() const;
    // The board's title (the league's name) as shown; empty without a board.
    std::string LeaderboardTitle() const;
    // The place the player's card shows; 0 without a board.
    int LeaderboardShownPlace() const;

    // The pots on active objects, in scene order.
    std::vector<ColorContainer*> Pots() const;
    // The colour a tap on the pot gives (its hidden splash clone's material colour) and its
    // family; nothing when the pot has no template.
    static std::optional<AutoplayPot> PotColor(ColorContainer& pot);

    CharPositionManager* Regions() const;
    // The region's hint overlay colour (the material at its TipIndex) while the overlay shows
    // (alpha above 0.05); nothing while it is hidden or when there is none.
    static std::optional<Color> HintColor(const PaintableObject& region);

    // The confirm button (on the object carrying ConfirmButton) when it is shown and can be
    // pressed; nullptr otherwise.
    Button* ShownConfirm() const;
    // The percentage the scan's display shows ("87%" gives 87); nothing without a display.
    std::optional<int> ShownAccuracy() const;
    // The world radius of the first brush; nothing without a brush.
    std::optional<float> BrushRadius() const;

    // Where an object shows on screen (UI rect, collider or renderer bounds), clipped to the
    // screen; nothing when it is off screen or has neither.
    std::optional<Rect> OnScreen(GameObject& object) const;

private:
    GameObject* ScreenChild(const char* name) const;
    Engine& _engine;
    mutable SceneLookup<InGameUI> _screen;
    mutable SceneLookup<LeaderboardUI> _board{true};
    mutable SceneLookup<CharPositionManager> _regions;
};

}  // namespace blush
