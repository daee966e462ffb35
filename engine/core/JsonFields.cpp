#include "engine/core/JsonFields.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Printable.h"

namespace blush {

namespace {

// Also accepts the three texts that WriteShortest produces for non-finite values. It sets `out`
// only on success, so a caller can pass the field itself and keep its old value on failure.
bool ReadNumber(const rapidjson::Value& value, double& out) {
    if (value.IsNumber()) {
        out = value.GetDouble();
        return true;
    }
    if (value.IsString()) {
        const std::string_view text(value.GetString(), value.GetStringLength());
        if (text == "NaN") out = std::numeric_limits<double>::quiet_NaN();
        else if (text == "Infinity") out = std::numeric_limits<double>::infinity();
        else if (text == "-Infinity") out = -std::numeric_limits<double>::infinity();
        else return false;
        return true;
    }
    return false;
}

// The text of a number for error lines, in its shortest form.
std::string NumberText(double number) {
    if (std::isnan(number)) return "NaN";
    if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, result.ptr);
}

std::string ValueText(const rapidjson::Value& value) {
    if (value.IsInt64()) return std::to_string(value.GetInt64());
    if (value.IsUint64()) return std::to_string(value.GetUint64());
    return NumberText(value.GetDouble());
}

enum class NumberRead { Taken, NotANumber, NotFinite };

// One number of a float field. Unless `anyFloat`, NaN, the infinities and numbers beyond a
// float's range (which would become infinite) are refused; `infinite` lets the infinities
// through (not NaN).
NumberRead ReadFloat(const rapidjson::Value& value, bool anyFloat, bool infinite, float& out, double& number) {
    if (!ReadNumber(value, number)) return NumberRead::NotANumber;
    if (!anyFloat) {
        const bool fits = std::fabs(number) <= std::numeric_limits<float>::max();
        if (std::isnan(number) || (!fits && !(infinite && std::isinf(number)))) return NumberRead::NotFinite;
    }
    out = static_cast<float>(number);
    return NumberRead::Taken;
}

// The type of T decides the digits: the float 0.1f is written as 0.1, but widened to double first
// it would become 0.10000000149011612.
template <class T>
void WriteShortest(JsonWriter& writer, T value) {
    // JSON has no number for NaN or the infinities, so they go out as quoted texts that ReadNumber
    // turns back.
    if (std::isnan(value)) {
        writer.String("NaN");
    } else if (std::isinf(value)) {
        writer.String(value > 0 ? "Infinity" : "-Infinity");
    } else {
        // Room to spare: the longest shortest form of a double, such as -2.2250738585072014e-308,
        // has 24 characters. No terminating zero is added, so the length comes from result.ptr.
        char buffer[40];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        writer.RawValue(buffer, static_cast<std::size_t>(result.ptr - buffer), rapidjson::kNumberType);
    }
}

}  // namespace

// ---- Reading ------------------------------------------------------------------------------

JsonReadFields::JsonReadFields(const rapidjson::Value& object, JsonReadContext context)
    : Fields(Mode::Read), _context(std::move(context)) {
    // The bottom level is the caller's object, held by pointer, so it must outlive this reader.
    // Its name stays empty because FieldPath begins with the owner instead.
    _levels.push_back({&object, 0, {}});
}

// Finds the value for the next field, or nullptr when there is none, which callers treat as "keep
// the current value". In an object it looks up the name; in a list it ignores the name and moves
// on one element, so a second call for the same element would skip one.
const rapidjson::Value* JsonReadFields::Take(std::string_view name) {
    Level& level = _levels.back();
    // BeginList pushes a null value for a missing or mistyped list; reads inside it then find
    // nothing.
    if (!level.value) return nullptr;
    if (level.value->IsArray()) {
        if (level.next >= level.value->Size()) return nullptr;
        return &(*level.value)[level.next++];
    }
    if (!level.value->IsObject()) return nullptr;
    // The key refers to the characters of `name` without copying them. The explicit length is
    // needed because a string_view need not end in a zero.
    const auto member = level.value->FindMember(
        rapidjson::Value(rapidjson::StringRef(name.data(), static_cast<rapidjson::SizeType>(name.size()))));
    return member == level.value->MemberEnd() ? nullptr : &member->value;
}

