/*
 * Numbers objects and manages the token that lets handles outlive them: the object clears the
 * target, and whoever drops the last reference frees the token.
 */
#include "engine/core/Object.h"

namespace blush {

namespace {
std::atomic<std::uint64_t> gNextInstanceId{1};
}

Object::Object() : _instanceId(gNextInstanceId.fetch_add(1, std::memory_order_relaxed)) {}

Object::~Object() {
    if (_token) {
        _token->target = nullptr;
        ReleaseToken(_token);
    }
}

LifeToken* Object::Acquire(Object* object) {
    // A new token starts with one reference, the object's own, so the first Acquire leaves refs at
    // 2.
    if (!object->_token) object->_token = new LifeToken(object->_dead ? nullptr : object);
    object->_token->refs.fetch_add(1, std::memory_order_relaxed);
    return object->_token;
}

void Object::MarkDestroyed() {
    _dead = true;
    if (_token) _token->target = nullptr;
}

void ReleaseToken(LifeToken* token) {
    if (token && token->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete token;
}

}  // namespace blush
