#pragma once

// The engine's JSON documents. Include only from .cpp files: it brings in the JSON library.

#include <memory>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

namespace blush {

// A parsed JSON file and the name it came from (for error lines).
class JsonTree {
public:
    // How deep lists and objects may nest in a file.
    static constexpr int kMostNesting = 256;

    // Parses `text`; on failure (malformed, or nested deeper than kMostNesting) returns nullptr
    // and sets `error` to "<file>: <what> at offset N".
    static std::shared_ptr<JsonTree> Parse(std::string_view text, std::string file, std::string& error);

    const std::string& File() const { return _file; }
    const rapidjson::Value& Root() const { return _document; }

private:
    std::string _file;
    rapidjson::Document _document;
};

// The JSON type of a value as a word for error lines: "a number", "a text", ...
const char* JsonKind(const rapidjson::Value& value);

// The member `name` of `value`; nullptr when `value` is not an object (of any JSON type) or has
// no such member.
const rapidjson::Value* JsonMember(const rapidjson::Value& value, const char* name);

}  // namespace blush