std::string JsonReadFields::FieldPath(std::string_view name) const {
    std::string path = _context.owner;
    for (std::size_t i = 1; i < _levels.size(); ++i) {
        // A record inside a list goes by its place in the list.
        const Level& outer = _levels[i - 1];
        if (outer.value && outer.value->IsArray()) {
            path += '[' + std::to_string(outer.next - 1) + ']';
            continue;
        }
        if (!path.empty()) path += '.';
        path += _levels[i].name;
    }
    if (_levels.back().value && _levels.back().value->IsArray()) {
        path += '[';
        path += std::to_string(_levels.back().next - 1);
        path += ']';
    } else if (!name.empty()) {
        if (!path.empty()) path += '.';
        path += name;
    }
    return path;
}

void JsonReadFields::Mistyped(std::string_view name, const char* expected, const rapidjson::Value& got) {
    ++_errors;
    if (!_context.log) return;
    _context.log->Error(PrintableText(_context.file + ": " + _context.path + ": " + FieldPath(name)) + ": expected " +
                        expected + ", got " + JsonKind(got));
}

void JsonReadFields::Refused(std::string_view name, const std::string& why) {
    ++_errors;
    if (!_context.log) return;
    _context.log->Error(_context.file + ": " + _context.path + ": " + FieldPath(name) + ": " + why);
}

bool JsonReadFields::FloatNumber(std::string_view name, const rapidjson::Value& value, const rapidjson::Value& whole,
                                 float& out, const char* expected, bool infinite) {
    double number = 0.0;
    switch (ReadFloat(value, !_context.finiteOnly, infinite, out, number)) {
        case NumberRead::Taken: return true;
        case NumberRead::NotANumber: Mistyped(name, expected, whole); return false;
        case NumberRead::NotFinite:
            Refused(name, "expected a finite number of at most 3.4e38 in size, got " + NumberText(number));
            return false;
    }
    return false;
}

void JsonReadFields::Field(std::string_view name, bool& value) {
    const rapidjson::Value* v = Take(name);
    if (!v) return;
    if (v->IsBool()) value = v->GetBool();
    else Mistyped(name, "true or false", *v);
}

void JsonReadFields::Field(std::string_view name, std::int32_t& value) {
    const rapidjson::Value* v = Take(name);
    if (!v) return;
    if (v->IsInt()) {
        // Whole numbers written with a fraction or exponent count too: 3.0 and 1e3 are read as 3
        // and 1000, while 2.5 and 3e9 are refused. The range check must come before the cast,
        // which is undefined for values that do not fit.
        value = v->GetInt();
    } else if (v->IsDouble() && std::floor(v->GetDouble()) == v->GetDouble() &&
               std::fabs(v->GetDouble()) <= std::numeric_limits<std::int32_t>::max()) {
        value = static_cast<std::int32_t>(v->GetDouble());
    } else {
        Mistyped(name, "a whole number", *v);
    }
}

// Stricter than the 32-bit read: a number written as 3.0 is a double to RapidJSON and is refused
// here.
void JsonReadFields::Field(std::string_view name, std::int64_t& value) {
    const rapidjson::Value* v = Take(name);
    if (!v) return;
    if (v->IsInt64()) value = v->GetInt64();
    else Mistyped(name, "a whole number", *v);
}

void JsonReadFields::Field(std::string_view name, float& value) {
    const rapidjson::Value* v = Take(name);
    if (!v) return;
    float number = 0.0f;
    if (FloatNumber(name, *v, *v, number, "a number")) value = number;
}

void JsonReadFields::FieldAllowingInfinity(std::string_view name, float& value) {
    const rapidjson::Value* v = Take(name);
    if (!v) return;
    float number = 0.0f;
    if (FloatNumber(name, *v, *v, number, "a number", true)) value = number;
}

void JsonReadFields::Field(std::string_view name, double& value) {
    const rapidjson::Value* v = Take(name);
    if (!v) return;
    double number = 0.0;
    if (!ReadNumber(*v, number)) {
        Mistyped(name, "a number", *v);
    } else if (_context.finiteOnly && !std::isfinite(number)) {
        Refused(name, "expected a finite number, got " + NumberText(number));
    } else {
        value = number;
    }
}

