#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/events/CallbackList.h"

namespace blush {

class Canvas;
class OpenUrl;
class Text;
struct GDPRContent;

// The consent prompt: Setup fills its texts from a GDPRContent record and points its privacy
// link at the record's address; the play button (PlayButtonPressed) records the acceptance.
// Unset references are logged when Setup reaches them, and the other steps still run.
class GDPRPromt final : public Component {
public:
    // Raised after PlayButtonPressed, when it has subscribers.
    CallbackList<> OnPlayButtonPressed;

    Ref<Canvas> canvas;
    Ref<Text> header;
    Ref<Text> header_content;
    Ref<Text> adversting_btn;
    Ref<Text> analytics_btn;
    Ref<Text> privacy_btn;
    Ref<Text> privacy_content;
    Ref<OpenUrl> openUrl;

    bool IsAcceptGDPR() const { return isAcceptGDPR; }

    // Points the canvas at the main camera (kept as it is, with a warning, when there is
    // none), sets the header to "Thanks you for downloading <product name>", the other texts to
    // the record's, and the privacy link to the record's privacy_link.
    void Setup(const GDPRContent& content);
    // Records the acceptance, then raises OnPlayButtonPressed.
    void PlayButtonPressed();

    // The references under their own names, and the method "PlayButtonPressed".
    void Reflect(Fields& fields) override;

private:
    void SetText(Ref<Text>& text, const char* field, const std::string& value);

    bool isAcceptGDPR = false;
};

}  // namespace blush
