/*
 * Keeps a play button in step with a list of consent toggles. Awake subscribes to each toggle that
 * is set and switches the button off; from then on each change leads to OnAnyToggleChanged, which
 * reads the whole list afresh. No count of checked toggles is kept, so there is none to fall out
 * of step.
 */
#include "sdk/analytics/consent/MainPanel.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Printable.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "sdk/analytics/consent/Toggle.h"

namespace blush {

void MainPanel::Awake() {
    Logger& log = Engine::Current().Log();
    // The listeners hold this reference instead of a bare `this`: a toggle can outlive the panel,
    // and the call then finds nothing and ends.
    const Ref<MainPanel> self(this);
    for (std::size_t i = 0; i < toggleList.size(); ++i) {
        Toggle* toggle = toggleList[i].Get();
        if (!toggle) {
            log.Error("MainPanel on " + Printable(Name()) + ": toggleList[" + std::to_string(i) +
                          "] is not set; the play button stays off",
                      this);
            continue;
        }
        toggle->OnToggleChanged.Add([self] {
            if (MainPanel* alive = self.Get())
                alive->OnAnyToggleChanged();
        });
    }
    if (Button* button = playBtn.Get()) {
        // Switched off without reading the toggles; their states count from the first
        // OnAnyToggleChanged on.
        button->interactable = false;
    } else {
        log.Error("MainPanel on " + Printable(Name()) + ": 'playBtn' is not set", this);
    }
}

void MainPanel::OnAnyToggleChanged() {
    Button* button = playBtn.Get();
    if (!button)
        return;
    bool allChecked = true;
    for (const Ref<Toggle>& toggle : toggleList) {
        // The reference is tested before it is followed. With the states checked, unset, checked
        // the loop stops at the second entry and the button goes off.
        if (!toggle.Get() || !toggle->IsCheck()) {
            allChecked = false;
            break;
        }
    }
    button->interactable = allChecked;
}

void MainPanel::Reflect(Fields& fields) {
    fields.Field("toggleList", toggleList);
    fields.Field("playBtn", playBtn);
}

}  // namespace blush
