#pragma once

// The JSON reading and writing the collector shares. Include only from .cpp files: it brings in
// the JSON library.

#include <string>
#include <string_view>

#include <rapidjson/document.h>

namespace blush::collector {

// Values nest at most this deep: whatever walks a parsed value may then recurse.
inline constexpr int kMaxJsonDepth = 128;

// Parses `text` as one JSON value: UTF-8 checked, numbers at full precision, nesting at most
// kMaxJsonDepth deep, nothing after the value. False with `error` ("malformed JSON at offset 3:
// Invalid value.") otherwise.
bool ParseJson(std::string_view text, rapidjson::Document& document, std::string& error);

// The value as compact JSON text.
std::string CompactJson(const rapidjson::Value& value);

// The JSON type of a value in words: "an object", "a list", "a text", ...
const char* JsonKindOf(const rapidjson::Value& value);

}  // namespace blush::collector
