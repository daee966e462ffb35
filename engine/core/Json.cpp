#include "engine/core/Json.h"

#include <rapidjson/error/en.h>

#include <optional>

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
    tree->_document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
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
        case rapidjson::kFalseType:
        case rapidjson::kTrueType: return "a boolean";
        case rapidjson::kObjectType: return "an object";
        case rapidjson::kArrayType: return "a list";
        case rapidjson::kStringType: return "a text";
        case rapidjson::kNumberType: return "a number";
    }
    return "a value";
}

const rapidjson::Value* JsonMember(const rapidjson::Value& value, const char* name) {
    if (!value.IsObject()) return nullptr;
    const auto member = value.FindMember(name);
    return member == value.MemberEnd() ? nullptr : &member->value;
}

}  // namespace blush
