#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflection.h"

namespace blush {

// Writes a record's reflected fields as compact JSON text straight into a string: fields in
// declared order, no spaces or line breaks, texts as JSON strings (standard escaping; malformed
// UTF-8 becomes U+FFFD), integers and enums as plain integers, floats and doubles in the shortest
// form that reads back as the same value, always with a '.' whatever the locale (non-finite
// values as the texts "NaN", "Infinity", "-Infinity"). References are not part of records and are
// written as null.
class JsonRecordWriter final : public Fields {
public:
    // Appends to `out`; what it already holds is kept.
    explicit JsonRecordWriter(std::string& out);

    // The root object's braces; the record's Reflect runs between them.
    void BeginRoot();
    void EndRoot();

    void Field(std::string_view name, bool& value) override;
    void Field(std::string_view name, std::int32_t& value) override;
    void Field(std::string_view name, std::int64_t& value) override;
    void Field(std::string_view name, float& value) override;
    void Field(std::string_view name, double& value) override;
    void Field(std::string_view name, std::string& value) override;
    void Field(std::string_view name, Vector2& value) override;
    void Field(std::string_view name, Vector3& value) override;
    void Field(std::string_view name, Vector4& value) override;
    void Field(std::string_view name, Quaternion& value) override;
    void Field(std::string_view name, Color& value) override;
    void Field(std::string_view name, Color32& value) override;
    void Field(std::string_view name, Rect& value) override;
    void EnumField(std::string_view name, int& value, std::span<const EnumName> names) override;
    void ReferenceField(std::string_view name, Ref<Object>& value, const ReferenceTarget& target) override;
    bool BeginRecord(std::string_view name) override;
    void EndRecord() override;
    std::size_t BeginList(std::string_view name, std::size_t currentSize) override;
    void EndList() override;
    using Fields::Field;

    // `text` as a quoted JSON string.
    static void AppendString(std::string& out, std::string_view text);
    // `text` escaped by JSON's rules, without the quotes.
    static void AppendEscaped(std::string& out, std::string_view text);
    static void AppendInt(std::string& out, std::int64_t value);
    // Shortest round-trip decimal forms; non-finite values as NaN, Infinity, -Infinity (bare).
    static void AppendFloat(std::string& out, float value);
    static void AppendDouble(std::string& out, double value);

private:
    struct Level {
        bool inList;
        bool empty;
    };

    // The separator and, outside lists, the key of the next value.
    void Key(std::string_view name);
    void Floats(std::string_view name, const float* values, int count);
    void Number(float value);
    void Number(double value);

    std::string& _out;
    std::vector<Level> _levels;
};

}  // namespace blush
