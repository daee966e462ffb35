#pragma once

#include <cstddef>
#include <vector>

namespace blush {

class Fields;

// One key of an AnimationCurve. Tangents are slopes (value per unit of time) on each side of
// the key; an infinite tangent makes the segment on that side a step that holds the left value.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    void Reflect(Fields& fields);
};

// A curve of value over time through key frames, as set in an editor: cubic Hermite between
// neighbouring keys (the left key's out tangent, the right key's in tangent), the first key's
// value before it and the last key's value after it. Keys are kept sorted by time, and no two
// share a time.
class AnimationCurve {
public:
    // The linear curve from (0, 0) to (1, 1).
    AnimationCurve();
    // Sorts the keys by time; of keys with the same time, the first given stays.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1). When t0 == t1 the curve has the single key
    // (t0, v1), so it is at its end value everywhere.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // From (t0, v0) to (t1, v1) with flat tangents at both ends (smooth step). When t0 == t1
    // the curve has the single key (t0, v1).
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    // Inserts the key in time order; returns its index, or -1 (and adds nothing) when a key
    // already has that time.
    int AddKey(const Keyframe& key);
    // A key with flat tangents.
    int AddKey(float time, float value);
    // Removes the key at index; false when there is none.
    bool RemoveKey(std::size_t index);
    const std::vector<Keyframe>& Keys() const { return _keys; }
    std::size_t Length() const { return _keys.size(); }

    // 0 without keys; a single key's value everywhere; otherwise as described above.
    float Evaluate(float time) const;

    // The keys as the list "keys" of records {time, value, inTangent, outTangent}; after
    // reading they are sorted and keys with a repeated time dropped.
    void Reflect(Fields& fields);

private:
    void Normalise();

    std::vector<Keyframe> _keys;
};

}  // namespace blush
