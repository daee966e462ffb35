#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/core/Object.h"

namespace blush {

// Thrown when a handle that is none (never set, or its object destroyed) is dereferenced.
class NullReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void ThrowNullReference(const std::type_info& type);

// A weak typed handle to an engine object or component. It compares equal to none from the
// moment its target is destroyed; dereferencing it then throws NullReferenceError.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): reads like a pointer
    Ref(T* object) : _token(object ? Object::Acquire(object) : nullptr) {}  // NOLINT
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT

    Ref(const Ref& other) : _token(other._token) { Retain(); }
    Ref(Ref&& other) noexcept : _token(std::exchange(other._token, nullptr)) {}
    Ref& operator=(const Ref& other) {
        if (_token != other._token) {
            ReleaseToken(_token);
            _token = other._token;
            Retain();
        }
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            ReleaseToken(_token);
            _token = std::exchange(other._token, nullptr);
        }
        return *this;
    }
    ~Ref() { ReleaseToken(_token); }

    // The target, or nullptr when none. Valid for the length of the call.
    T* Get() const {
        return _token && _token->target ? static_cast<T*>(_token->target) : nullptr;
    }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }

    void Reset() {
        ReleaseToken(_token);
        _token = nullptr;
    }

    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    template <class U>
    friend bool operator==(const Ref& a, const Ref<U>& b) {
        return a.Get() == b.Get();
    }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    void Retain() {
        if (_token) _token->refs.fetch_add(1, std::memory_order_relaxed);
    }
    T* Checked() const {
        T* object = Get();
        if (!object) ThrowNullReference(typeid(T));
        return object;
    }

    LifeToken* _token = nullptr;
};

}  // namespace blush
