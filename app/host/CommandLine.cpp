#include "app/host/CommandLine.h"

#include <fmt/format.h>

#include <utility>

namespace blush {

namespace {

// Option names and their values fill this many columns before the description.
constexpr std::size_t kNameColumns = 18;

bool IsHelp(std::string_view word) { return word == "--help" || word == "-h"; }

// "-" alone is a word (standard input), not an option.
bool LooksLikeOption(std::string_view word) { return word.size() > 1 && word[0] == '-'; }

// One option's lines: its head, then the description in its own column, line by line.
void AppendLines(std::string& out, std::string_view head, std::string_view help) {
    std::size_t start = 0;
    for (bool first = true;; first = false) {
        const std::size_t end = help.find('\n', start);
        const std::string_view line = help.substr(start, end == std::string_view::npos ? end : end - start);
        out += fmt::format("  {:<{}} {}\n", first ? head : std::string_view{}, kNameColumns, line);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

}  // namespace

std::string BadOptionValue(std::string_view option, std::string_view expected, std::string_view value) {
    return fmt::format("{} needs {}, got \"{}\"", option, expected, value);
}

CommandLine& CommandLine::Add(CommandOption option) {
    _options.push_back(std::move(option));
    return *this;
}

CommandLine& CommandLine::Positional(std::string noun, std::string valueName, std::string help, std::string& target,
                                     std::string optionName) {
    _positionalNoun = std::move(noun);
    _positional = &target;
    if (!optionName.empty()) {
        // Its value is taken in Parse, which knows whether the word came already.
        Add({std::move(optionName), std::move(valueName), std::move(help), {}});
    }
    return *this;
}

const CommandOption* CommandLine::Find(std::string_view name) const {
    for (const CommandOption& option : _options) {
        if (option.name == name) return &option;
    }
    return nullptr;
}

std::string CommandLine::Parse(const std::vector<std::string>& args, bool& help) const {
    bool havePositional = false;
    const auto takePositional = [&](const std::string& word) -> std::string {
        if (havePositional)
            return fmt::format("one {} only, got \"{}\" and \"{}\"", _positionalNoun, *_positional, word);
        *_positional = word;
        havePositional = true;
        return {};
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (IsHelp(word)) {
            help = true;
            continue;
        }
        if (!LooksLikeOption(word)) {
            if (!_positional) return fmt::format("unexpected word \"{}\"", word);
            if (std::string error = takePositional(word); !error.empty()) return error;
            continue;
        }
        const std::size_t equals = word.find('=');
        const std::string name = word.substr(0, equals);
        const CommandOption* option = Find(name);
        if (!option) return fmt::format("unknown option \"{}\"", name);

        std::string value;
        if (option->valueName.empty()) {
            if (equals != std::string::npos) return fmt::format("{} takes no value, got \"{}\"", name, word.substr(equals + 1));
        } else if (equals != std::string::npos) {
            value = word.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            return name + " needs a value";
        }

        if (!option->apply) {
            if (std::string error = takePositional(value); !error.empty()) return error;
            continue;
        }
        if (const std::string expected = option->apply(value); !expected.empty())
            return BadOptionValue(name, expected, value);
    }
    if (_positional && !havePositional && !help) return fmt::format("no {} given", _positionalNoun);
    return {};
}

std::string CommandLine::OptionLines() const {
    std::string out;
    for (const CommandOption& option : _options) {
        const std::string head = option.valueName.empty() ? option.name : option.name + " " + option.valueName;
        AppendLines(out, head, option.help);
    }
    AppendLines(out, "--help", "print this help");
    return out;
}

}  // namespace blush
