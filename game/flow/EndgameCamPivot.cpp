/*
 * Adds a handler that does nothing to EndGameStart in Start.
 */
#include "game/flow/EndgameCamPivot.h"

#include "game/flow/EventManager.h"

namespace blush {

void EndgameCamPivot::Start() {
    EventManager::Instance()->EndGameStart.Add([] {});
}

}  // namespace blush
