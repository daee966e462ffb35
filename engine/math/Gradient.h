#pragma once

#include <vector>

#include "engine/math/Color.h"

namespace blush {

class Fields;

// A colour key of a Gradient; only the colour's r, g and b are used.
struct GradientColorKey {
    Color color = Color::White;
    float time = 0.0f;

    void Reflect(Fields& fields);
};

// An alpha key of a Gradient.
struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;

    void Reflect(Fields& fields);
};

// Blend interpolates linearly between neighbouring keys; Fixed holds, at any time, the
// value of the first key at or after it.
enum class GradientMode { Blend, Fixed };

// A colour over time from separate colour and alpha keys, as set in an editor: each channel
// group holds its first key's value before it and its last key's value after it. Keys are
// kept sorted by time.
class Gradient {
public:
    // White and opaque everywhere.
    Gradient();
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
             GradientMode mode = GradientMode::Blend);

    // Replaces both key lists (sorted by time; keys with the same time keep their order).
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& ColorKeys() const { return _colorKeys; }
    const std::vector<GradientAlphaKey>& AlphaKeys() const { return _alphaKeys; }
    GradientMode Mode() const { return _mode; }
    void SetMode(GradientMode mode) { _mode = mode; }

    // The colour at time: white without colour keys, opaque without alpha keys.
    Color Evaluate(float time) const;

    // "mode" ("Blend" or "Fixed"), "colorKeys" [{color, time}] and "alphaKeys" [{alpha, time}].
    void Reflect(Fields& fields);

private:
    void SortKeys();

    std::vector<GradientColorKey> _colorKeys;
    std::vector<GradientAlphaKey> _alphaKeys;
    GradientMode _mode = GradientMode::Blend;
};

}  // namespace blush
