#include "app/host/AutoplayLevel.h"

#include <algorithm>
#include <cctype>

#include "engine/ScreenLocator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/paint/SphereBrush.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/InGameUI.h"
#include "game/leaderboard/LeaderboardController.h"
#include "game/leaderboard/LeaderboardUI.h"
#include "game/leaderboard/MainPlayerLeaderboard.h"
#include "game/leaderboard/ScrollViewLeaderboard.h"
#include "game/leaderboard/TopSectionLeaderboard.h"
#include "game/makeup/scoring/AccuracyText.h"
#include "game/makeup/painting/CharPositionManager.h"
#include "game/makeup/pots/ColorContainer.h"
#include "game/makeup/scoring/ConfirmButton.h"
#include "game/makeup/painting/PainterController.h"
#include "game/makeup/pots/Splash.h"

namespace blush {

namespace {

// HintColor compares with <=, so an overlay at exactly this alpha still counts as hidden.
constexpr float kShownAlpha = 0.05f;

}  // namespace

AutoplayLevel::AutoplayLevel(Engine& engine) : _engine(engine) {}

InGameUI* AutoplayLevel::Screen() const {
    return _screen.Find(_engine);
}

// No screen and no child of that name both give nullptr, so callers can't tell the two apart.
GameObject* AutoplayLevel::ScreenChild(const char* name) const {
    InGameUI* screen = Screen();
    Transform* child = screen ? screen->transform().Find(name) : nullptr;
    return child ? child->GetGameObject() : nullptr;
}

GameObject* AutoplayLevel::TapArea() const {
    return ScreenChild("FullscreenTapToStart");
}

GameObject* AutoplayLevel::SuccessPanel() const {
    return ScreenChild("FullscreenSuccess");
}

GameObject* AutoplayLevel::FailPanel() const {
    return ScreenChild("FullscreenFail");
}

bool AutoplayLevel::WaitingForStart() const {
    const InGameUI* screen = Screen();
    const GameObject* tapArea = TapArea();
    const GameObject* success = SuccessPanel();
    const GameObject* fail = FailPanel();
    // A missing success or fail panel counts as hidden, but a missing tap area means the level is
    // not waiting. The panels are judged by their own active flag, the tap area by its whole chain
    // of parents.
    return screen && !screen->IsStarted() && tapArea && tapArea->ActiveInHierarchy() &&
           (!success || !success->ActiveSelf()) && (!fail || !fail->ActiveSelf());
}

Button* AutoplayLevel::PanelButton(GameObject& panel) {
    return panel.GetComponentInChildren<Button>(true);
}

Button* AutoplayLevel::LeaderboardContinue() const {
    const LeaderboardUI* board = _board.Find(_engine);
    Button* button = board ? board->continueBtn.Get() : nullptr;
    return button && button->IsInteractable() && !board->IsCloseButtonClicked ? button : nullptr;
}

std::string AutoplayLevel::LeaderboardTitle() const {
    const LeaderboardUI* board = _board.Find(_engine);
    const LeaderboardController* controller = board ? board->leaderboardController.Get() : nullptr;
    const TopSectionLeaderboard* top = controller ? controller->TopSectionLeaderboard.Get() : nullptr;
    return top && top->titleTxt ? top->titleTxt->text : std::string();
}

int AutoplayLevel::LeaderboardShownPlace() const {
    const LeaderboardUI* board = _board.Find(_engine);
    const LeaderboardController* controller = board ? board->leaderboardController.Get() : nullptr;
    const ScrollViewLeaderboard* list = controller ? controller->ScrollViewLeaderboard.Get() : nullptr;
    const MainPlayerLeaderboard* card = list ? list->MainPlayerLeaderboard.Get() : nullptr;
    return card ? card->GetPlayerPlacement() : 0;
}

std::vector<ColorContainer*> AutoplayLevel::Pots() const {
    return _engine.FindObjectsOfType<ColorContainer>();
}

std::optional<AutoplayPot> AutoplayLevel::PotColor(ColorContainer& pot) {
    GameObject* clone = pot.HiddenSplash();
    const Splash* splash = clone ? clone->GetComponent<Splash>() : nullptr;
    const Renderer* renderer = clone ? clone->GetComponent<Renderer>() : nullptr;
    // A clone without a Splash, a Renderer or a material gives nothing, just like a pot without a
    // clone.
    if (!splash || !renderer || !renderer->sharedMaterial()) return std::nullopt;
    return AutoplayPot{renderer->sharedMaterial()->color(), splash->MatchColor};
}

CharPositionManager* AutoplayLevel::Regions() const {
    return _regions.Find(_engine);
}

std::optional<Color> AutoplayLevel::HintColor(const PaintableObject& region) {
    const Renderer* renderer = region.Renderer.Get();
    if (!renderer || region.TipIndex < 0) return std::nullopt;
    // The renderer's own copies sit in its slots once the hint has taken them; reading the slots
    // makes no copy.
    const std::vector<Ref<Material>>& slots = renderer->sharedMaterials();
    // The index must fall inside the slots and the slot must be filled: TipIndex 2 on a renderer
    // with two slots gives nothing.
    if (static_cast<std::size_t>(region.TipIndex) >= slots.size() || !slots[static_cast<std::size_t>(region.TipIndex)])
        return std::nullopt;
    const Color color = slots[static_cast<std::size_t>(region.TipIndex)]->color();
    if (color.a <= kShownAlpha) return std::nullopt;
    return color;
}

// The marker and the Button must sit on the same object. A button that is visible but not
// interactable also gives nullptr.
Button* AutoplayLevel::ShownConfirm() const {
    const ConfirmButton* marker = _engine.FindObjectOfType<ConfirmButton>();
    Button* button = marker ? marker->GetComponent<Button>() : nullptr;
    return button && button->IsActiveAndEnabled() && button->IsInteractable() ? button : nullptr;
}

std::optional<int> AutoplayLevel::ShownAccuracy() const {
    // The true argument takes in inactive displays, as it does in PanelButton.
    const AccuracyText* display = _engine.FindObjectOfType<AccuracyText>(true);
    const Text* text = display ? display->text.Get() : nullptr;
    if (!text) return std::nullopt;
    const std::string& shown = text->text;
    // Counts leading digits only, so a text that starts with a space, a sign or a letter gives
    // none. The cast is needed because isdigit is undefined for negative char values.
    std::size_t digits = 0;
    while (digits < shown.size() && std::isdigit(static_cast<unsigned char>(shown[digits]))) ++digits;
    // Three digits are enough for "100%", and the limit keeps stoi from overflowing. The value
    // itself isn't clamped.
    if (digits == 0 || digits > 3) return std::nullopt;
    return std::stoi(shown.substr(0, digits));
}

std::optional<float> AutoplayLevel::BrushRadius() const {
    PainterController* painter = _engine.FindObjectOfType<PainterController>();
    if (!painter || painter->PaintSpheres().empty() || !painter->PaintSpheres().front()) return std::nullopt;
    return painter->PaintSpheres().front()->Radius();
}

std::optional<Rect> AutoplayLevel::OnScreen(GameObject& object) const {
    const std::optional<Rect> rect = ScreenRectOf(object);
    if (!rect) return std::nullopt;
    const auto width = static_cast<float>(_engine.ScreenInfo().Width());
    const auto height = static_cast<float>(_engine.ScreenInfo().Height());
    // The edges are sorted before clipping, since a rect of negative size has them swapped. On a
    // screen 100 wide, edges 120 and -30 become 0 and 100.
    const float xMin = std::max(std::min(rect->XMin(), rect->XMax()), 0.0f);
    const float xMax = std::min(std::max(rect->XMin(), rect->XMax()), width);
    const float yMin = std::max(std::min(rect->YMin(), rect->YMax()), 0.0f);
    const float yMax = std::min(std::max(rect->YMin(), rect->YMax()), height);
    // Touching the border is not enough: an object from x = -50 to 0 clips to zero width and gives
    // nothing.
    if (xMax <= xMin || yMax <= yMin) return std::nullopt;
    return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

}  // namespace blush