void JsonReadFields::Count(std::string_view name, std::int32_t& value, const CountLimits& limits) {
    const rapidjson::Value* v = Take(name);
    if (!v) return;
    // Whole numbers of any size (an overflowing one is infinite) are measured against the limits.
    if (!v->IsNumber() || std::floor(v->GetDouble()) != v->GetDouble()) {
        Mistyped(name, "a whole number", *v);
        return;
    }
    const double number = v->IsInt64() ? static_cast<double>(v->GetInt64()) : v->GetDouble();
    if (number > limits.most) {
        Refused(name, ValueText(*v) + " is past the limit of " + std::to_string(limits.most) + "; using " +
                          std::to_string(limits.most));
        value = limits.most;
    } else if (number < limits.least) {
        Refused(name, ValueText(*v) + " is below the least of " + std::to_string(limits.least) + "; keeping " +
                          std::to_string(value));
    } else {
        value = static_cast<std::int32_t>(number);
    }
}

void JsonReadFields::Field(std::string_view name, std::string& value) {
    const rapidjson::Value* v = Take(name);
    if (!v) return;
    // Assigning with the length keeps zero characters inside the text. A JSON null empties the
    // field, unlike a missing member, which leaves it alone.
    if (v->IsString()) value.assign(v->GetString(), v->GetStringLength());
    else if (v->IsNull()) value.clear();
    else Mistyped(name, "a text", *v);
}

bool JsonReadFields::Numbers(std::string_view name, float* out, int count, const char* expected) {
    const rapidjson::Value* v = Take(name);
    if (!v) return false;
    if (!v->IsArray() || static_cast<int>(v->Size()) != count) {
        Mistyped(name, expected, *v);
        return false;
    }
    float values[4] = {};
    for (int i = 0; i < count; ++i) {
        if (!FloatNumber(name, (*v)[static_cast<rapidjson::SizeType>(i)], *v, values[i], expected)) return false;
    }
    std::copy(values, values + count, out);
    return true;
}

void JsonReadFields::Field(std::string_view name, Vector2& value) {
    // Passing the address of x relies on the components lying next to each other in memory as
    // floats, in x, y order; the larger vectors below rely on the same.
    Numbers(name, &value.x, 2, "a list of 2 numbers");
}

void JsonReadFields::Field(std::string_view name, Vector3& value) {
    Numbers(name, &value.x, 3, "a list of 3 numbers");
}

void JsonReadFields::Field(std::string_view name, Vector4& value) {
    Numbers(name, &value.x, 4, "a list of 4 numbers");
}

