#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace blush {

// What a tween is known by for Kill, Complete, Play and Pause by id: none, a text or a whole
// number. A text and a number never match each other ("5" is not 5).
class TweenId {
public:
    TweenId() = default;
    TweenId(int number) : _kind(Kind::Number), _number(number) {}  // NOLINT: reads as a value
    TweenId(std::int64_t number) : _kind(Kind::Number), _number(number) {}    // NOLINT
    TweenId(const char* text) : _kind(Kind::Text), _text(text) {}             // NOLINT
    TweenId(std::string text) : _kind(Kind::Text), _text(std::move(text)) {}  // NOLINT
    TweenId(std::string_view text) : _kind(Kind::Text), _text(text) {}        // NOLINT

    bool IsNone() const { return _kind == Kind::None; }
    bool operator==(const TweenId& other) const;

    // Clears it, keeping the text's storage for reuse.
    void Reset();
    // Copies `other` into this one, reusing the text's storage.
    void Assign(const TweenId& other);

private:
    enum class Kind : std::uint8_t { None, Number, Text };

    Kind _kind = Kind::None;
    std::int64_t _number = 0;
    std::string _text;
};

}  // namespace blush
