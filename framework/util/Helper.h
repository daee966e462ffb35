#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/TextForm.h"

namespace blush {

template <class T>
struct IsOptionalValue : std::false_type {};
template <class T>
struct IsOptionalValue<std::optional<T>> : std::true_type {};

template <class T>
struct IsRefHandle : std::false_type {};
template <class T>
struct IsRefHandle<Ref<T>> : std::true_type {};

// An argument that names an engine object: a pointer to one (nullptr included), a Ref<T> or the
// object itself. As the last argument of a Helper log call it is the line's context.
template <class T>
concept LogContextArgument = std::is_convertible_v<const T&, const Object*> || IsRefHandle<T>::value ||
                             std::is_base_of_v<Object, T>;

template <class... Args>
constexpr bool kEndsWithContext = [] {
    if constexpr (sizeof...(Args) == 0) {
        return false;
    } else {
        using Last = std::tuple_element_t<sizeof...(Args) - 1, std::tuple<Args...>>;
        return LogContextArgument<Last>;
    }
}();

// One to four values, optionally followed by a context.
template <class... Args>
concept LogArguments =
    sizeof...(Args) >= 1 && (sizeof...(Args) <= 4 || (sizeof...(Args) == 5 && kEndsWithContext<Args...>));

// The framework's log shorthands, a delayed call and a debugging break.
//
// Values become text in their "{0}" form (TextOf). Information lines (Log) join the values with
// single spaces, and a trailing context is turned into text and joined the same way (alone, it is
// attached to the line under the text "-"). Warnings and errors join the values with ", " and
// attach a trailing context to the line. No values give "-".
class Helper {
public:
    Helper() = delete;

    // The "{0}" text form: texts as they are; bool "True"/"False"; numbers, vectors, colours
    // and rectangles in the engine's text forms (engine/math/TextForm.h); enums with names by
    // name; an engine object as "Name (Type)"; an absent value (nullptr, an empty optional, a
    // null text pointer, a Ref that is none) as empty text; anything else through operator<<.
    template <class T>
    static std::string TextOf(const T& value);

    static void Log() { Write(LogType::Info, {}, nullptr, " "); }
    template <class... Args>
        requires LogArguments<Args...>
    static void Log(const Args&... args) {
        if constexpr (sizeof...(Args) == 1 && kEndsWithContext<Args...>) {
            Write(LogType::Info, {}, ContextOf(args...), " ");
        } else {
            Write(LogType::Info, {TextOf(args)...}, nullptr, " ");
        }
    }

    static void LogWarning() { Write(LogType::Warning, {}, nullptr, ", "); }
    template <class... Args>
        requires LogArguments<Args...>
    static void LogWarning(const Args&... args) {
        Attached(LogType::Warning, args...);
    }

    static void LogError() { Write(LogType::Error, {}, nullptr, ", "); }
    template <class... Args>
        requires LogArguments<Args...>
    static void LogError(const Args&... args) {
        Attached(LogType::Error, args...);
    }

    // A routine for the caller to start: waits `delay` seconds of game time (a pooled wait, see
    // BetterWaitForSeconds; a delay of 0 or less does not wait), calls `action`, waits one frame
    // and ends.
    static Routine InvokeAction(std::function<void()> action, float delay = 0.0f);

    // Asks the host to pause play at the end of the frame (a debugging break).
    static void Pause();

    // "Name (Type)"; empty for nullptr.
    static std::string ObjectText(const Object* object);

private:
    static void Write(LogType type, std::vector<std::string> texts, const Object* context, std::string_view separator);

    template <class T>
    static const Object* ContextPointer(const T& argument) {
        if constexpr (IsRefHandle<T>::value) {
            return argument.Get();
        } else if constexpr (std::is_base_of_v<Object, T>) {
            return &argument;
        } else {
            return static_cast<const Object*>(argument);
        }
    }

    template <class... Args>
    static const Object* ContextOf(const Args&... args) {
        return ContextPointer(std::get<sizeof...(Args) - 1>(std::tie(args...)));
    }

    // The texts of the arguments at the given positions.
    template <std::size_t... Index, class... Args>
    static std::vector<std::string> TextsAt(std::index_sequence<Index...>, const Args&... args) {
        return {TextOf(std::get<Index>(std::tie(args...)))...};
    }

    // The values' texts without the trailing context, the context attached.
    template <class... Args>
    static void Attached(LogType type, const Args&... args) {
        if constexpr (kEndsWithContext<Args...>) {
            Write(type, TextsAt(std::make_index_sequence<sizeof...(Args) - 1>{}, args...), ContextOf(args...), ", ");
        } else {
            Write(type, {TextOf(args)...}, nullptr, ", ");
        }
    }
};

template <class T>
std::string Helper::TextOf(const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string_view> && !std::is_pointer_v<T>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
        return value ? std::string(value) : std::string();
    } else if constexpr (std::is_same_v<T, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
        return {};
    } else if constexpr (IsOptionalValue<T>::value) {
        return value ? TextOf(*value) : std::string();
    } else if constexpr (NamedEnum<T>) {
        const std::string_view name = EnumText(value);
        return name.empty() ? ToText(static_cast<long long>(value)) : std::string(name);
    } else if constexpr (std::is_enum_v<T>) {
        return ToText(static_cast<long long>(value));
    } else if constexpr (LogContextArgument<T>) {
        return ObjectText(ContextPointer(value));
    } else if constexpr (std::is_same_v<T, long double>) {
        return ToText(static_cast<double>(value));
    } else if constexpr (requires { ToText(value); }) {
        return ToText(value);
    } else if constexpr (requires(std::ostream& stream) { stream << value; }) {
        std::ostringstream stream;
        stream << value;
        return stream.str();
    } else {
        static_assert(sizeof(T) == 0, "Helper::TextOf: the value has no text form");
    }
}

}  // namespace blush
