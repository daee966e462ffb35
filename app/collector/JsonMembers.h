#pragma once

// Values and members of the JSON the collector writes (the report and the page's activity), for
// either of RapidJSON's writers; for .cpp files that write them.
#include <rapidjson/rapidjson.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/collector/ReportFigures.h"
#include "sdk/analytics/util/JsonRecordWriter.h"

namespace blush::collector::json {

// Texts go through the SDK's writer, which turns malformed UTF-8 into U+FFFD: a body is written
// as it came, whatever bytes it holds.
template <class Writer>
void Value(Writer& writer, std::string_view text) {
    std::string quoted;
    JsonRecordWriter::AppendString(quoted, text);
    writer.RawValue(quoted.data(), quoted.size(), rapidjson::kStringType);
}
template <class Writer>
void Value(Writer& writer, std::int64_t number) {
    writer.Int64(number);
}
// Rounded as the report rounds; JSON has no infinity, so a sum that overflowed is null.
template <class Writer>
void Value(Writer& writer, double figure) {
    if (std::isfinite(figure))
        writer.Double(ReportFigures::Rounded(figure));
    else
        writer.Null();
}
template <class Writer>
void Value(Writer& writer, const std::optional<double>& figure) {
    if (figure)
        Value(writer, *figure);
    else
        writer.Null();
}

template <class Writer, class T>
void Member(Writer& writer, const char* name, const T& value) {
    writer.Key(name);
    Value(writer, value);
}

}  // namespace blush::collector::json
