/*
 * Appends a record's reflected fields to one string as compact JSON. A field first passes through
 * Key, which writes the comma and, inside an object, the quoted name; the value's text follows
 * directly. The _levels stack has one entry per open bracket, telling Key whether names are needed
 * and whether a comma is due. BeginRoot must come before the first field, since Key reads the top
 * of that stack, and each Begin call needs its End call in nested order.
 */
#include "sdk/analytics/util/JsonRecordWriter.h"

#include <array>
#include <charconv>
#include <cmath>

namespace blush {

namespace {

// What a byte needs inside a JSON string: 0 nothing, 1 an escape, 2 a UTF-8 check.
constexpr std::array<std::uint8_t, 256> kByteClass = [] {
    // Zero filling leaves the remaining ASCII bytes, 0x7F included, in class 0, so they are copied
    // as they are.
    std::array<std::uint8_t, 256> table{};
    for (int c = 0; c < 0x20; ++c) table[static_cast<std::size_t>(c)] = 1;
    table['"'] = 1;
    table['\\'] = 1;
    for (int c = 0x80; c < 0x100; ++c) table[static_cast<std::size_t>(c)] = 2;
    return table;
}();

constexpr char kHex[] = "0123456789abcdef";

// The length of the well-formed UTF-8 sequence at `p` (2 to 4), or 0 when it is malformed
// (overlong forms, surrogates and values above U+10FFFF included).
std::size_t Utf8Length(const unsigned char* p, const unsigned char* end) {
    const unsigned char lead = p[0];
    const std::size_t left = static_cast<std::size_t>(end - p);
    // The bounds test comes first, so a sequence cut off by the end of the text counts as
    // malformed and nothing past `end` is read.
    auto continuation = [&](std::size_t i) { return i < left && (p[i] & 0xC0) == 0x80; };
    // Leads 0xC0 and 0xC1 could only start overlong forms; they fall through to the final 0, as do
    // stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) return continuation(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (!continuation(1) || !continuation(2)) return 0;
        // E0 9F BF would be U+07FF, which fits in two bytes.
        if (lead == 0xE0 && p[1] < 0xA0) return 0;
        // ED A0 80 would be U+D800, the first surrogate.
        if (lead == 0xED && p[1] >= 0xA0) return 0;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (!continuation(1) || !continuation(2) || !continuation(3)) return 0;
        // F0 8F BF BF would be U+FFFF, which fits in three bytes.
        if (lead == 0xF0 && p[1] < 0x90) return 0;
        // F4 90 80 80 would be U+110000, one past the last code point.
        if (lead == 0xF4 && p[1] >= 0x90) return 0;
        return 4;
    }
    return 0;
}

// Stays a template so that a float is converted as a float: 0.1f gives 0.1, while widened to
// double it would give 0.10000000149011612. The non-finite words come out bare; Number adds the
// quotes.
template <class T>
void AppendShortest(std::string& out, T value) {
    if (std::isnan(value)) {
        out += "NaN";
    } else if (std::isinf(value)) {
        out += value > 0 ? "Infinity" : "-Infinity";
    } else {
        // The longest shortest-form double, such as -2.2250738585072014e-308, takes 24 characters,
        // so the conversion cannot run out of room.
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        out.append(buffer, result.ptr);
    }
}

}  // namespace

JsonRecordWriter::JsonRecordWriter(std::string& out) : Fields(Mode::Write), _out(out) { _levels.reserve(8); }

// The root has no name and no enclosing level, so it bypasses Key.
void JsonRecordWriter::BeginRoot() {
    _out += '{';
    _levels.push_back({false, true});
}

void JsonRecordWriter::EndRoot() {
    _out += '}';
    _levels.pop_back();
}

// Copies runs of plain bytes in one append and stops only at bytes that need work. The result is
// valid UTF-8 even when `text` is not.
void JsonRecordWriter::AppendEscaped(std::string& out, std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const auto* run = p;
        while (p < end && kByteClass[*p] == 0) ++p;
        out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run));
        if (p == end) break;
        const unsigned char c = *p;
        if (kByteClass[c] == 2) {
            const std::size_t length = Utf8Length(p, end);
            if (length == 0) {
                // U+FFFD in UTF-8, one per bad byte. Stepping a single byte keeps what follows: E2
                // 82 41 gives two replacements, then A.
                out += "\xEF\xBF\xBD";
                ++p;
            } else {
                out.append(reinterpret_cast<const char*>(p), length);
                p += length;
            }
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: {
                const char escape[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
                out.append(escape, sizeof escape);
            }
        }
        ++p;
    }
}

void JsonRecordWriter::AppendString(std::string& out, std::string_view text) {
    out += '"';
    AppendEscaped(out, text);
    out += '"';
}

