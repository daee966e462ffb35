#pragma once

#include "engine/core/EngineEvent.h"
#include "framework/Singleton.h"
#include "framework/events/CallbackList.h"
#include "game/makeup/customer/AnimState.h"
#include "game/makeup/CharPosition.h"
#include "game/makeup/outcome/SuccessEnum.h"

namespace blush {

class ColorContainer;
class GameObject;
class Rigidbody;
class Transform;

// The game scene's hub of the level's phases. Each event runs its handlers synchronously in
// subscription order; every callback-list event starts with one do-nothing handler, so raising
// one that nobody else has subscribed to does nothing. Components subscribe when they are created
// and never unsubscribe: the subscriptions end with the scene. Every raise is traced as an
// `event` line named after the event.
class EventManager final : public Singleton<EventManager> {
public:
    EventManager();

    CallbackList<GameObject*> BreakPot;  // declared, never raised
    CallbackList<GameObject*, SuccessEnum> PassedSuccess;
    CallbackList<> EndGameStart;
    CallbackList<> FailGame;
    CallbackList<Transform*> PassStart;
    EngineEvent<Transform*> PassEnd;
    CallbackList<ColorContainer*> ColorPicked;
    CallbackList<Transform*> ReceiveEnd;
    CallbackList<> ClearNode;
    CallbackList<AnimState> PlayerTransform;
    CallbackList<AnimState> PlayerDecreaseTransform;
    CallbackList<> StartScan;
    CallbackList<> EndScan;
    CallbackList<> EndGameEnd;
    CallbackList<int> EndGoalScore;
    CallbackList<Rigidbody*> ObstacleCrashed;
    CallbackList<> NodeCollected;
    CallbackList<> StartBlockAnimation;
    CallbackList<> EndBlockAnimation;
    CallbackList<> StartGoalAnimation;
    CallbackList<> EndGoalAnimation;
    CallbackList<> StartMakeUp;
    CallbackList<> SuccessGame;
    CallbackList<int> Ftue;
    CallbackList<CharPosition> ChangeCharPosition;
    CallbackList<CharPosition> EndCharPosition;

    void InvokePassedSuccess(GameObject* passed, SuccessEnum success);
    void InvokeEndGameStart();
    void InvokeFailGame();
    void InvokePassStart(Transform* transform);
    void InvokePassEnd(Transform* transform);
    void InvokeColorPicked(ColorContainer* pot);
    void InvokeReceiveEnd(Transform* transform);
    void InvokeClearNode();
    void InvokePlayerTransform(AnimState state);
    void InvokePlayerDecreaseTransform(AnimState state);
    void InvokeStartScan();
    void InvokeEndScan();
    void InvokeEndGameEnd();
    void InvokeEndGoalScore(int score);
    void InvokeObstacleCrashed(Rigidbody* body);
    void InvokeNodeCollected();
    void InvokeStartBlockAnimation();
    void InvokeEndBlockAnimation();
    void InvokeStartGoalAnimation();
    void InvokeEndGoalAnimation();
    void InvokeStartMakeUp();
    void InvokeSuccessGame();
    void InvokeFtue(int step);
    void InvokeChangeCharPosition(CharPosition position);
    void InvokeEndCharPosition(CharPosition position);
};

}  // namespace blush
