/*
 * Works out a clip's pose values from its keys in two steps: ClipTime maps running seconds to a
 * time inside the clip, and Sample reads one channel at that time. Sample expects keys in
 * ascending time, so SortKeys has to run first on tracks that may be out of order. Length is
 * worked out anew on each call, so edits to keys take effect without any cache to refresh.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"

namespace blush {

void AnimationClip::Key::Reflect(Fields& fields) {
    fields.Field("time", time);
    fields.Field("value", value);
}

void AnimationClip::Track::Reflect(Fields& fields) {
    fields.Field("path", path);
    fields.Field("position", position);
    fields.Field("rotation", rotation);
    fields.Field("scale", scale);
}

void AnimationClip::Reflect(Fields& fields) {
    fields.Field("loop", loop);
    fields.Field("length", length);
    fields.Field("tracks", tracks);
}

float AnimationClip::Length() const {
    if (length > 0.0f && std::isfinite(length)) return length;
    float last = 0.0f;
    for (const Track& track : tracks) {
        for (const auto* keys : {&track.position, &track.rotation, &track.scale}) {
            for (const Key& key : *keys) {
                // Skipping non-finite times keeps one bad key from making the length infinite.
                if (std::isfinite(key.time)) last = std::max(last, key.time);
            }
        }
    }
    return last;
}

float AnimationClip::ClipTime(double seconds) const {
    const double clipLength = Length();
    if (clipLength <= 0.0 || seconds <= 0.0) return 0.0f;
    if (!loop) return static_cast<float>(std::min(seconds, clipLength));
    // For a length of 2, 5 seconds wraps to 1 and exactly 2 wraps to 0; without looping both give
    // 2.
    return static_cast<float>(std::fmod(seconds, clipLength));
}

bool AnimationClip::Sample(const std::vector<Key>& keys, float time, Vector3& value) {
    if (keys.empty()) return false;
    if (time <= keys.front().time) {
        value = keys.front().value;
        return true;
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Key& next = keys[i];
        // Stops at the first key not earlier than the time. Two keys at time 1 thus make a jump:
        // time 1 gives the first one's value, and anything later starts from the second.
        if (time > next.time) continue;
        const Key& previous = keys[i - 1];
        const float span = next.time - previous.time;
        // Between keys at 1 and 3, time 1.5 gives t = 0.25.
        const float t = span > 0.0f ? (time - previous.time) / span : 1.0f;
        value = Vector3::Lerp(previous.value, next.value, t);
        return true;
    }
    value = keys.back().value;
    return true;
}

void AnimationClip::SortKeys() {
    const auto byTime = [](const Key& a, const Key& b) { return a.time < b.time; };
    for (Track& track : tracks) {
        // Stable, so keys sharing a time keep their written order, which decides the two sides of
        // a jump in Sample.
        std::stable_sort(track.position.begin(), track.position.end(), byTime);
        std::stable_sort(track.rotation.begin(), track.rotation.end(), byTime);
        std::stable_sort(track.scale.begin(), track.scale.end(), byTime);
    }
}

}  // namespace blush
