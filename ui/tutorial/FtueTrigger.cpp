#include "ui/tutorial/FtueTrigger.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "game/flow/EventManager.h"
#include "ui/tutorial/Ftue.h"

namespace blush {

void FtueTrigger::MouseDown() {
    if (_isMouseDown) Report();
}

void FtueTrigger::MouseDrag() {
    if (_isDrag) Report();
}

void FtueTrigger::Report() {
    // A drag reports every frame: the level's tutorial is looked up again only when the scenes
    // changed.
    const Ftue* tutorial = _ftue.Find(Engine::Current());
    const int current = tutorial ? tutorial->Cur() : -1;
    Ref<EventManager> hub = EventManager::Instance();
    if (!hub) {
        Engine::Current().Log().Info("EventManager missing !");
        return;
    }
    hub->InvokeFtue(_ftueNumber);
    if (_closeIt && current == _ftueNumber) gameObject().SetActive(false);
}

void FtueTrigger::Reflect(Fields& fields) {
    fields.Field("_ftueNumber", _ftueNumber);
    fields.Field("_closeIt", _closeIt);
    fields.Field("_isDrag", _isDrag);
    fields.Field("_isMouseDown", _isMouseDown);
    fields.Method("MouseDown", [this](const MessageArg&) { MouseDown(); });
    fields.Method("MouseDrag", [this](const MessageArg&) { MouseDrag(); });
}

}  // namespace blush
