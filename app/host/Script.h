#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"

namespace blush {

// What one line of a sim script asks for.
enum class ScriptCommandKind {
    Wait,         // wait SECONDS
    Frames,       // frames N
    Press,        // press X Y
    Move,         // move X Y
    Release,      // release
    Tap,          // tap X Y
    TapObject,    // tap-object PATH
    HoldObject,   // hold-object PATH SECONDS
    DragObject,   // drag-object PATH SECONDS
    Key,          // key NAME
    FocusLost,    // focus lost
    FocusGained,  // focus gained
    Until,        // until EVENT [TIMEOUT]
    Quit,         // quit
    Screenshot,   // screenshot FILE
};

// One parsed command. Only the fields its kind uses are set.
struct ScriptCommand {
    ScriptCommandKind kind = ScriptCommandKind::Wait;
    int line = 0;          // 1-based line in the script
    double seconds = 0.0;  // wait, hold-object, drag-object; until: the timeout
    std::int64_t frames = 0;
    Vector2 position;    // press, move, tap: normalised screen coordinates, origin bottom left
    std::string target;  // object path or name, key name, event name or screenshot file
};

// The parsed script, or the first error ("line 3: wait needs a number of seconds, got \"abc\"").
struct ScriptParse {
    std::vector<ScriptCommand> commands;
    std::string error;

    bool Ok() const { return error.empty(); }
};

// Seconds that `until` waits when the line gives no timeout.
inline constexpr double kDefaultUntilTimeout = 10.0;

// Parses a script: one command per line, `#` starts a comment, blank lines are skipped, command
// names are case-sensitive. An object PATH runs to the end of the line (before SECONDS for
// hold-object and drag-object), and so does a screenshot's FILE, so names with spaces need no
// quotes.
ScriptParse ParseScript(std::string_view text);

}  // namespace blush