void JsonRecordWriter::AppendInt(std::string& out, std::int64_t value) {
    // The longest value, -9223372036854775808, has 20 characters.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void JsonRecordWriter::AppendFloat(std::string& out, float value) { AppendShortest(out, value); }

void JsonRecordWriter::AppendDouble(std::string& out, double value) { AppendShortest(out, value); }

// Must run before the value is written and before a new level is pushed, because it works on the
// enclosing level. Writing the comma ahead of every member but the first leaves none trailing. In
// a list `name` is ignored.
void JsonRecordWriter::Key(std::string_view name) {
    Level& level = _levels.back();
    if (!level.empty) _out += ',';
    level.empty = false;
    if (!level.inList) {
        AppendString(_out, name);
        _out += ':';
    }
}

// JSON has no literal for NaN or infinities, so they go out as strings, which JsonRecordReader
// takes back as floating values.
void JsonRecordWriter::Number(float value) {
    if (std::isfinite(value)) {
        AppendShortest(_out, value);
    } else {
        _out += '"';
        AppendShortest(_out, value);
        _out += '"';
    }
}

void JsonRecordWriter::Number(double value) {
    if (std::isfinite(value)) {
        AppendShortest(_out, value);
    } else {
        _out += '"';
        AppendShortest(_out, value);
        _out += '"';
    }
}

// Key runs once for the whole array; the elements place their own commas and need no level. A
// count of 0 gives [].
void JsonRecordWriter::Floats(std::string_view name, const float* values, int count) {
    Key(name);
    _out += '[';
    for (int i = 0; i < count; ++i) {
        if (i > 0) _out += ',';
        Number(values[i]);
    }
    _out += ']';
}

void JsonRecordWriter::Field(std::string_view name, bool& value) {
    Key(name);
    _out += value ? "true" : "false";
}

void JsonRecordWriter::Field(std::string_view name, std::int32_t& value) {
    Key(name);
    AppendInt(_out, value);
}

void JsonRecordWriter::Field(std::string_view name, std::int64_t& value) {
    Key(name);
    AppendInt(_out, value);
}

void JsonRecordWriter::Field(std::string_view name, float& value) {
    Key(name);
    Number(value);
}

void JsonRecordWriter::Field(std::string_view name, double& value) {
    Key(name);
    Number(value);
}

void JsonRecordWriter::Field(std::string_view name, std::string& value) {
    Key(name);
    AppendString(_out, value);
}

void JsonRecordWriter::Field(std::string_view name, Vector2& value) { Floats(name, &value.x, 2); }

void JsonRecordWriter::Field(std::string_view name, Vector3& value) { Floats(name, &value.x, 3); }

void JsonRecordWriter::Field(std::string_view name, Vector4& value) { Floats(name, &value.x, 4); }

// The copy fixes the JSON order as x, y, z, w, independent of how the type lays out its members.
void JsonRecordWriter::Field(std::string_view name, Quaternion& value) {
    const float numbers[4] = {value.x, value.y, value.z, value.w};
    Floats(name, numbers, 4);
}

void JsonRecordWriter::Field(std::string_view name, Color& value) {
    const float numbers[4] = {value.r, value.g, value.b, value.a};
    Floats(name, numbers, 4);
}

// Channels go out as whole numbers from 0 to 255, not as fractions like those of Color.
void JsonRecordWriter::Field(std::string_view name, Color32& value) {
    Key(name);
    _out += '[';
    const std::uint8_t bytes[4] = {value.r, value.g, value.b, value.a};
    for (int i = 0; i < 4; ++i) {
        if (i > 0) _out += ',';
        AppendInt(_out, bytes[i]);
    }
    _out += ']';
}

void JsonRecordWriter::Field(std::string_view name, Rect& value) {
    const float numbers[4] = {value.x, value.y, value.width, value.height};
    Floats(name, numbers, 4);
}

// The number is stored, not the name: renaming an enumerator leaves the output unchanged,
// renumbering it does not.
void JsonRecordWriter::EnumField(std::string_view name, int& value, std::span<const EnumName> /*names*/) {
    Key(name);
    AppendInt(_out, value);
}

// The null keeps the member present, and in a list it holds the element's place.
void JsonRecordWriter::ReferenceField(std::string_view name, Ref<Object>& /*value*/, const ReferenceTarget& /*target*/) {
    Key(name);
    _out += "null";
}

// Key settles the parent's comma and name before the push makes the new object current. The result
// is always true, so EndRecord is always due.
bool JsonRecordWriter::BeginRecord(std::string_view name) {
    Key(name);
    _out += '{';
    _levels.push_back({false, true});
    return true;
}

void JsonRecordWriter::EndRecord() {
    _out += '}';
    _levels.pop_back();
}

// Returns the size unchanged, since writing never resizes the list. An empty list still gets its
// brackets, as [].
std::size_t JsonRecordWriter::BeginList(std::string_view name, std::size_t currentSize) {
    Key(name);
    _out += '[';
    _levels.push_back({true, true});
    return currentSize;
}

void JsonRecordWriter::EndList() {
    _out += ']';
    _levels.pop_back();
}

}  // namespace blush
