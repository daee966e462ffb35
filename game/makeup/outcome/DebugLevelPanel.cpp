#include "game/makeup/outcome/DebugLevelPanel.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "game/flow/EventManager.h"
#include "game/flow/GameSettings.h"
#include "game/makeup/painting/CharPositionManager.h"

namespace blush {

void DebugLevelPanel::Awake() {
    if (!GameSettings::DebugControlsOn()) gameObject().SetActive(false);
}

void DebugLevelPanel::Start() {
    const Ref<DebugLevelPanel> self(this);
    EventManager& hub = *EventManager::Instance();
    hub.StartMakeUp.Add([self] {
        if (self) self->_playing = true;
    });
    for (auto* ending : {&hub.EndGameStart, &hub.FailGame}) {
        ending->Add([self] {
            if (self) self->_playing = false;
        });
    }
}

bool DebugLevelPanel::Usable(const char* button) const {
    if (_playing) return true;
    Engine::Current().Log().Warning(std::string("DebugLevelPanel: ") + button +
                                        " does nothing while no level's make-up runs",
                                    this);
    return false;
}

void DebugLevelPanel::Succeed() {
    if (!Usable("Win")) return;
    EventManager::Instance()->InvokeEndGameStart();
    if (Ref<CharPositionManager> regions = CharPositionManager::Instance()) regions->Move(regions->DefaultPos());
}

void DebugLevelPanel::Fail() {
    if (!Usable("Fail")) return;
    EventManager::Instance()->InvokeFailGame();
}

void DebugLevelPanel::Reflect(Fields& fields) {
    fields.Method("Succeed", [this](const MessageArg&) { Succeed(); });
    fields.Method("Fail", [this](const MessageArg&) { Fail(); });
}

}  // namespace blush
