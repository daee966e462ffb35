#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace blush {

// Shared between an engine object and the handles that watch it. The target is cleared when the
// object is destroyed, so a handle compares equal to none from that moment.
struct LifeToken {
    class Object* target;
    std::atomic<std::int32_t> refs{1};
    explicit LifeToken(Object* object) : target(object) {}
};

// Base of everything the engine owns and hands out by handle: objects and components.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    virtual const std::string& Name() const = 0;
    // Creation order within the process; never reused.
    std::uint64_t InstanceId() const { return _instanceId; }
    // False from the moment the object is destroyed (before its memory is released).
    bool IsAlive() const { return !_dead; }

    // A new reference to the token watched by handles (created on first use); the caller
    // releases it with ReleaseToken.
    static LifeToken* Acquire(Object* object);

protected:
    Object();
    // Marks the object destroyed: every handle to it compares equal to none from now on.
    void MarkDestroyed();

private:
    std::uint64_t _instanceId;
    LifeToken* _token = nullptr;
    bool _dead = false;
};

// Releases one reference to a token; frees it when it was the last.
void ReleaseToken(LifeToken* token);

}  // namespace blush
