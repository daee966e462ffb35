/*
 * Holds the shared animation data and turns its name-based transitions into index-based ones that
 * animators can test quickly. Reflect fills the public lists and marks them unchecked; the next
 * Resolved call runs Check, which cleans the clips' keys, reports problems and rebuilds the
 * resolved list. The lists themselves keep their order and length there, because states and
 * parameters are referred to by position.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>
#include <set>

#include "engine/core/Engine.h"

namespace blush {

namespace {

const char* TypeText(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float: return "a float";
        case AnimatorParameterType::Int: return "an int";
        case AnimatorParameterType::Bool: return "a bool";
        case AnimatorParameterType::Trigger: return "a trigger";
    }
    return "an unknown kind";
}

// Mirrors what Animator::Holds reads for each kind. Equals and NotEqual compare the whole number,
// which SetFloat does not write, so floats are limited to Greater and Less. A trigger can be
// tested only for being set.
bool ModeFits(AnimatorParameterType type, AnimatorConditionMode mode) {
    using Mode = AnimatorConditionMode;
    switch (type) {
        case AnimatorParameterType::Trigger: return mode == Mode::If;
        case AnimatorParameterType::Bool: return mode == Mode::If || mode == Mode::IfNot;
        case AnimatorParameterType::Float: return mode == Mode::Greater || mode == Mode::Less;
        case AnimatorParameterType::Int:
            return mode == Mode::Greater || mode == Mode::Less || mode == Mode::Equals ||
                   mode == Mode::NotEqual;
    }
    return false;
}

// Drops keys whose time is not a finite number; false when it dropped any.
bool DropBadKeys(std::vector<AnimationClip::Key>& keys) {
    const auto before = keys.size();
    // A NaN time has no place in an ordering, so such keys must go before the keys are sorted.
    std::erase_if(keys, [](const AnimationClip::Key& key) { return !std::isfinite(key.time); });
    return keys.size() == before;
}

}  // namespace

void AnimatorController::Parameter::Reflect(Fields& fields) {
    fields.Field("name", name);
    fields.Field("type", type);
    // The stored key is "default", which differs from the member's name.
    fields.Field("default", defaultValue);
}

void AnimatorController::State::Reflect(Fields& fields) {
    fields.Field("name", name);
    fields.Field("clip", clip);
    fields.Field("speed", speed);
    fields.Field("speedParameter", speedParameter);
}

void AnimatorController::Condition::Reflect(Fields& fields) {
    fields.Field("parameter", parameter);
    fields.Field("mode", mode);
    fields.Field("threshold", threshold);
}

void AnimatorController::Transition::Reflect(Fields& fields) {
    fields.Field("from", from);
    fields.Field("fromAnyState", fromAnyState);
    fields.Field("to", to);
    fields.Field("conditions", conditions);
    fields.Field("duration", duration);
    fields.Field("hasExitTime", hasExitTime);
    fields.Field("exitTime", exitTime);
    fields.Field("canTransitionToSelf", canTransitionToSelf);
}

void AnimatorController::Reflect(Fields& fields) {
    fields.Field("parameters", parameters);
    fields.Field("states", states);
    fields.Field("transitions", transitions);
    fields.Field("defaultState", defaultState);
    // Only reading replaces the lists; writing them out leaves the resolved transitions valid.
    if (fields.Reading()) _checked = false;
}

// The match is exact, and the first of several equal names wins. The index stays right only while
// the list keeps its order.
int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Falls back to the first state for an empty or unknown name, so -1 comes back only when there are
// no states at all.
int AnimatorController::DefaultStateIndex() const {
    if (states.empty()) return -1;
    if (defaultState.empty()) return 0;
    const int found = FindState(defaultState);
    return found >= 0 ? found : 0;
}

// The reference leads to a member that a later check refills, so it should not be kept across
// Invalidate or a reload.
const std::vector<AnimatorController::ResolvedTransition>& AnimatorController::Resolved() {
    if (!_checked) Check();
    return _resolved;
}

// Without a current engine the message is dropped, but checking still goes on and gives the same
// result.
void AnimatorController::Problem(const std::string& text) {
    if (Engine* engine = Engine::CurrentOrNull()) {
        engine->Log().Error("Animator controller \"" + Name() + "\": " + text, this);
    }
}

// On false, out may already hold a parameter index, so the caller must discard it. The transition
// number in messages is its zero-based place in the list.
bool AnimatorController::ResolveCondition(const Condition& condition, std::size_t transition,
                                          ResolvedCondition& out) {
    const std::string where = "transition " + std::to_string(transition);
    out.parameter = FindParameter(condition.parameter);
    if (out.parameter < 0) {
        Problem(where + " tests the unknown parameter \"" + condition.parameter + "\"; left out");
        return false;
    }
    const AnimatorParameterType type = parameters[static_cast<std::size_t>(out.parameter)].type;
    if (!ModeFits(type, condition.mode)) {
        Problem(where + ": \"" + condition.parameter + "\" is " + TypeText(type) +
                " and cannot be tested that way; left out");
        return false;
    }
    out.mode = condition.mode;
    out.threshold = condition.threshold;
    return true;
}

void AnimatorController::Check() {
    _checked = true;
    _resolved.clear();
    std::set<std::string> names;
    for (const Parameter& parameter : parameters) {
        // Duplicates are reported but stay in the list: removing one would shift the indices, and
        // lookups by name stop at the first anyway.
        if (!names.insert(parameter.name).second) {
            Problem("the parameter \"" + parameter.name + "\" is listed twice; the first counts");
        }
    }
    names.clear();
    for (State& state : states) {
        if (!names.insert(state.name).second) {
            Problem("the state \"" + state.name + "\" is listed twice; the first counts");
        }
        bool clean = true;
        for (AnimationClip::Track& track : state.clip.tracks) {
            // The call stands left of && so that it runs even after an earlier channel had bad
            // keys; the other way round, the remaining channels would be skipped.
            clean = DropBadKeys(track.position) && clean;
            clean = DropBadKeys(track.rotation) && clean;
            clean = DropBadKeys(track.scale) && clean;
        }
        if (!clean) Problem("the state \"" + state.name + "\" has keys without a time; left out");
        state.clip.SortKeys();
    }
    if (!defaultState.empty() && FindState(defaultState) < 0) {
        Problem("no default state \"" + defaultState + "\"; starting in the first state");
    }
    std::vector<ResolvedTransition> fromAny, fromState;
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        const Transition& transition = transitions[i];
        const std::string where = "transition " + std::to_string(i);
        ResolvedTransition resolved;
        resolved.to = FindState(transition.to);
        if (resolved.to < 0) {
            Problem(where + " leads to the unknown state \"" + transition.to + "\"; left out");
            continue;
        }
        // For an any-state transition resolved.from stays -1, the value TryTransitions reads as
        // any state.
        if (!transition.fromAnyState) {
            resolved.from = FindState(transition.from);
            if (resolved.from < 0) {
                Problem(where + " leaves the unknown state \"" + transition.from + "\"; left out");
                continue;
            }
        }
        bool usable = true;
        for (const Condition& condition : transition.conditions) {
            ResolvedCondition out;
            if (!ResolveCondition(condition, i, out)) {
                // One bad condition drops the whole transition; leaving out just the condition
                // would let it fire more easily than written.
                usable = false;
                break;
            }
            resolved.conditions.push_back(out);
        }
        if (!usable) continue;
        // With no conditions and no exit time nothing would hold it back, and it would fire on the
        // first step.
        if (resolved.conditions.empty() && !transition.hasExitTime) {
            Problem(where + " has neither conditions nor an exit time; left out");
            continue;
        }
        // Zero, negative and non-finite lengths become 0, which TryTransitions treats as a cut
        // without a fade.
        resolved.duration = std::isfinite(transition.duration) && transition.duration > 0.0f
                                ? transition.duration
                                : 0.0f;
        resolved.hasExitTime = transition.hasExitTime;
        // A value that is not finite becomes 1, one full play of the clip.
        resolved.exitTime = std::isfinite(transition.exitTime) ? transition.exitTime : 1.0f;
        resolved.canTransitionToSelf = transition.canTransitionToSelf;
        (transition.fromAnyState ? fromAny : fromState).push_back(std::move(resolved));
    }
    // Any-state entries go in front, since the first match fires. A list of A to B, any to C, B to
    // A becomes any to C, A to B, B to A.
    _resolved = std::move(fromAny);
    _resolved.insert(_resolved.end(), std::make_move_iterator(fromState.begin()),
                     std::make_move_iterator(fromState.end()));
}

}  // namespace blush
