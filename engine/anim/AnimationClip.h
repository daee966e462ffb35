#pragma once

#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace blush {

class Fields;

// A keyframed pose clip: per part (a child object found by path below the animated object),
// keys of local position, local rotation (Euler degrees) and local scale. Channels are sampled
// with linear interpolation between keys and held before the first key and after the last;
// rotations interpolate their Euler angles, so 0 to 360 is one full turn.
class AnimationClip {
public:
    struct Key {
        float time = 0.0f;  // seconds from the clip's start
        Vector3 value;
        void Reflect(Fields& fields);
    };

    struct Track {
        // Relative to the animated object ("Body/ArmL"); empty: the animated object itself.
        std::string path;
        std::vector<Key> position;
        std::vector<Key> rotation;
        std::vector<Key> scale;
        void Reflect(Fields& fields);
    };

    bool loop = true;
    // Seconds; 0 or less: the time of the last key of any track.
    float length = 0.0f;
    std::vector<Track> tracks;

    // The clip's length in seconds (at least 0).
    float Length() const;
    // The clip time `seconds` after the clip started: wrapped into [0, length) when looping,
    // held at the end otherwise.
    float ClipTime(double seconds) const;
    // The value of `keys` at `time`; false when there are no keys.
    static bool Sample(const std::vector<Key>& keys, float time, Vector3& value);
    // Puts every track's keys in time order (for keys written out of order in a file).
    void SortKeys();

    // "loop", "length", "tracks": [{"path", "position", "rotation", "scale"}], each key
    // {"time", "value"}.
    void Reflect(Fields& fields);
};

}  // namespace blush
