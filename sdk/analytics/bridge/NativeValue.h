#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace blush {

class NativeObject;

// One value crossing the native bridge: null, a text, a 32-bit integer, a 64-bit long or a
// reference to a native object. A text argument may be null, as a native string may.
class NativeValue {
public:
    enum class Kind { Null, Text, Int, Long, Object };

    NativeValue() = default;
    NativeValue(std::string text) : _value(std::move(text)) {}
    NativeValue(std::string_view text) : _value(std::string(text)) {}
    NativeValue(const char* text) : _value(std::string(text)) {}
    NativeValue(std::int32_t value) : _value(value) {}
    NativeValue(std::int64_t value) : _value(value) {}
    NativeValue(std::shared_ptr<NativeObject> object);

    Kind GetKind() const { return static_cast<Kind>(_value.index()); }
    bool IsNull() const { return GetKind() == Kind::Null; }

    // The value as its kind; each throws NativeBridgeError naming `what` when it is another
    // kind. Text() reads null as the empty text; Object() reads null as nullptr.
    std::string Text(std::string_view what) const;
    std::int32_t Int(std::string_view what) const;
    std::int64_t Long(std::string_view what) const;
    std::shared_ptr<NativeObject> Object(std::string_view what) const;

    // The value as a trace or log shows it: texts unquoted, numbers in decimal, "null",
    // objects as "<ClassName>".
    std::string Describe() const;

    // "null", "text", "int", "long", "object".
    static std::string_view KindName(Kind kind);

private:
    std::variant<std::monostate, std::string, std::int32_t, std::int64_t,
                 std::shared_ptr<NativeObject>>
        _value;
};

using NativeArgs = std::vector<NativeValue>;

// Checks that a call got exactly the kinds it takes (a null fits a text or object parameter);
// throws NativeBridgeError naming the call and the kinds it got otherwise.
void ExpectArguments(std::string_view call, const NativeArgs& args,
                     const std::vector<NativeValue::Kind>& kinds);

}  // namespace blush
