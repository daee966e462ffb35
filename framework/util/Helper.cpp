/*
 * Holds the non-template end of the log shorthands, where finished texts are joined into one line
 * for the engine's log, along with the delayed call and the pause request.
 */
#include "framework/util/Helper.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeName.h"
#include "engine/platform/Application.h"
#include "framework/util/BetterWaitForSeconds.h"

namespace blush {

std::string Helper::ObjectText(const Object* object) {
    if (!object) return {};
    return object->Name() + " (" + TypeName(typeid(*object)) + ")";
}

void Helper::Write(LogType type, std::vector<std::string> texts, const Object* context, std::string_view separator) {
    std::string line;
    if (texts.empty()) {
        line = "-";
    } else {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            // The separator goes before each text but the first, so none trails.
            if (i > 0) line += separator;
            line += texts[i];
        }
    }
    Engine::Current().Log().Write(type, line, {}, context);
}

Routine Helper::InvokeAction(std::function<void()> action, float delay) {
    BetterWaitForSeconds::WaitForSeconds& wait = BetterWaitForSeconds::Wait(delay);
    co_await wait;
    // Calling an empty std::function throws std::bad_function_call, so a missing action is
    // skipped.
    if (action) action();
    co_await NextFrame{};
}

void Helper::Pause() { Engine::Current().App().RequestPause(); }

}  // namespace blush
