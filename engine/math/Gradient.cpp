/*
 * Samples a colour over time from two independent key lists, one for colour and one for alpha.
 * Both lists go through the same Sample template, which needs them sorted and not empty: the
 * constructor taking keys, SetKeys and reading through Reflect sort them, and Evaluate checks for
 * empty lists first. The mode is shared by both lists.
 */
#include "engine/math/Gradient.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <utility>

#include "engine/core/Reflection.h"

namespace blush {

namespace {

// The numbers must match the values of GradientMode, since Reflect casts between the two.
constexpr std::array<EnumName, 2> kModeNames{{{0, "Blend"}, {1, "Fixed"}}};

// The value of a sorted key list at time, through `valueOf` and `blend`.
template <class Key, class Value, class Blend>
Value Sample(const std::vector<Key>& keys, float time, GradientMode mode,
             Value (*valueOf)(const Key&), Blend blend) {
    // A NaN time also fails this comparison and takes the first key.
    if (!(time > keys.front().time)) {
        return valueOf(keys.front());
    }
    if (time >= keys.back().time) {
        return valueOf(keys.back());
    }
    // The time is now strictly between the first and last key, so right is a real key with another
    // before it.
    const auto right = std::lower_bound(keys.begin(), keys.end(), time,
                                        [](const Key& k, float t) { return k.time < t; });
    // On an exact hit the first key with that time wins. Just after it, left is the last key with
    // that time, so two keys at 0.5 make a hard edge there.
    if (mode == GradientMode::Fixed || right->time == time) {
        return valueOf(*right);
    }
    const Key& left = *(right - 1);
    // The divisor is above zero because left.time < time < right->time. Keys at 0.2 and 0.6
    // sampled at 0.3 give t = 0.25.
    const float t = (time - left.time) / (right->time - left.time);
    return blend(valueOf(left), valueOf(*right), t);
}


Color ColorOf(const GradientColorKey& key) {
    return key.color;
}

float AlphaOf(const GradientAlphaKey& key) {
    return key.alpha;
}

}  // namespace

void GradientColorKey::Reflect(Fields& fields) {
    fields.Field("color", color);
    fields.Field("time", time);
}

void GradientAlphaKey::Reflect(Fields& fields) {
    fields.Field("alpha", alpha);
    fields.Field("time", time);
}

Gradient::Gradient()
    : _colorKeys{{Color::White, 0.0f}, {Color::White, 1.0f}},
      _alphaKeys{{1.0f, 0.0f}, {1.0f, 1.0f}} {}

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
                   GradientMode mode)
    : _colorKeys(std::move(colorKeys)), _alphaKeys(std::move(alphaKeys)), _mode(mode) {
    SortKeys();
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys,
                       std::vector<GradientAlphaKey> alphaKeys) {
    _colorKeys = std::move(colorKeys);
    _alphaKeys = std::move(alphaKeys);
    SortKeys();
}

Color Gradient::Evaluate(float time) const {
    Color result = Color::White;
    if (!_colorKeys.empty()) {
        result = Sample(
            _colorKeys, time, _mode, &ColorOf,
            [](const Color& a, const Color& b, float t) { return Color::LerpUnclamped(a, b, t); });
    }
    // Discards the alpha that was sampled along with the colour keys; only alpha keys decide it.
    result.a = 1.0f;
    if (!_alphaKeys.empty()) {
        result.a = Sample(_alphaKeys, time, _mode, &AlphaOf,
                          [](float a, float b, float t) { return Mathf::LerpUnclamped(a, b, t); });
    }
    return result;
}

void Gradient::Reflect(Fields& fields) {
    int mode = static_cast<int>(_mode);
    fields.EnumField("mode", mode, std::span<const EnumName>(kModeNames));
    fields.Field("colorKeys", _colorKeys);
    fields.Field("alphaKeys", _alphaKeys);
    if (fields.Reading()) {
        // Any number other than that of Fixed is read as Blend, so _mode always ends up as a valid
        // enumerator.
        _mode = mode == static_cast<int>(GradientMode::Fixed) ? GradientMode::Fixed
                                                              : GradientMode::Blend;
        SortKeys();
    }
}

// Unlike AnimationCurve, keys with a repeated time are kept, and the stable sort preserves their
// order, which decides the side of a hard edge each one colours.
void Gradient::SortKeys() {
    std::stable_sort(
        _colorKeys.begin(), _colorKeys.end(),
        [](const GradientColorKey& a, const GradientColorKey& b) { return a.time < b.time; });
    std::stable_sort(
        _alphaKeys.begin(), _alphaKeys.end(),
        [](const GradientAlphaKey& a, const GradientAlphaKey& b) { return a.time < b.time; });
}

}  // namespace blush