void JsonReadFields::Field(std::string_view name, Quaternion& value) {
    const rapidjson::Value* v = Take(name);
    if (!v) return;
    if (!v->IsArray() || (v->Size() != 3 && v->Size() != 4)) {
        Mistyped(name, "3 Euler angles or 4 quaternion numbers", *v);
        return;
    }
    float numbers[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (rapidjson::SizeType i = 0; i < v->Size(); ++i) {
        if (!FloatNumber(name, (*v)[i], *v, numbers[i], "3 Euler angles or 4 quaternion numbers")) return;
    }
    value = v->Size() == 3 ? Quaternion::Euler(numbers[0], numbers[1], numbers[2])
                           : Quaternion{numbers[0], numbers[1], numbers[2], numbers[3]}.Normalized();
}

void JsonReadFields::Field(std::string_view name, Color& value) {
    const rapidjson::Value* v = Take(name);
    if (!v) return;
    if (v->IsString()) {
        Color parsed;
        if (TryParseHtmlString(std::string_view(v->GetString(), v->GetStringLength()), parsed)) value = parsed;
        else Mistyped(name, "a colour (\"#RRGGBB\" or [r, g, b, a])", *v);
        return;
    }
    if (!v->IsArray() || (v->Size() != 3 && v->Size() != 4)) {
        Mistyped(name, "a colour (\"#RRGGBB\" or [r, g, b, a])", *v);
        return;
    }
    float numbers[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (rapidjson::SizeType i = 0; i < v->Size(); ++i) {
        if (!FloatNumber(name, (*v)[i], *v, numbers[i], "a colour (\"#RRGGBB\" or [r, g, b, a])")) return;
    }
    value = Color{numbers[0], numbers[1], numbers[2], numbers[3]};
}

void JsonReadFields::Field(std::string_view name, Color32& value) {
    const rapidjson::Value* v = Take(name);
    if (!v) return;
    if (v->IsString()) {
        Color parsed;
        if (TryParseHtmlString(std::string_view(v->GetString(), v->GetStringLength()), parsed)) {
            // The text goes through the float Color and is then converted to bytes, so both colour
            // types accept the same texts.
            value = parsed.ToColor32();
        } else {
            Mistyped(name, "a colour (\"#RRGGBB\" or [r, g, b, a] from 0 to 255)", *v);
        }
        return;
    }
    if (!v->IsArray() || (v->Size() != 3 && v->Size() != 4)) {
        Mistyped(name, "a colour (\"#RRGGBB\" or [r, g, b, a] from 0 to 255)", *v);
        return;
    }
    // Alpha starts at 255, so [255, 128, 0] is opaque.
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    for (rapidjson::SizeType i = 0; i < v->Size(); ++i) {
        const rapidjson::Value& item = (*v)[i];
        // Channels must be integers: 1.0 is refused here, although the float Color accepts it.
        // Checking the range before the cast keeps 256 from wrapping to 0.
        if (!item.IsInt() || item.GetInt() < 0 || item.GetInt() > 255) {
            Mistyped(name, "a colour (\"#RRGGBB\" or [r, g, b, a] from 0 to 255)", *v);
            return;
        }
        bytes[i] = static_cast<std::uint8_t>(item.GetInt());
    }
    value = Color32{bytes[0], bytes[1], bytes[2], bytes[3]};
}

void JsonReadFields::Field(std::string_view name, Rect& value) {
    // Numbers fills this array only on success, and the result is tested so that the rectangle is
    // assigned as a whole.
    float numbers[4] = {value.x, value.y, value.width, value.height};
    if (Numbers(name, numbers, 4, "a list of 4 numbers (x, y, width, height)")) {
        value = Rect{numbers[0], numbers[1], numbers[2], numbers[3]};
    }
}

void JsonReadFields::EnumField(std::string_view name, int& value, std::span<const EnumName> names) {
    const rapidjson::Value* v = Take(name);
    if (!v) return;
    // A number is taken when it names a value (or when the type lists no names).
    const bool defined = v->IsInt() && (names.empty() || std::any_of(names.begin(), names.end(), [&](const EnumName& entry) {
                                            return entry.value == v->GetInt();
                                        }));
    if (defined) {
        value = v->GetInt();
        return;
    }
    if (v->IsString() && !names.empty()) {
        const std::string_view text(v->GetString(), v->GetStringLength());
        for (const EnumName& entry : names) {
            if (entry.name == text) {
                value = entry.value;
                return;
            }
        }
    }
    std::string expected = names.empty() ? "a whole number" : "one of";
    for (std::size_t i = 0; i < names.size(); ++i) {
        expected += (i == 0 ? " " : ", ");
        expected += names[i].name;
    }
    Mistyped(name, expected.c_str(), *v);
}

void JsonReadFields::ReferenceField(std::string_view name, Ref<Object>& value, const ReferenceTarget& target) {
    const rapidjson::Value* v = Take(name);
    if (!v) return;
    if (v->IsNull()) {
        value.Reset();
        return;
    }
    if (!_context.resolve) return;
    std::string error;
    Object* found = _context.resolve(*v, target, error);
    if (found) {
        value = Ref<Object>(found);
        return;
    }
    ++_errors;
    if (_context.log)
        _context.log->Error(PrintableText(_context.file + ": " + _context.path + ": " + FieldPath(name) + ": " + error));
}

// Opens a level only when it returns true. After false, EndRecord must not be called, or it would
// close the enclosing level.
bool JsonReadFields::BeginRecord(std::string_view name) {
    const rapidjson::Value* v = Take(name);
    if (!v) return false;
    if (!v->IsObject()) {
        Mistyped(name, "an object", *v);
        return false;
    }
    _levels.push_back({v, 0, std::string(name)});
    return true;
}

void JsonReadFields::EndRecord() {
    // The bottom level stays, since Take and FieldPath use the top of the stack without checking
    // for an empty one.
    if (_levels.size() > 1) _levels.pop_back();
}

// Opens a level in every case, even for a missing or mistyped list, so EndList has to follow
// whatever this returns.
std::size_t JsonReadFields::BeginList(std::string_view name, std::size_t /*currentSize*/) {
    const rapidjson::Value* v = Take(name);
    if (v && !v->IsArray()) {
        Mistyped(name, "a list", *v);
        v = nullptr;
    }
    _levels.push_back({v, 0, std::string(name)});
    // A missing or mistyped list gives kMissingList, which sets it apart from an empty list, whose
    // size is 0.
    return v ? v->Size() : kMissingList;
}

void JsonReadFields::EndList() {
    if (_levels.size() > 1) _levels.pop_back();
}

// ---- Writing ------------------------------------------------------------------------------

JsonWriteFields::JsonWriteFields(JsonWriter& writer, ReferenceWriter references)
    : Fields(Mode::Write), _writer(writer), _references(std::move(references)) {}

void JsonWriteFields::WriteFloat(JsonWriter& writer, float value) { WriteShortest(writer, value); }

void JsonWriteFields::WriteDouble(JsonWriter& writer, double value) { WriteShortest(writer, value); }

// Writes the key unless the innermost container is a list. An empty stack means the outermost
// object, which the caller must open and close, as this class does not.
void JsonWriteFields::Key(std::string_view name) {
    if (_inList.empty() || !_inList.back()) {
        _writer.Key(name.data(), static_cast<rapidjson::SizeType>(name.size()));
    }
}

void JsonWriteFields::Floats(std::string_view name, const float* values, int count) {
    Key(name);
    _writer.StartArray();
    for (int i = 0; i < count; ++i) WriteFloat(_writer, values[i]);
    _writer.EndArray();
}

void JsonWriteFields::Field(std::string_view name, bool& value) {
    Key(name);
    _writer.Bool(value);
}

void JsonWriteFields::Field(std::string_view name, std::int32_t& value) {
    Key(name);
    _writer.Int(value);
}

void JsonWriteFields::Field(std::string_view name, std::int64_t& value) {
    Key(name);
    _writer.Int64(value);
}

void JsonWriteFields::Field(std::string_view name, float& value) {
    Key(name);
    WriteFloat(_writer, value);
}

void JsonWriteFields::Field(std::string_view name, double& value) {
    Key(name);
    WriteDouble(_writer, value);
}

void JsonWriteFields::Field(std::string_view name, std::string& value) {
    Key(name);
    _writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
}

void JsonWriteFields::Field(std::string_view name, Vector2& value) { Floats(name, &value.x, 2); }
void JsonWriteFields::Field(std::string_view name, Vector3& value) { Floats(name, &value.x, 3); }
void JsonWriteFields::Field(std::string_view name, Vector4& value) { Floats(name, &value.x, 4); }

// Copied out by name, so the order in the file does not depend on the memory layout of the type.
void JsonWriteFields::Field(std::string_view name, Quaternion& value) {
    const float numbers[4] = {value.x, value.y, value.z, value.w};
    Floats(name, numbers, 4);
}

void JsonWriteFields::Field(std::string_view name, Color& value) {
    const float numbers[4] = {value.r, value.g, value.b, value.a};
    Floats(name, numbers, 4);
}

void JsonWriteFields::Field(std::string_view name, Color32& value) {
    Key(name);
    _writer.StartArray();
    for (const std::uint8_t channel : {value.r, value.g, value.b, value.a}) _writer.Uint(channel);
    _writer.EndArray();
}

void JsonWriteFields::Field(std::string_view name, Rect& value) {
    const float numbers[4] = {value.x, value.y, value.width, value.height};
    Floats(name, numbers, 4);
}

// Writes the first name that matches the value, or the bare number when none does, so no value is
// lost.
void JsonWriteFields::EnumField(std::string_view name, int& value, std::span<const EnumName> names) {
    Key(name);
    for (const EnumName& entry : names) {
        if (entry.value == value) {
            _writer.String(entry.name.data(), static_cast<rapidjson::SizeType>(entry.name.size()));
            return;
        }
    }
    _writer.Int(value);
}

void JsonWriteFields::ReferenceField(std::string_view name, Ref<Object>& value, const ReferenceTarget& target) {
    Key(name);
    Object* object = value.Get();
    if (!object) {
        _writer.Null();
        return;
    }
    // The custom writer goes first and returns true once it has written the value. The key is
    // already out, so it must write exactly one value, or nothing and return false to get the
    // defaults below.
    if (_references && _references(_writer, object, target)) return;
    if (auto* asset = dynamic_cast<Asset*>(object)) {
        _writer.String(asset->Name().c_str());
    } else if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        _writer.String(gameObject->Path().c_str());
    } else if (auto* component = dynamic_cast<Component*>(object); component && component->GetGameObject()) {
        // A component is saved as the path of its object; which component it was is not recorded
        // in the text.
        _writer.String(component->GetGameObject()->Path().c_str());
    } else {
        _writer.Null();
    }
}

bool JsonWriteFields::BeginRecord(std::string_view name) {
    // The key depends on the enclosing container, so it is written before this record's own entry
    // is pushed. In a list the record becomes an element without a key.
    Key(name);
    _writer.StartObject();
    _inList.push_back(false);
    return true;
}

void JsonWriteFields::EndRecord() {
    _writer.EndObject();
    _inList.pop_back();
}

// Returns the size unchanged, as the current list is what gets written. Until EndList, values go
// out without keys.
std::size_t JsonWriteFields::BeginList(std::string_view name, std::size_t currentSize) {
    Key(name);
    _writer.StartArray();
    _inList.push_back(true);
    return currentSize;
}

void JsonWriteFields::EndList() {
    _writer.EndArray();
    _inList.pop_back();
}

// ---- Methods ------------------------------------------------------------------------------

namespace {

// Visits only the methods, looking for one name.
class MethodFinder final : public Fields {
public:
    explicit MethodFinder(std::string_view name) : Fields(Mode::Methods), _name(name) {}

    void Field(std::string_view, bool&) override {}
    void Field(std::string_view, std::int32_t&) override {}
    void Field(std::string_view, std::int64_t&) override {}
    void Field(std::string_view, float&) override {}
    void Field(std::string_view, double&) override {}
    void Field(std::string_view, std::string&) override {}
    void Field(std::string_view, Vector2&) override {}
    void Field(std::string_view, Vector3&) override {}
    void Field(std::string_view, Vector4&) override {}
    void Field(std::string_view, Quaternion&) override {}
    void Field(std::string_view, Color&) override {}
    void Field(std::string_view, Color32&) override {}
    void Field(std::string_view, Rect&) override {}
    void EnumField(std::string_view, int&, std::span<const EnumName>) override {}
    void ReferenceField(std::string_view, Ref<Object>&, const ReferenceTarget&) override {}
    void Method(std::string_view name, const std::function<void(const MessageArg&)>& call) override {
        // The first method with the name wins. The callable is copied because `call` is only a
        // reference passed in for this visit.
        if (!found && name == _name) found = call;
    }
    // Declining records and reporting lists as empty keeps the search to the methods of the
    // component itself.
    bool BeginRecord(std::string_view) override { return false; }
    void EndRecord() override {}
    std::size_t BeginList(std::string_view, std::size_t) override { return 0; }
    void EndList() override {}
    using Fields::Field;

    std::function<void(const MessageArg&)> found;

private:
    // Only a view: the text searched for must outlive the finder.
    std::string_view _name;
};

}  // namespace

// Runs the component's own Reflect with a visitor that ignores the fields, so no separate table of
// methods is needed. The result is an empty function when nothing matches, so test it before
// calling.
std::function<void(const MessageArg&)> FindMethod(Component& component, std::string_view name) {
    MethodFinder finder(name);
    component.Reflect(finder);
    // A member of a local is not moved automatically on return; without std::move the function
    // would be copied.
    return std::move(finder.found);
}

}  // namespace blush
