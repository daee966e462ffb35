#include "engine/core/Json.h"

#include <rapidjson/error/en.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <string>
#include <system_error>

namespace blush {

namespace {

// The offset at which `text` first opens more than `most` lists and objects inside each other
// (strings skipped), or none.
std::optional<std::size_t> TooDeep(std::string_view text, int most) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > most) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

// Whether the text of a number that lies outside a double's range is too large for it (and not
// too close to zero): its leading digit's power of ten plus its exponent is above zero.
bool TooLarge(std::string_view text) {
    const std::size_t e = text.find_first_of("eE");
    const std::string_view mantissa = text.substr(0, e);
    long long exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view digits = text.substr(e + 1);
        if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
        if (error == std::errc::result_out_of_range) return digits.front() != '-';
    }
    const std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) return false;
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const long long leading = first < point ? static_cast<long long>(point - first)
                                            : -static_cast<long long>(first - point - 1);
    return leading + exponent > 0;
}

// `text` with every number too large for a double (1e400) written as one that reads as an
// infinity ("2e308", padded with spaces so offsets stay), or nullopt when it has none. The
// reader refuses such numbers outright, which would lose the whole file over one field; as
// infinities they reach the field they stand in, which refuses them by name.
std::optional<std::string> WithOverflowsAsInfinity(std::string_view text) {
    std::optional<std::string> rewritten;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
            continue;
        }
        if (c != '-' && (c < '0' || c > '9')) continue;
        std::size_t end = i + 1;
        while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.' ||
                                     text[end] == 'e' || text[end] == 'E' || text[end] == '+' || text[end] == '-'))
            ++end;
        const std::string_view number = text.substr(i, end - i);
        i = end - 1;
        // Only an exponent or some 309 digits reach past a double.
        if (number.size() < 5 || (number.find_first_of("eE") == std::string_view::npos && number.size() < 309)) continue;
        double value = 0.0;
        const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
        if (result.ptr != number.data() + number.size()) continue;  // not a number: the reader says why
        std::string_view written;
        if (result.ec == std::errc::result_out_of_range && TooLarge(number)) {
            written = c == '-' ? "-2e308" : "2e308";
        } else if (result.ec == std::errc{} && value == 0.0) {
            written = "0";  // the reader also refuses 0e400
        }
        if (written.empty() || number.size() < written.size()) continue;  // no shorter number overflows
        if (!rewritten) rewritten.emplace(text);
        const std::size_t at = static_cast<std::size_t>(number.data() - text.data());
        rewritten->replace(at, number.size(), std::string(written) + std::string(number.size() - written.size(), ' '));
    }
    return rewritten;
}

}  // namespace

std::shared_ptr<JsonTree> JsonTree::Parse(std::string_view text, std::string file, std::string& error) {
    auto tree = std::make_shared<JsonTree>();
    tree->_file = std::move(file);
    // Everything that reads a tree walks it recursively: a file nested without end is refused
    // before it is read, and the parser itself does not recurse.
    if (const std::optional<std::size_t> at = TooDeep(text, kMostNesting)) {
        error = tree->_file + ": lists and objects nested more than " + std::to_string(kMostNesting) +
                " deep at offset " + std::to_string(*at);
        return nullptr;
    }
    const std::optional<std::string> rewritten = WithOverflowsAsInfinity(text);
    const std::string_view parsed = rewritten ? std::string_view(*rewritten) : text;
    tree->_document.Parse<rapidjson::kParseIterativeFlag>(parsed.data(), parsed.size());
    if (tree->_document.HasParseError()) {
        error = tree->_file + ": malformed JSON at offset " + std::to_string(tree->_document.GetErrorOffset()) +
                ": " + rapidjson::GetParseError_En(tree->_document.GetParseError());
        return nullptr;
    }
    return tree;
}

const char* JsonKind(const rapidjson::Value& value) {
    switch (value.GetType()) {
        case rapidjson::kNullType: return "null";
        // RapidJSON has separate types for false and true; both get one word here.
        case rapidjson::kFalseType:
        case rapidjson::kTrueType: return "a boolean";
        case rapidjson::kObjectType: return "an object";
        case rapidjson::kArrayType: return "a list";
        case rapidjson::kStringType: return "a text";
        case rapidjson::kNumberType: return "a number";
    }
    // Reached only by a type value outside the cases above.
    return "a value";
}

const rapidjson::Value* JsonMember(const rapidjson::Value& value, const char* name) {
    if (!value.IsObject()) return nullptr;
    const auto member = value.FindMember(name);
    return member == value.MemberEnd() ? nullptr : &member->value;
}

}  // namespace blush
