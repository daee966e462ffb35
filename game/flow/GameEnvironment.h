#pragma once

#include <array>

#include "engine/core/Ref.h"
#include "framework/Singleton.h"
#include "game/flow/GameState.h"

namespace blush {

class Text;
class VirtualCamera;

// The game scene's coarse state (Start, then Paint on the first tap, Fail when the level fails)
// and its four virtual cameras, the children 0 to 3 of the object "Cameras".
class GameEnvironment final : public Singleton<GameEnvironment> {
public:
    ::blush::GameState GameState() const { return _gameState; }
    void SetGameState(::blush::GameState state) { _gameState = state; }
    Text* SuccessText() const;

    // Shows the camera `cam` and hides the other three.
    void ActivateCam(CameraEnum cam);

    void Awake() override;
    void Reflect(Fields& fields) override;

private:
    Ref<Text> _successText;
    std::array<Ref<VirtualCamera>, 4> vCams;
    ::blush::GameState _gameState = ::blush::GameState::Start;
};

}  // namespace blush
