#pragma once

// Loading and saving reflected fields as JSON. Include only from .cpp files.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/core/Reflection.h"

namespace blush {

class Logger;

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// Where the fields being read come from, for error lines: "<file>: <path>: <owner>.<field>: ...".
struct JsonReadContext {
    Logger* log = nullptr;
    std::string file;
    std::string path;
    std::string owner;
    // Finds the target of a reference field from its JSON value; nullptr with `error` set when
    // it cannot. Without a resolver, references are left as they are.
    std::function<Object*(const rapidjson::Value&, const ReferenceTarget&, std::string& error)> resolve;
    // Whether number fields take only finite values (files); a clone of a live object copies
    // whatever its original holds.
    bool finiteOnly = true;
};

// Reads fields from a JSON object. Missing fields keep their values; a field of the wrong type
// gets one error line and keeps its value; unknown fields are ignored.
class JsonReadFields final : public Fields {
public:
    JsonReadFields(const rapidjson::Value& object, JsonReadContext context);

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
    void Count(std::string_view name, std::int32_t& value, const CountLimits& limits) override;
    void FieldAllowingInfinity(std::string_view name, float& value) override;
    bool BeginRecord(std::string_view name) override;
    void EndRecord() override;
    std::size_t BeginList(std::string_view name, std::size_t currentSize) override;
    void EndList() override;
    using Fields::Field;

    // Whether any field was mistyped.
    bool HadErrors() const { return _errors > 0; }

private:
    struct Level {
        const rapidjson::Value* value;
        rapidjson::SizeType next;
        std::string name;
    };
    const rapidjson::Value* Take(std::string_view name);
    bool Numbers(std::string_view name, float* out, int count, const char* expected);
    // Reads one number of a float field (`value`, inside the field's `whole` value) into `out`:
    // false, after an error line, when it is not a number or (unless `infinite`) not a finite
    // float.
    bool FloatNumber(std::string_view name, const rapidjson::Value& value, const rapidjson::Value& whole, float& out,
                     const char* expected, bool infinite = false);
    void Mistyped(std::string_view name, const char* expected, const rapidjson::Value& got);
    void Refused(std::string_view name, const std::string& why);
    std::string FieldPath(std::string_view name) const;

    JsonReadContext _context;
    std::vector<Level> _levels;
    int _errors = 0;
};

// Writes fields as one JSON object, compactly, in declared order. Floats are written in the
// shortest text that reads back as the same float.
class JsonWriteFields final : public Fields {
public:
    // Writes a reference: the default writes the path of objects and the name of assets, or
    // null. Returns false when it wrote nothing (the writer then writes null).
    using ReferenceWriter = std::function<bool(JsonWriter&, Object*, const ReferenceTarget&)>;

    explicit JsonWriteFields(JsonWriter& writer, ReferenceWriter references = {});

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

    // Writes a float in its shortest form (non-finite values as the texts "NaN", "Infinity").
    static void WriteFloat(JsonWriter& writer, float value);
    static void WriteDouble(JsonWriter& writer, double value);

private:
    void Key(std::string_view name);
    void Floats(std::string_view name, const float* values, int count);

    JsonWriter& _writer;
    ReferenceWriter _references;
    std::vector<bool> _inList;
};

// Finds a reflected method of a component by name; empty when it has none.
std::function<void(const MessageArg&)> FindMethod(Component& component, std::string_view name);

}  // namespace blush
