#include "app/host/Script.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>

namespace blush {

namespace {

// One row of the command table: the word to look up, the form quoted when a line has too many
// words, and the kind that LineParser::Parse switches on. A new command needs a row here, a case
// in that switch and one in SimHost::Execute.
struct CommandInfo {
    std::string_view name;
    std::string_view usage;
    ScriptCommandKind kind;
};

// FocusLost and FocusGained share one entry: the argument decides.
constexpr std::array<CommandInfo, 14> kCommands{{
    {"wait", "wait SECONDS", ScriptCommandKind::Wait},
    {"frames", "frames N", ScriptCommandKind::Frames},
    {"press", "press X Y", ScriptCommandKind::Press},
    {"move", "move X Y", ScriptCommandKind::Move},
    {"release", "release", ScriptCommandKind::Release},
    {"tap", "tap X Y", ScriptCommandKind::Tap},
    {"tap-object", "tap-object PATH", ScriptCommandKind::TapObject},
    {"hold-object", "hold-object PATH SECONDS", ScriptCommandKind::HoldObject},
    {"drag-object", "drag-object PATH SECONDS", ScriptCommandKind::DragObject},
    {"key", "key NAME", ScriptCommandKind::Key},
    {"focus", "focus lost|gained", ScriptCommandKind::FocusLost},
    {"until", "until EVENT [TIMEOUT]", ScriptCommandKind::Until},
    {"quit", "quit", ScriptCommandKind::Quit},
    {"screenshot", "screenshot FILE", ScriptCommandKind::Screenshot},
}};

// '\n' is absent because ParseScript has already split the lines. '\r' is present so that a script
// with "\r\n" line ends parses the same: the '\r' is trimmed off.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// The words are views into `text`, not copies; ObjectAndSeconds relies on that to compute a word's
// offset. Runs of spaces give no empty words, because a word is added only when `i` has moved past
// `start`.
std::vector<std::string_view> SplitWords(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsSpace(text[i]))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && !IsSpace(text[i]))
            ++i;
        if (i > start)
            words.push_back(text.substr(start, i - start));
    }
    return words;
}

