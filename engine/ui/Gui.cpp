#include "engine/ui/Gui.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UiRuntime.h"

namespace blush {

namespace {

GuiContext& Context() {
    Engine& engine = Engine::Current();
    GuiContext& context = UiRuntime::Of(engine).Gui();
    context.BeginIfNewFrame(engine);
    return context;
}

// Runs the input behaviour of a pressable control and records it; returns whether the pointer
// is inside and whether the control holds the press.
struct Pressable {
    bool inside;
    bool hot;
    GuiEventType type;
};

Pressable Press(GuiContext& context, const Rect& rect, std::string_view label,
                GuiDrawCommand::Kind kind, Texture2D* image = nullptr) {
    const int id = context.NextControlId();
    const GuiEvent& event = context.Event();
    const bool inside = rect.Contains(event.mousePosition);
    if (event.type == GuiEventType::MouseDown && inside)
        context.SetHotControl(id);
    const bool hot = context.HotControl() == id;
    context.Record({kind, rect, std::string(label), inside, hot && event.held, image});
    return {inside, hot, event.type};
}

}  // namespace

const GuiEvent& GuiEvent::Current() {
    return Context().Event();
}

bool Gui::Button(const Rect& rect, std::string_view label) {
    const Pressable state = Press(Context(), rect, label, GuiDrawCommand::Kind::Button);
    // The hot control survives the release frame until EndPass, which is what lets this test
    // succeed.
    return state.hot && state.inside && state.type == GuiEventType::MouseUp;
}

bool Gui::RepeatButton(const Rect& rect, std::string_view label) {
    GuiContext& context = Context();
    const Pressable state = Press(context, rect, label, GuiDrawCommand::Kind::RepeatButton);
    return state.hot && state.inside && context.Event().held;
}

bool Gui::RepeatButton(const Rect& rect, Texture2D* image) {
    GuiContext& context = Context();
    const Pressable state = Press(context, rect, {}, GuiDrawCommand::Kind::RepeatButton, image);
    return state.hot && state.inside && context.Event().held;
}

void Gui::Label(const Rect& rect, std::string_view text) {
    Context().Record({GuiDrawCommand::Kind::Label, rect, std::string(text), false, false, nullptr});
}

void Gui::Box(const Rect& rect, std::string_view text) {
    Context().Record({GuiDrawCommand::Kind::Box, rect, std::string(text), false, false, nullptr});
}

const std::vector<GuiDrawCommand>& Gui::Drawn() {
    // Bypasses Context() so that reading the record does not start a new pass.
    return UiRuntime::Of(Engine::Current()).Gui().Drawn();
}

Vector2 Gui::ScreenToGuiPoint(const Vector2& screenPoint) {
    const float height = static_cast<float>(Engine::Current().ScreenInfo().Height());
    return {screenPoint.x, height - screenPoint.y};
}

Rect Gui::GuiToScreenRect(const Rect& guiRect) {
    const float height = static_cast<float>(Engine::Current().ScreenInfo().Height());
    // A rect's origin moves from its top edge to its bottom edge, hence the extra height: on a
    // screen 600 high, y 10 with height 30 becomes 560.
    return Rect{guiRect.x, height - guiRect.y - guiRect.height, guiRect.width, guiRect.height};
}

}  // namespace blush
