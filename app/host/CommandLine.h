#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace blush {

// One option of a command. `apply` takes the value (empty for a flag) and returns an empty text
// when it took it, or what a good value is ("a number of seconds above 0"), which the parser
// turns into "--dt needs a number of seconds above 0, got \"x\"".
struct CommandOption {
    std::string name;       // "--seed"
    std::string valueName;  // "N" in the help; empty: a flag, which takes no value
    std::string help;       // the description; '\n' starts a line of its own in the same column
    std::function<std::string(const std::string& value)> apply;
};

// The options of one command as a table: it parses "--name value" and "--name=value" alike,
// reports the first bad word with the same texts for every command, and writes the help's
// option lines from the same table, so an option is spelled, checked and explained once.
class CommandLine {
public:
    CommandLine& Add(CommandOption option);

    // Takes the one word that is not an option (or the value of `optionName`, when given) as
    // `target`; a second one is an error ("one script only, got \"a\" and \"b\""), and so is
    // none unless the help was asked for ("no script given").
    CommandLine& Positional(std::string noun, std::string valueName, std::string help, std::string& target,
                            std::string optionName = {});

    // Parses the words after the command's name; "--help" and "-h" set `help`. Returns the first
    // error, or an empty text.
    std::string Parse(const std::vector<std::string>& args, bool& help) const;

    // The option lines of the help, "  --name VALUE  description", "--help" last.
    std::string OptionLines() const;

private:
    const CommandOption* Find(std::string_view name) const;

    std::vector<CommandOption> _options;
    std::string _positionalNoun;
    std::string* _positional = nullptr;
};

// "{option} needs {expected}, got \"{value}\"": the one form of a bad value's message.
std::string BadOptionValue(std::string_view option, std::string_view expected, std::string_view value);

}  // namespace blush