// The whole token must be a number: for "1.5s" parsing stops at the 's', short of `end`, and
// fails. from_chars ignores the locale and takes no leading '+', but it does accept "inf" and
// "nan", which the finite check turns away.
std::optional<double> ParseNumber(std::string_view token) {
    double value = 0.0;
    const char* end = token.data() + token.size();
    const auto [stop, error] = std::from_chars(token.data(), end, value);
    if (error != std::errc{} || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// "2.0" fails because parsing stops at the '.', and a value that does not fit 64 bits fails
// through `error`.
std::optional<std::int64_t> ParseInteger(std::string_view token) {
    std::int64_t value = 0;
    const char* end = token.data() + token.size();
    const auto [stop, error] = std::from_chars(token.data(), end, value);
    if (error != std::errc{} || stop != end)
        return std::nullopt;
    return value;
}

bool HasUpperCase(std::string_view text) {
    for (char c : text) {
        if (c >= 'A' && c <= 'Z')
            return true;
    }
    return false;
}

// Parses the arguments of one command line; every failure becomes the line's error message.
class LineParser {
public:
    // `info` is kept by reference, so it must outlive the parser; ParseScript passes a row of the
    // static table.
    LineParser(int line, const CommandInfo& info, std::string_view arguments)
        : _line(line), _info(info), _arguments(arguments), _words(SplitWords(arguments)) {
        _command.kind = info.kind;
        _command.line = line;
    }

    // The command, or nothing with Error() set.
    std::optional<ScriptCommand> Parse() {
        switch (_info.kind) {
            case ScriptCommandKind::Wait:
                if (!Count(1, 1, "a number of seconds") || !Seconds(_words[0], _command.seconds))
                    break;
                return _command;
            case ScriptCommandKind::Frames:
                if (!Count(1, 1, "a whole number of frames") || !Frames(_words[0]))
                    break;
                return _command;
            case ScriptCommandKind::Press:
            case ScriptCommandKind::Move:
            case ScriptCommandKind::Tap:
                if (!Count(2, 2, "X and Y between 0 and 1") ||
                    !Coordinate(_words[0], "X", _command.position.x) ||
                    !Coordinate(_words[1], "Y", _command.position.y)) {
                    break;
                }
                return _command;
            case ScriptCommandKind::Release:
            case ScriptCommandKind::Quit:
                if (!Count(0, 0, ""))
                    break;
                return _command;
            case ScriptCommandKind::TapObject:
                if (!Count(1, SIZE_MAX, "an object path or name"))
                    break;
                _command.target = std::string(Trim(_arguments));
                return _command;
            case ScriptCommandKind::Screenshot:
                if (!Count(1, SIZE_MAX, "a file name"))
                    break;
                _command.target = std::string(Trim(_arguments));
                return _command;
            case ScriptCommandKind::HoldObject:
            case ScriptCommandKind::DragObject:
                return ObjectAndSeconds();
            case ScriptCommandKind::Key:
                return Key();
            case ScriptCommandKind::FocusLost:
            case ScriptCommandKind::FocusGained:
                return Focus();
            case ScriptCommandKind::Until:
                if (!Count(1, 2, "an event name"))
                    break;
                _command.target = std::string(_words[0]);
                _command.seconds = kDefaultUntilTimeout;
                if (_words.size() == 2 && !Seconds(_words[1], _command.seconds))
                    break;
                return _command;
        }
        return std::nullopt;
    }

    const std::string& Error() const { return _error; }

private:
    void Fail(std::string_view what) {
        _error = "line " + std::to_string(_line) + ": " + std::string(_info.name) + " " +
                 std::string(what);
    }
    void FailGot(std::string_view what, std::string_view token) {
        Fail("needs " + std::string(what) + ", got \"" + std::string(token) + "\"");
    }

    bool Count(std::size_t minimum, std::size_t maximum, std::string_view what) {
        if (_words.size() < minimum) {
            Fail("needs " + std::string(what));
            return false;
        }
        if (_words.size() > maximum) {
            _error = "line " + std::to_string(_line) + ": unexpected \"" +
                     std::string(_words[maximum]) + "\" after " + std::string(_info.usage);
            return false;
        }
        return true;
    }

    // Writes `seconds` on success only. Zero is accepted.
    bool Seconds(std::string_view token, double& seconds) {
        const auto value = ParseNumber(token);
        if (!value) {
            FailGot("a number of seconds", token);
            return false;
        }
        if (*value < 0.0) {
            FailGot("a number of seconds that is not negative", token);
            return false;
        }
        seconds = *value;
        return true;
    }

    bool Frames(std::string_view token) {
        const auto value = ParseInteger(token);
        if (!value) {
            FailGot("a whole number of frames", token);
            return false;
        }
        if (*value < 0) {
            FailGot("a whole number of frames that is not negative", token);
            return false;
        }
        _command.frames = *value;
        return true;
    }

    // Both ends of the range are valid. The check runs on the double, before the value is narrowed
    // to float.
    bool Coordinate(std::string_view token, std::string_view axis, float& coordinate) {
        const auto value = ParseNumber(token);
        if (!value || *value < 0.0 || *value > 1.0) {
            FailGot(std::string(axis) + " between 0 and 1", token);
            return false;
        }
        coordinate = static_cast<float>(*value);
        return true;
    }

    // The last word must be the seconds, whatever precedes it. For "Big Button 2" the word "2"
    // starts at offset 11, so the target is the first 11 characters, trimmed to "Big Button".
    std::optional<ScriptCommand> ObjectAndSeconds() {
        if (_words.size() < 2) {
            Fail("needs an object path or name and a number of seconds");
            return std::nullopt;
        }
        const std::string_view last = _words.back();
        if (!Seconds(last, _command.seconds))
            return std::nullopt;
        // The path is everything before the last word, spaces inside it included.
        const std::size_t lastStart = static_cast<std::size_t>(last.data() - _arguments.data());
        _command.target = std::string(Trim(_arguments.substr(0, lastStart)));
        return _command;
    }

    // An upper-case letter is reported here with its line, because the name is later passed to the
    // input as it stands.
    std::optional<ScriptCommand> Key() {
        if (!Count(1, 1, "a key name"))
            return std::nullopt;
        if (HasUpperCase(_words[0])) {
            FailGot("a lower-case key name (\"space\", \"escape\", \"a\")", _words[0]);
            return std::nullopt;
        }
        _command.target = std::string(_words[0]);
        return _command;
    }

    // The table lists this command as FocusLost, so the kind set by the constructor is provisional
    // until the argument has been read.
    std::optional<ScriptCommand> Focus() {
        if (!Count(1, 1, "\"lost\" or \"gained\""))
            return std::nullopt;
        if (_words[0] == "lost") {
            _command.kind = ScriptCommandKind::FocusLost;
        } else if (_words[0] == "gained") {
            _command.kind = ScriptCommandKind::FocusGained;
        } else {
            FailGot("\"lost\" or \"gained\"", _words[0]);
            return std::nullopt;
        }
        return _command;
    }

    int _line;
    const CommandInfo& _info;
    // This view and `_words` share one buffer, which the pointer subtraction in ObjectAndSeconds
    // requires.
    std::string_view _arguments;
    std::vector<std::string_view> _words;
    ScriptCommand _command;
    std::string _error;
};

// The list of names is built from the table, so a new row shows up in the message without a change
// here.
std::string UnknownCommand(int line, std::string_view name) {
    std::string message = "line " + std::to_string(line) + ": unknown command \"" +
                          std::string(name) + "\"; expected one of";
    for (std::size_t i = 0; i < kCommands.size(); ++i) {
        message += i == 0 ? " " : ", ";
        message += kCommands[i].name;
    }
    return message;
}

}  // namespace

ScriptParse ParseScript(std::string_view text) {
    ScriptParse result;
    int line = 0;
    std::size_t begin = 0;
    // `<=` admits a last pass with `begin` at the end of the text, which yields an empty line that
    // is skipped. When no newline is left, `end` becomes the size and `begin` moves one past it,
    // which ends the loop.
    while (begin <= text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos)
            end = text.size();
        // Counted before blank and comment lines are skipped, so the numbers in messages match the
        // file.
        ++line;
        std::string_view content = text.substr(begin, end - begin);
        begin = end + 1;

        // The cut is at the first '#' anywhere in the line, so an object name that contains one
        // cannot be written in a script.
        if (const std::size_t hash = content.find('#'); hash != std::string_view::npos) {
            content = content.substr(0, hash);
        }
        content = Trim(content);
        if (content.empty())
            continue;

        std::size_t nameEnd = 0;
        while (nameEnd < content.size() && !IsSpace(content[nameEnd]))
            ++nameEnd;
        const std::string_view name = content.substr(0, nameEnd);
        const CommandInfo* info = nullptr;
        for (const CommandInfo& candidate : kCommands) {
            if (candidate.name == name)
                info = &candidate;
        }
        if (!info) {
            result.error = UnknownCommand(line, name);
            // Commands from earlier lines are dropped too, so a script with an error yields
            // nothing to run.
            result.commands.clear();
            return result;
        }
        LineParser parser(line, *info, Trim(content.substr(nameEnd)));
        auto command = parser.Parse();
        if (!command) {
            result.error = parser.Error();
            result.commands.clear();
            return result;
        }
        result.commands.push_back(std::move(*command));
    }
    return result;
}

}  // namespace blush
