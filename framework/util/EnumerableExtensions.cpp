/*
 * Provides the non-template half of the helpers: splitting text, parsing numbers with a fallback
 * instead of an error, and seeding the generator that the header's templates draw from.
 */
#include "framework/util/EnumerableExtensions.h"

#include <charconv>
#include <system_error>

#include "engine/core/Engine.h"

namespace blush {

namespace {

// txt without surrounding blanks and one leading '+' (which std::from_chars refuses).
std::string_view NumberText(std::string_view txt) {
    constexpr std::string_view kBlanks = " \t\n\r\f\v";
    const std::size_t first = txt.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    txt = txt.substr(first, txt.find_last_not_of(kBlanks) - first + 1);
    // The '+' stays in "+-5", since removing it would let the text parse as -5; a lone "+" also
    // stays and is refused.
    if (txt.size() > 1 && txt.front() == '+' && txt[1] != '-')
        txt.remove_prefix(1);
    return txt;
}

template <class N>
N ParseWhole(std::string_view txt, N fallback) {
    const std::string_view text = NumberText(txt);
    if (text.empty())
        return fallback;
    N value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing must use up the whole text: "12px" stops after 12 and gives the fallback, as does
    // "1.5" read as an int.
    if (error != std::errc() || end != text.data() + text.size())
        return fallback;
    return value;
}

}  // namespace

Random EnumerableExtensions::SeededGenerator() {
    return Random(Engine::Current().Rng().Range(0, 1000));
}

std::vector<std::string> EnumerableExtensions::SplitString(std::string_view save,
                                                           std::string_view separator) {
    std::vector<std::string> parts;
    // An empty separator is found at every position without moving start on, so the loop below
    // would never end.
    if (separator.empty()) {
        parts.emplace_back(save);
        return parts;
    }
    std::size_t start = 0;
    for (std::size_t at = save.find(separator); at != std::string_view::npos;
         at = save.find(separator, start)) {
        parts.emplace_back(save.substr(start, at - start));
        start = at + separator.size();
    }
    // The rest after the last separator is always added: "a,b," gives "a", "b" and "", and an
    // empty text gives one empty part.
    parts.emplace_back(save.substr(start));
    return parts;
}

float EnumerableExtensions::Parse_Float(std::string_view txt, float _default) {
    return ParseWhole(txt, _default);
}

int EnumerableExtensions::Parse_Int(std::string_view txt, int _default) {
    return ParseWhole(txt, _default);
}

}  // namespace blush
