/*
 * Parses JSON text into a shared tree that carries its source name for error lines, and puts JSON
 * value types into words.
 */
#include "engine/core/Json.h"

#include <rapidjson/error/en.h>

namespace blush {

std::shared_ptr<JsonTree> JsonTree::Parse(std::string_view text, std::string file, std::string& error) {
    auto tree = std::make_shared<JsonTree>();
    // Stored before parsing because the error text below starts with it.
    tree->_file = std::move(file);
    tree->_document.Parse(text.data(), text.size());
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

}  // namespace blush
