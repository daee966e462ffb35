#include "game/flow/EventManager.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/flow/GameTrace.h"
#include "game/makeup/pots/ColorContainer.h"

namespace blush {

namespace {

// The argument types are deduced from the list, so one template fits every callback signature.
template <class... Args>
void AddDoNothing(CallbackList<Args...>& list) {
    list.Add([](Args...) {});
}

// A null pointer is traced as the text "null" instead of being dereferenced; the handlers still
// receive the null itself.
std::string ObjectText(const Object* object) {
    return object ? object->Name() : std::string("null");
}

// Positions are traced as numbers, unlike AnimState and SuccessEnum, which go through EnumText.
// Reordering CharPosition therefore changes what the trace shows.
std::string PositionText(CharPosition position) {
    return std::to_string(static_cast<int>(position));
}

}  // namespace

// A new callback list needs a line here to keep the rule that each starts with an empty handler.
// PassEnd has none because it is an EngineEvent, which AddDoNothing does not accept.
EventManager::EventManager() {
    AddDoNothing(BreakPot);
    AddDoNothing(PassedSuccess);
    AddDoNothing(EndGameStart);
    AddDoNothing(FailGame);
    AddDoNothing(PassStart);
    AddDoNothing(ColorPicked);
    AddDoNothing(ReceiveEnd);
    AddDoNothing(ClearNode);
    AddDoNothing(PlayerTransform);
    AddDoNothing(PlayerDecreaseTransform);
    AddDoNothing(StartScan);
    AddDoNothing(EndScan);
    AddDoNothing(EndGameEnd);
    AddDoNothing(EndGoalScore);
    AddDoNothing(ObstacleCrashed);
    AddDoNothing(NodeCollected);
    AddDoNothing(StartBlockAnimation);
    AddDoNothing(EndBlockAnimation);
    AddDoNothing(StartGoalAnimation);
    AddDoNothing(EndGoalAnimation);
    AddDoNothing(StartMakeUp);
    AddDoNothing(SuccessGame);
    AddDoNothing(Ftue);
    AddDoNothing(ChangeCharPosition);
    AddDoNothing(EndCharPosition);
}

void EventManager::InvokePassedSuccess(GameObject* passed, SuccessEnum success) {
    // Tracing comes before the handlers so that events they raise appear in the trace after the
    // one that caused them.
    TraceGameEvent("PassedSuccess", {ObjectText(passed), std::string(EnumText(success))});
    PassedSuccess.Invoke(passed, success);
}

void EventManager::InvokeEndGameStart() {
    TraceGameEvent("EndGameStart");
    EndGameStart.Invoke();
}

void EventManager::InvokeFailGame() {
    TraceGameEvent("FailGame");
    FailGame.Invoke();
}

void EventManager::InvokePassStart(Transform* transform) {
    TraceGameEvent("PassStart", {ObjectText(transform)});
    PassStart.Invoke(transform);
}

// PassEnd has the event type that Utils::WaitUntilEvent takes, so a routine can wait for it, which
// the callback lists do not offer.
void EventManager::InvokePassEnd(Transform* transform) {
    TraceGameEvent("PassEnd", {ObjectText(transform)});
    PassEnd.Invoke(transform);
}

void EventManager::InvokeColorPicked(ColorContainer* pot) {
    // Turning the pot into an Object pointer needs the complete ColorContainer type, hence the
    // include of its header.
    TraceGameEvent("ColorPicked", {ObjectText(pot)});
    ColorPicked.Invoke(pot);
}

void EventManager::InvokeReceiveEnd(Transform* transform) {
    TraceGameEvent("ReceiveEnd", {ObjectText(transform)});
    ReceiveEnd.Invoke(transform);
}

void EventManager::InvokeClearNode() {
    TraceGameEvent("ClearNode");
    ClearNode.Invoke();
}

void EventManager::InvokePlayerTransform(AnimState state) {
    TraceGameEvent("PlayerTransform", {std::string(EnumText(state))});
    PlayerTransform.Invoke(state);
}

void EventManager::InvokePlayerDecreaseTransform(AnimState state) {
    TraceGameEvent("PlayerDecreaseTransform", {std::string(EnumText(state))});
    PlayerDecreaseTransform.Invoke(state);
}

void EventManager::InvokeStartScan() {
    TraceGameEvent("StartScan");
    StartScan.Invoke();
}

void EventManager::InvokeEndScan() {
    TraceGameEvent("EndScan");
    EndScan.Invoke();
}

// DebugLevelPanel raises this too, at a moment of the tester's choosing, so handlers cannot count
// on EndGameStart having come first.
void EventManager::InvokeEndGameEnd() {
    TraceGameEvent("EndGameEnd");
    EndGameEnd.Invoke();
}

void EventManager::InvokeEndGoalScore(int score) {
    TraceGameEvent("EndGoalScore", {std::to_string(score)});
    EndGoalScore.Invoke(score);
}

void EventManager::InvokeObstacleCrashed(Rigidbody* body) {
    // Only the name is traced; the body reaches the handlers but not the trace.
    TraceGameEvent("ObstacleCrashed");
    ObstacleCrashed.Invoke(body);
}

void EventManager::InvokeNodeCollected() {
    TraceGameEvent("NodeCollected");
    NodeCollected.Invoke();
}

void EventManager::InvokeStartBlockAnimation() {
    TraceGameEvent("StartBlockAnimation");
    StartBlockAnimation.Invoke();
}

void EventManager::InvokeEndBlockAnimation() {
    TraceGameEvent("EndBlockAnimation");
    EndBlockAnimation.Invoke();
}

void EventManager::InvokeStartGoalAnimation() {
    TraceGameEvent("StartGoalAnimation");
    StartGoalAnimation.Invoke();
}

void EventManager::InvokeEndGoalAnimation() {
    // CameraManager shakes the camera in answer to this event.
    TraceGameEvent("EndGoalAnimation");
    EndGoalAnimation.Invoke();
}

void EventManager::InvokeStartMakeUp() {
    TraceGameEvent("StartMakeUp");
    StartMakeUp.Invoke();
}

void EventManager::InvokeSuccessGame() {
    TraceGameEvent("SuccessGame");
    SuccessGame.Invoke();
}

void EventManager::InvokeFtue(int step) {
    TraceGameEvent("Ftue", {std::to_string(step)});
    Ftue.Invoke(step);
}

void EventManager::InvokeChangeCharPosition(CharPosition position) {
    TraceGameEvent("ChangeCharPosition", {PositionText(position)});
    ChangeCharPosition.Invoke(position);
}

void EventManager::InvokeEndCharPosition(CharPosition position) {
    TraceGameEvent("EndCharPosition", {PositionText(position)});
    EndCharPosition.Invoke(position);
}

}  // namespace blush
