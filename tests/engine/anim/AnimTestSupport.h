/*
 * Builds the small character and the controller pieces that the animation tests combine. The track
 * helpers feed MakeState, whose states and the results of MakeTransition go into an
 * AnimatorController; track paths are matched against the part names MakeCharacter gives. The
 * helpers only fill in data and check nothing, so a test can build faulty controllers with them
 * too.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace blush::test {

// A character of parts as the customer's controller expects them: the root at the feet, the
// hips ("Body") one unit up, the head, arms and legs below the body.
inline GameObject* MakeCharacter(const std::string& name = "Customer") {
    GameObject* root = GameObject::Create(name);
    // Positions are relative to the parent: the head's 0.7 under a body at 1 puts it 1.7 above the
    // root. Passing false to SetParent skips keeping the world position, as the local one is set
    // next.
    auto part = [](Transform& parent, const char* partName, const Vector3& position) {
        GameObject* object = GameObject::Create(partName);
        object->transform().SetParent(&parent, false);
        object->transform().SetLocalPosition(position);
        return &object->transform();
    };
    Transform* body = part(root->transform(), "Body", {0.0f, 1.0f, 0.0f});
    part(*body, "Head", {0.0f, 0.7f, 0.0f});
    part(*body, "ArmL", {-0.25f, 0.6f, 0.0f});
    part(*body, "ArmR", {0.25f, 0.6f, 0.0f});
    part(*body, "LegL", {-0.12f, 0.0f, 0.0f});
    part(*body, "LegR", {0.12f, 0.0f, 0.0f});
    return root;
}

// The path starts below the animated root, as in "Body/ArmR", and leaves out the root's own name.
// Each key is a time in seconds and Euler angles in degrees.
inline AnimationClip::Track RotationTrack(std::string path, std::vector<AnimationClip::Key> keys) {
    AnimationClip::Track track;
    track.path = std::move(path);
    track.rotation = std::move(keys);
    return track;
}

inline AnimationClip::Track PositionTrack(std::string path, std::vector<AnimationClip::Key> keys) {
    AnimationClip::Track track;
    track.path = std::move(path);
    track.position = std::move(keys);
    return track;
}

// A length of 0 leaves the clip to end at its last key: the playback test's looping clip with keys
// at 0 and 1 s wraps after 1 s.
inline AnimatorController::State MakeState(std::string name, std::vector<AnimationClip::Track> tracks,
                                           bool loop = true, float length = 0.0f) {
    AnimatorController::State state;
    state.name = std::move(name);
    state.clip.tracks = std::move(tracks);
    state.clip.loop = loop;
    state.clip.length = length;
    return state;
}

inline AnimatorController::Transition MakeTransition(std::string from, std::string to,
                                                     std::vector<AnimatorController::Condition> conditions,
                                                     float duration = 0.0f) {
    AnimatorController::Transition transition;
    // An empty source name means the transition may start from any state. It has to be tested
    // before the move below, which may empty the string.
    transition.fromAnyState = from.empty();
    transition.from = std::move(from);
    transition.to = std::move(to);
    transition.conditions = std::move(conditions);
    transition.duration = duration;
    return transition;
}

}  // namespace blush::test
