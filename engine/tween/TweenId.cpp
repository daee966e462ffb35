/*
 * Compares, clears and copies tween ids, checking the kind before the value.
 */
#include "engine/tween/TweenId.h"

namespace blush {

bool TweenId::operator==(const TweenId& other) const {
    if (_kind != other._kind)
        return false;
    switch (_kind) {
        case Kind::None:
            // Two empty ids are equal, so a lookup by an empty id matches every top-level tween
            // that has none.
            return true;
        case Kind::Number:
            return _number == other._number;
        case Kind::Text:
            return _text == other._text;
    }
    return false;
}

void TweenId::Reset() {
    _kind = Kind::None;
    _number = 0;
    _text.clear();
}

void TweenId::Assign(const TweenId& other) {
    _kind = other._kind;
    _number = other._number;
    _text.assign(other._text);
}

}  // namespace blush
