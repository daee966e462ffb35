#pragma once

// The JSON text form of the SDK's records (request bodies, the queue file, the stored init
// response): written and read straight from a record's Reflect(Fields&) list.

#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Reflection.h"
#include "sdk/analytics/util/JsonRecordReader.h"
#include "sdk/analytics/util/JsonRecordWriter.h"

namespace blush {

// Appends the record as one compact JSON object (see JsonRecordWriter).
template <Reflectable R>
void AppendJson(std::string& out, const R& record) {
    JsonRecordWriter writer(out);
    writer.BeginRoot();
    // Reflect lists fields for reading and writing alike; a writer only looks at them.
    const_cast<R&>(record).Reflect(writer);
    writer.EndRoot();
}

template <Reflectable R>
std::string ToJson(const R& record) {
    std::string out;
    out.reserve(256);
    AppendJson(out, record);
    return out;
}

// Warns, through the current engine's log, of each member that a read kept at its default
// because its JSON type did not fit. Does nothing without an engine.
void WarnMistyped(const std::type_info& record, const std::vector<std::string>& mistyped);

// Reads the JSON object `text` into `record`: unknown members are ignored, missing ones keep
// the record's values, mistyped ones keep them too (with a warning). False, with `error` set,
// when the text is not well-formed JSON; the record may then be partly filled.
template <Reflectable R>
bool FromJson(std::string_view text, R& record, std::string& error) {
    JsonRecordReader reader(text);
    if (reader.BeginRoot()) record.Reflect(reader);
    const bool ok = reader.EndRoot();
    error = reader.Error();
    if (!reader.Mistyped().empty()) WarnMistyped(typeid(R), reader.Mistyped());
    return ok;
}

// Reads the JSON array `text` as the list `member` of `record` (a one-field wrapper record).
template <Reflectable R>
bool FromJsonArrayText(std::string_view text, std::string_view member, R& record, std::string& error) {
    JsonRecordReader reader(text, member);
    if (reader.BeginRoot()) record.Reflect(reader);
    const bool ok = reader.EndRoot();
    error = reader.Error();
    if (!reader.Mistyped().empty()) WarnMistyped(typeid(R), reader.Mistyped());
    return ok;
}

}  // namespace blush
