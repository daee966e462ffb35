/*
 * Fills the consent prompt from a content record and remembers that the player pressed play. Setup
 * resolves each scene reference when it needs it and writes straight into the canvas, text and
 * link objects, so the record is not kept and a second Setup simply overwrites the first.
 * PlayButtonPressed works without Setup: it sets the flag that IsAcceptGDPR returns and tells the
 * subscribers. The flag lives in this component's memory, starts false and is not set back here.
 */
#include "sdk/analytics/consent/GDPRPromt.h"

#include "engine/core/Engine.h"
#include "engine/core/Printable.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "sdk/analytics/consent/GDPRContent.h"
#include "sdk/analytics/consent/OpenUrl.h"

namespace blush {

void GDPRPromt::Setup(const GDPRContent& content) {
    Engine& engine = Engine::Current();
    if (Canvas* promptCanvas = canvas.Get()) {
        if (Camera* camera = Camera::Main()) {
            // The main camera is looked up on each Setup, so calling it again after a camera
            // change points the canvas at the new one.
            promptCanvas->worldCamera = camera;
        } else {
            engine.Log().Warning("GDPRPromt on " + Printable(Name()) +
                                     ": no main camera to point the canvas at; it is kept as it is",
                                 this);
        }
    } else {
        engine.Log().Error("GDPRPromt on " + Printable(Name()) + ": 'canvas' is not set", this);
    }
    // The header is the one text that does not come from the record, so its wording can't be
    // changed through the content data.
    SetText(header, "header", "Thanks you for downloading " + engine.App().ProductName());
    SetText(header_content, "header_content", content.header_content);
    SetText(adversting_btn, "adversting_btn", content.advertising_btn);
    SetText(analytics_btn, "analytics_btn", content.analytics_btn);
    SetText(privacy_btn, "privacy_btn", content.privacy_btn);
    SetText(privacy_content, "privacy_content", content.privacy_content);
    if (OpenUrl* opener = openUrl.Get()) {
        opener->link = content.privacy_link;
    } else {
        engine.Log().Error("GDPRPromt on " + Printable(Name()) +
                               ": 'openUrl' is not set; the privacy link opens nothing",
                           this);
    }
}

void GDPRPromt::PlayButtonPressed() {
    // Set before the event goes out, so a subscriber that asks IsAcceptGDPR() already gets true. A
    // repeated press raises the event again.
    isAcceptGDPR = true;
    if (OnPlayButtonPressed.HasSubscribers())
        OnPlayButtonPressed.Invoke();
}

// `field` serves only the error line. Pass the name used in Reflect, so that the log names the
// reference to be set.
void GDPRPromt::SetText(Ref<Text>& text, const char* field, const std::string& value) {
    if (Text* element = text.Get()) {
        element->text = value;
        return;
    }
    Engine::Current().Log().Error("GDPRPromt on " + Printable(Name()) + ": '" + field + "' is not set",
                                  this);
}

void GDPRPromt::Reflect(Fields& fields) {
    fields.Field("canvas", canvas);
    fields.Field("header", header);
    fields.Field("header_content", header_content);
    fields.Field("adversting_btn", adversting_btn);
    fields.Field("analytics_btn", analytics_btn);
    fields.Field("privacy_btn", privacy_btn);
    fields.Field("privacy_content", privacy_content);
    fields.Field("openUrl", openUrl);
    fields.Method("PlayButtonPressed", [this](const MessageArg&) { PlayButtonPressed(); });
}

}  // namespace blush
