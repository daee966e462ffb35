#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace blush {

class GameObject;
class Object;

// One name of an enumeration, for loading and saving enums by name.
struct EnumName {
    int value;
    std::string_view name;
};

// Specialise for an enum to load and save it by name: a static member
// `static constexpr EnumName kNames[] = {{0, "Lips"}, ...};`. Without it, enums go by number.
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::kNames; };

// The name of an enum value; empty when the value has none.
template <NamedEnum E>
constexpr std::string_view EnumText(E value) {
    for (const EnumName& entry : EnumNames<E>::kNames) {
        if (entry.value == static_cast<int>(value)) return entry.name;
    }
    return {};
}

// The range of a count or size that a file gives (a pool's copies, a mesh's segments, a
// texture's side): what allocates or loops in proportion to it.
struct CountLimits {
    std::int32_t least = 0;
    std::int32_t most = 0;
};

// A type that lists its fields with `void Reflect(Fields&)`.
template <class T>
concept Reflectable = requires(T& value, class Fields& fields) { value.Reflect(fields); };

// How an object or asset reference is found when a tree is loaded.
struct ReferenceTarget {
    const std::type_info* type = nullptr;
    // Picks the referenced object from the object at the path: the object itself, or one of
    // its components of the field's type. nullptr when it has none.
    Object* (*pick)(GameObject&) = nullptr;
    // Whether an object (an asset found by name, or a clone's counterpart) fits the field.
    bool (*accepts)(Object*) = nullptr;
    bool isAsset = false;
};

// The visitor that a type's Reflect(Fields&) lists its fields to, once, for every purpose:
// loading from JSON, saving, cloning and finding methods by name. Inside a list, names are
// ignored and elements are visited in order.
class Fields {
public:
    enum class Mode { Read, Write, Methods };

    explicit Fields(Mode mode) : _mode(mode) {}
    virtual ~Fields() = default;
    Fields(const Fields&) = delete;
    Fields& operator=(const Fields&) = delete;

    Mode GetMode() const { return _mode; }
    bool Reading() const { return _mode == Mode::Read; }

    virtual void Field(std::string_view name, bool& value) = 0;
    virtual void Field(std::string_view name, std::int32_t& value) = 0;
    virtual void Field(std::string_view name, std::int64_t& value) = 0;
    virtual void Field(std::string_view name, float& value) = 0;
    virtual void Field(std::string_view name, double& value) = 0;
    virtual void Field(std::string_view name, std::string& value) = 0;
    virtual void Field(std::string_view name, Vector2& value) = 0;
    virtual void Field(std::string_view name, Vector3& value) = 0;
    virtual void Field(std::string_view name, Vector4& value) = 0;
    virtual void Field(std::string_view name, Quaternion& value) = 0;
    virtual void Field(std::string_view name, Color& value) = 0;
    virtual void Field(std::string_view name, Color32& value) = 0;
    virtual void Field(std::string_view name, Rect& value) = 0;
    // An enum as its number, or by name when `names` is not empty (numbers are read too).
    virtual void EnumField(std::string_view name, int& value, std::span<const EnumName> names) = 0;
    // A reference to an object or component by path, or to a data asset by name.
    virtual void ReferenceField(std::string_view name, Ref<Object>& value, const ReferenceTarget& target) = 0;
    // A count or size within `limits`. Read from a file, a value past `limits.most` gets one
    // error line naming the field and is read as `most` (the most the file can have); one
    // below `limits.least` (a negative size) gets one error line and leaves the field as it is.
    virtual void Count(std::string_view name, std::int32_t& value, const CountLimits& /*limits*/) {
        Field(name, value);
    }
    // A float that may be infinite (a stepped curve's tangent). Every other number field read
    // from a file refuses NaN, the infinities and values too large for it.
    virtual void FieldAllowingInfinity(std::string_view name, float& value) { Field(name, value); }
    // A method callable by name (by data-set listeners and named messages).
    virtual void Method(std::string_view /*name*/, const std::function<void(const MessageArg&)>& /*call*/) {}

    // Nested records and lists. BeginRecord returns false when there is nothing to visit
    // (a missing or mistyped field while reading). BeginList returns how many elements to visit:
    // the stored count when reading (kMissingList when the list is absent or mistyped),
    // `currentSize` otherwise. A list that is read replaces the old one with fresh elements; an
    // absent one is left as it is.
    static constexpr std::size_t kMissingList = static_cast<std::size_t>(-1);
    virtual bool BeginRecord(std::string_view name) = 0;
    virtual void EndRecord() = 0;
    virtual std::size_t BeginList(std::string_view name, std::size_t currentSize) = 0;
    virtual void EndList() = 0;

    template <class E>
        requires std::is_enum_v<E>
    void Field(std::string_view name, E& value) {
        int number = static_cast<int>(value);
        if constexpr (NamedEnum<E>) {
            EnumField(name, number, std::span<const EnumName>(EnumNames<E>::kNames));
        } else {
            EnumField(name, number, {});
        }
        value = static_cast<E>(number);
    }

    template <class T>
    void Field(std::string_view name, Ref<T>& value) {
        static const ReferenceTarget target = MakeTarget<T>();
        Ref<Object> plain(value.Get());
        ReferenceField(name, plain, target);
        if (Reading()) value = Ref<T>(static_cast<T*>(plain.Get()));
    }

    template <Reflectable R>
    void Field(std::string_view name, R& record) {
        if (!BeginRecord(name)) return;
        record.Reflect(*this);
        EndRecord();
    }

    template <class T>
    void Field(std::string_view name, std::vector<T>& list) {
        const std::size_t count = BeginList(name, list.size());
        if (count != kMissingList) {
            if (Reading()) list = std::vector<T>(count);
            for (std::size_t i = 0; i < count && i < list.size(); ++i) Element(list[i]);
        }
        EndList();
    }

private:
    template <class T>
    void Element(T& element) {
        if constexpr (std::is_same_v<T, bool>) {
            bool value = element;
            Field({}, value);
            element = value;
        } else {
            Field({}, element);
        }
    }

    template <class T>
    static ReferenceTarget MakeTarget();

    Mode _mode;
};

// std::vector<bool> hands out proxies; visit its elements through a plain bool.
template <>
inline void Fields::Field(std::string_view name, std::vector<bool>& list) {
    const std::size_t count = BeginList(name, list.size());
    if (count != kMissingList) {
        if (Reading()) list = std::vector<bool>(count);
        for (std::size_t i = 0; i < count && i < list.size(); ++i) {
            bool value = list[i];
            Field({}, value);
            list[i] = value;
        }
    }
    EndList();
}

}  // namespace blush

#include "engine/core/ReflectionTargets.h"
