/*
 * Converts bridge values to C++ types and checks argument lists before a call. The kind is the
 * index of the variant's active alternative, so the order of Kind and of the variant's types must
 * stay in step. Readers accept their own kind without numeric conversion, and failures are
 * reported with the kind names that KindName supplies.
 */
#include "sdk/analytics/bridge/NativeValue.h"

#include "sdk/analytics/bridge/NativeBridgeError.h"
#include "sdk/analytics/bridge/NativeObject.h"

namespace blush {

namespace {

// Example: an int read of a long named tryCount gives "tryCount: expected int, got long".
std::string Mismatch(std::string_view what, std::string_view expected, NativeValue::Kind got) {
    return std::string(what) + ": expected " + std::string(expected) + ", got " +
           std::string(NativeValue::KindName(got));
}

// The order of the arguments matters: a null argument fits a text or object parameter, but a text
// argument does not fit a null parameter. Int and Long do not fit each other.
bool Fits(NativeValue::Kind parameter, NativeValue::Kind argument) {
    if (parameter == argument)
        return true;
    return argument == NativeValue::Kind::Null &&
           (parameter == NativeValue::Kind::Text || parameter == NativeValue::Kind::Object);
}

}  // namespace

NativeValue::NativeValue(std::shared_ptr<NativeObject> object) {
    // A null pointer leaves the value as Null, so a value built here with kind Object holds a real
    // object.
    if (object)
        _value = std::move(object);
}

std::string NativeValue::Text(std::string_view what) const {
    if (IsNull())
        return {};
    if (const auto* text = std::get_if<std::string>(&_value))
        return *text;
    throw NativeBridgeError(Mismatch(what, "text", GetKind()));
}

// Null is an error here, unlike in Text and Object, because there is no integer that stands for
// it.
std::int32_t NativeValue::Int(std::string_view what) const {
    if (const auto* value = std::get_if<std::int32_t>(&_value))
        return *value;
    throw NativeBridgeError(Mismatch(what, "int", GetKind()));
}

std::int64_t NativeValue::Long(std::string_view what) const {
    if (const auto* value = std::get_if<std::int64_t>(&_value))
        return *value;
    throw NativeBridgeError(Mismatch(what, "long", GetKind()));
}

std::shared_ptr<NativeObject> NativeValue::Object(std::string_view what) const {
    if (IsNull())
        return nullptr;
    if (const auto* object = std::get_if<std::shared_ptr<NativeObject>>(&_value))
        return *object;
    throw NativeBridgeError(Mismatch(what, "object", GetKind()));
}

std::string NativeValue::Describe() const {
    switch (GetKind()) {
    case Kind::Null:
        return "null";
    case Kind::Text:
        return std::get<std::string>(_value);
    case Kind::Int:
        return std::to_string(std::get<std::int32_t>(_value));
    case Kind::Long:
        return std::to_string(std::get<std::int64_t>(_value));
    case Kind::Object:
        // The pointer is dereferenced without a test because the constructor stores null objects
        // as Null.
        return "<" + std::get<std::shared_ptr<NativeObject>>(_value)->ClassName() + ">";
    }
    return {};
}

std::string_view NativeValue::KindName(Kind kind) {
    switch (kind) {
    case Kind::Null:
        return "null";
    case Kind::Text:
        return "text";
    case Kind::Int:
        return "int";
    case Kind::Long:
        return "long";
    case Kind::Object:
        return "object";
    }
    return "unknown";
}

// Compares the count first, then each kind, and builds the message only on failure. Calling create
// with no arguments gives "create takes (object), got ()".
void ExpectArguments(std::string_view call, const NativeArgs& args,
                     const std::vector<NativeValue::Kind>& kinds) {
    bool fits = args.size() == kinds.size();
    // Testing fits in the loop condition stops at the first mismatch and skips the loop when the
    // counts differ, so kinds[i] stays in range.
    for (std::size_t i = 0; fits && i < args.size(); ++i) fits = Fits(kinds[i], args[i].GetKind());
    if (fits)
        return;
    // Generic over the item type, so one helper prints both the expected kinds and the received
    // values; name turns an item into its text.
    const auto list = [](const auto& items, auto name) {
        std::string text = "(";
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i > 0)
                text += ", ";
            text += name(items[i]);
        }
        return text + ")";
    };
    throw NativeBridgeError(
        std::string(call) + " takes " +
        list(kinds, [](NativeValue::Kind kind) { return std::string(NativeValue::KindName(kind)); }) +
        ", got " +
        list(args, [](const NativeValue& arg) { return std::string(NativeValue::KindName(arg.GetKind())); }));
}

}  // namespace blush
