/*
 * Turns a controller's states into moving parts, one step per Update. Ready keeps the parameter
 * values and the state matched to the assigned controller; parameter calls, Play, Rebind and
 * Update go through it first. Advance binds tracks to parts on its first run, tries the
 * transitions, moves the clocks on, and has Evaluate build a pose that Apply writes out. Parameter
 * values sit in the order of the controller's list, so the indices in resolved transitions point
 * straight into them. A pose has one entry per binding, so Bind must come before sampling.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace blush {

namespace {

const char* KindText(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float: return "a float";
        case AnimatorParameterType::Int: return "an int";
        case AnimatorParameterType::Bool: return "a bool";
        case AnimatorParameterType::Trigger: return "a trigger";
    }
    return "an unknown kind";
}

}  // namespace

// The unsigned arithmetic wraps on overflow. An empty name gives the start value, which reads as
// -2128831035 once signed.
int Animator::StringToHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        // Keeps bytes above 127 from being sign-extended, which would make the hash depend on
        // whether char is signed.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return std::bit_cast<std::int32_t>(hash);
}

// Zeroing _readyFor makes Ready start over even when the same controller is passed again. The
// values are cleared here too, because a null controller also has id 0 and Ready then returns
// before it clears anything.
void Animator::SetController(AnimatorController* controller) {
    _controller = controller;
    _readyFor = 0;
    _values.clear();
    Ready();
}

// Compares instance ids, so a controller that arrives through the reflected field is noticed at
// the next call. While the id is unchanged this returns at once; otherwise it resets everything
// tied to the old controller. Parts are not looked up here: clearing _bound leaves that to
// Advance.
AnimatorController* Animator::Ready() {
    AnimatorController* controller = _controller.Get();
    const std::uint64_t id = controller ? controller->InstanceId() : 0;
    if (id == _readyFor) return controller;
    _readyFor = id;
    _values.clear();
    _state = -1;
    _stateTime = 0.0;
    _blend = Blend{};
    _bound = false;
    _bindings.clear();
    _trackBindings.clear();
    if (!controller) return nullptr;
    for (const AnimatorController::Parameter& parameter : controller->parameters) {
        Value value;
        value.name = parameter.name;
        value.hash = StringToHash(parameter.name);
        value.type = parameter.type;
        // One default fills all three forms, whatever the kind: 2.5 gives number 2.5, whole 3 and
        // flag true. NaN or infinity counts as 0.
        const float start = std::isfinite(parameter.defaultValue) ? parameter.defaultValue : 0.0f;
        value.number = start;
        // The clamp keeps the rounded result within a 32-bit int: 1e12 becomes 2000000000.
        value.whole = static_cast<int>(std::lround(std::clamp(start, -2.0e9f, 2.0e9f)));
        value.flag = start != 0.0f;
        _values.push_back(std::move(value));
    }
    controller->Resolved();  // checks the controller once, logging what is wrong with it
    _state = controller->DefaultStateIndex();
    return controller;
}

int Animator::parameterCount() {
    Ready();
    return static_cast<int>(_values.size());
}

std::vector<Animator::ParameterInfo> Animator::parameters() {
    Ready();
    std::vector<ParameterInfo> list;
    for (const Value& value : _values) list.push_back({value.name, value.hash, value.type});
    return list;
}

Animator::Value* Animator::Check(Value* value, AnimatorParameterType type, const char* operation,
                                 const std::string& label, bool triggerAsBool) {
    Logger& log = Engine::Current().Log();
    const std::string where = "Animator on \"" + Name() + "\": ";
    if (!value) {
        log.Warning(where + label + " does not exist (" + operation + ")", this);
        return nullptr;
    }
    // The exception runs one way: a trigger may answer for a requested bool, but a bool does not
    // pass as a trigger.
    const bool readable = triggerAsBool && type == AnimatorParameterType::Bool &&
                          value->type == AnimatorParameterType::Trigger;
    if (value->type != type && !readable) {
        log.Warning(where + label + " is " + KindText(value->type) + ", not " + KindText(type) + " (" +
                        operation + ")",
                    this);
        return nullptr;
    }
    return value;
}

// Stops at the first match, so of two parameters with one name the first counts, as in the
// controller's FindParameter. The pointer leads into _values and is good only until Ready rebuilds
// that list; callers use it at once.
Animator::Value* Animator::Find(std::string_view name, AnimatorParameterType type, const char* operation,
                                bool triggerAsBool) {
    Ready();
    Value* found = nullptr;
    for (Value& value : _values) {
        if (value.name == name) {
            found = &value;
            break;
        }
    }
    return Check(found, type, operation, "parameter \"" + std::string(name) + "\"", triggerAsBool);
}

// Names with the same hash cannot be told apart here; the earlier parameter answers for both.
Animator::Value* Animator::Find(int id, AnimatorParameterType type, const char* operation, bool triggerAsBool) {
    Ready();
    Value* found = nullptr;
    for (Value& value : _values) {
        if (value.hash == id) {
            found = &value;
            break;
        }
    }
    return Check(found, type, operation, "parameter hash " + std::to_string(id), triggerAsBool);
}

// The flag stays up until a transition that tests it fires or ResetTrigger lowers it. Setting it
// twice before then counts once.
void Animator::SetTrigger(std::string_view name) {
    if (Value* v = Find(name, AnimatorParameterType::Trigger, "SetTrigger")) v->flag = true;
}
void Animator::SetTrigger(int id) {
    if (Value* v = Find(id, AnimatorParameterType::Trigger, "SetTrigger")) v->flag = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (Value* v = Find(name, AnimatorParameterType::Trigger, "ResetTrigger")) v->flag = false;
}
void Animator::ResetTrigger(int id) {
    if (Value* v = Find(id, AnimatorParameterType::Trigger, "ResetTrigger")) v->flag = false;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (Value* v = Find(name, AnimatorParameterType::Float, "SetFloat")) v->number = value;
}
void Animator::SetFloat(int id, float value) {
    if (Value* v = Find(id, AnimatorParameterType::Float, "SetFloat")) v->number = value;
}
float Animator::GetFloat(std::string_view name) {
    const Value* v = Find(name, AnimatorParameterType::Float, "GetFloat");
    return v ? v->number : 0.0f;
}
float Animator::GetFloat(int id) {
    const Value* v = Find(id, AnimatorParameterType::Float, "GetFloat");
    return v ? v->number : 0.0f;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (Value* v = Find(name, AnimatorParameterType::Bool, "SetBool")) v->flag = value;
}
void Animator::SetBool(int id, bool value) {
    if (Value* v = Find(id, AnimatorParameterType::Bool, "SetBool")) v->flag = value;
}
// The extra argument lets a trigger be read too, without consuming it. SetBool does not pass it,
// so writing a trigger as a bool only logs a warning.
bool Animator::GetBool(std::string_view name) {
    const Value* v = Find(name, AnimatorParameterType::Bool, "GetBool", true);
    return v && v->flag;
}
bool Animator::GetBool(int id) {
    const Value* v = Find(id, AnimatorParameterType::Bool, "GetBool", true);
    return v && v->flag;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (Value* v = Find(name, AnimatorParameterType::Int, "SetInteger")) v->whole = value;
}
void Animator::SetInteger(int id, int value) {
    if (Value* v = Find(id, AnimatorParameterType::Int, "SetInteger")) v->whole = value;
}
int Animator::GetInteger(std::string_view name) {
    const Value* v = Find(name, AnimatorParameterType::Int, "GetInteger");
    return v ? v->whole : 0;
}
int Animator::GetInteger(int id) {
    const Value* v = Find(id, AnimatorParameterType::Int, "GetInteger");
    return v ? v->whole : 0;
}

std::string Animator::CurrentStateName() {
    AnimatorController* controller = Ready();
    if (!controller || _state < 0 || static_cast<std::size_t>(_state) >= controller->states.size()) return {};
    return controller->states[static_cast<std::size_t>(_state)].name;
}

// Parameters and raised triggers are left alone, and the parts move only at the next Update. That
// step tries transitions before it samples, so it may leave the played state straight away.
void Animator::Play(std::string_view stateName) {
    AnimatorController* controller = Ready();
    const int state = controller ? controller->FindState(stateName) : -1;
    if (state < 0) {
        Engine::Current().Log().Warning(
            "Animator on \"" + Name() + "\": no state \"" + std::string(stateName) + "\" (Play)", this);
        return;
    }
    _state = state;
    _stateTime = 0.0;
    _blend = Blend{};
}

void Animator::Rebind() {
    if (AnimatorController* controller = Ready()) Bind(*controller);
}

// Builds one binding per distinct path, shared by all states, and for each state a list of binding
// indices parallel to its tracks. With tracks Arm and Leg in state 0 and Leg in state 1, the
// bindings are Arm and Leg, and the lists are {0, 1} and {1}. The rest pose is whatever the parts
// hold at this moment.
void Animator::Bind(AnimatorController& controller) {
    _bound = true;
    _bindings.clear();
    _trackBindings.assign(controller.states.size(), {});
    Logger& log = Engine::Current().Log();
    for (std::size_t s = 0; s < controller.states.size(); ++s) {
        const AnimatorController::State& state = controller.states[s];
        for (const AnimationClip::Track& track : state.clip.tracks) {
            auto found = std::find_if(_bindings.begin(), _bindings.end(),
                                      [&](const Binding& binding) { return binding.path == track.path; });
            if (found == _bindings.end()) {
                Binding binding;
                binding.path = track.path;
                Transform* part = track.path.empty() ? &transform() : transform().Find(track.path);
                // A missing part still gets a binding, so the indices stay parallel to the tracks
                // and the warning comes once per path.
                if (!part) {
                    log.Warning("Animator on \"" + Name() + "\": no part at \"" + track.path + "\" (state \"" +
                                    state.name + "\"); its keys are ignored",
                                this);
                }
                binding.part = part;
                if (part) binding.rest = {part->LocalPosition(), part->LocalRotation(), part->LocalScale()};
                _bindings.push_back(std::move(binding));
                // push_back may move the storage, which makes the old iterator unusable.
                found = _bindings.end() - 1;
            }
            // The flags gather over all states: a channel keyed in one state is written in the
            // others too, which puts it back to rest there.
            found->position = found->position || !track.position.empty();
            found->rotation = found->rotation || !track.rotation.empty();
            found->scale = found->scale || !track.scale.empty();
            _trackBindings[s].push_back(static_cast<int>(found - _bindings.begin()));
        }
        if (!state.speedParameter.empty()) {
            const int parameter = controller.FindParameter(state.speedParameter);
            if (parameter < 0 || controller.parameters[static_cast<std::size_t>(parameter)].type !=
                                     AnimatorParameterType::Float) {
                log.Warning("Animator on \"" + Name() + "\": the speed parameter \"" + state.speedParameter +
                                "\" of state \"" + state.name + "\" is not a float parameter; ignored",
                            this);
            }
        }
    }
}

// Gives state seconds per second of animator time: speed 2 with a parameter at 0.5 yields 1. A
// speed that is not finite counts as 1, and an unusable parameter leaves the rate as it is.
double Animator::StateRate(const AnimatorController& controller, int state) const {
    const AnimatorController::State& data = controller.states[static_cast<std::size_t>(state)];
    double rate = std::isfinite(data.speed) ? data.speed : 1.0;
    if (!data.speedParameter.empty()) {
        const int parameter = controller.FindParameter(data.speedParameter);
        if (parameter >= 0 && static_cast<std::size_t>(parameter) < _values.size()) {
            const Value& value = _values[static_cast<std::size_t>(parameter)];
            if (value.type == AnimatorParameterType::Float && std::isfinite(value.number)) rate *= value.number;
        }
    }
    return rate;
}

// The kind is not tested against the mode, since the controller keeps only conditions that fit
// their parameter. An index outside _values fails, which also keeps TryTransitions from reaching
// past the list when it lowers triggers.
bool Animator::Holds(const AnimatorController::ResolvedCondition& condition) const {
    if (condition.parameter < 0 || static_cast<std::size_t>(condition.parameter) >= _values.size()) return false;
    const Value& value = _values[static_cast<std::size_t>(condition.parameter)];
    const bool isInt = value.type == AnimatorParameterType::Int;
    const double number = isInt ? static_cast<double>(value.whole) : static_cast<double>(value.number);
    switch (condition.mode) {
        case AnimatorConditionMode::If: return value.flag;
        case AnimatorConditionMode::IfNot: return !value.flag;
        case AnimatorConditionMode::Greater: return number > condition.threshold;
        case AnimatorConditionMode::Less: return number < condition.threshold;
        // The threshold is a float, so it is rounded for whole-number tests: 2.6 compares as 3.
        case AnimatorConditionMode::Equals: return value.whole == static_cast<int>(std::lround(condition.threshold));
        case AnimatorConditionMode::NotEqual:
            return value.whole != static_cast<int>(std::lround(condition.threshold));
    }
    return false;
}

// Fires at most one transition per call, the first in resolved order that passes, so any-state
// entries win over the state's own.
bool Animator::TryTransitions(AnimatorController& controller) {
    for (const AnimatorController::ResolvedTransition& transition : controller.Resolved()) {
        if (transition.from >= 0 && transition.from != _state) continue;
        // Without this, an any-state transition whose condition stays true would restart its
        // target on every step. A transition that names its source state may lead back to it
        // without the flag.
        if (transition.from < 0 && transition.to == _state && !transition.canTransitionToSelf) continue;
        if (transition.hasExitTime) {
            const float length = controller.states[static_cast<std::size_t>(_state)].clip.Length();
            // Progress is counted in clip lengths and does not wrap: in a 2 s clip an exit time of
            // 0.75 is reached at 1.5 s, and 1.5 at 3 s. A clip without length counts as played
            // once.
            const double played = length > 0.0f ? _stateTime / length : 1.0;
            if (played < transition.exitTime) continue;
        }
        // An empty list holds, which lets a transition run on its exit time alone.
        const bool holds = std::all_of(transition.conditions.begin(), transition.conditions.end(),
                                       [this](const auto& condition) { return Holds(condition); });
        if (!holds) continue;
        // Triggers are lowered only once everything holds, so a transition that fails leaves them
        // up for a later one.
        for (const auto& condition : transition.conditions) {
            Value& value = _values[static_cast<std::size_t>(condition.parameter)];
            if (value.type == AnimatorParameterType::Trigger) value.flag = false;
        }
        if (transition.duration > 0.0f) {
            if (_blend.active) {
                // Interrupted mid-blend: fade on from what is shown now.
                std::vector<PartPose> shown;
                // Must run before the blend and state change below, because it reads both.
                Evaluate(controller, shown);
                _blend.frozen = std::move(shown);
                _blend.fromState = -1;
            } else {
                _blend.fromState = _state;
                _blend.fromTime = _stateTime;
            }
            _blend.active = true;
            _blend.elapsed = 0.0f;
            _blend.duration = transition.duration;
        } else {
            _blend = Blend{};
        }
        _state = transition.to;
        _stateTime = 0.0;
        return true;
    }
    return false;
}

// Each entry starts at rest, so a channel the clip does not key, or a state index out of range,
// shows the rest pose and not leftovers from the vector's earlier use.
void Animator::Sample(const AnimatorController& controller, int state, double time,
                      std::vector<PartPose>& pose) const {
    pose.resize(_bindings.size());
    for (std::size_t i = 0; i < _bindings.size(); ++i) pose[i] = _bindings[i].rest;
    if (state < 0 || static_cast<std::size_t>(state) >= _trackBindings.size()) return;
    const AnimationClip& clip = controller.states[static_cast<std::size_t>(state)].clip;
    const float clipTime = clip.ClipTime(time);
    const std::vector<int>& targets = _trackBindings[static_cast<std::size_t>(state)];
    for (std::size_t k = 0; k < clip.tracks.size() && k < targets.size(); ++k) {
        const AnimationClip::Track& track = clip.tracks[k];
        PartPose& part = pose[static_cast<std::size_t>(targets[k])];
        Vector3 value;
        if (AnimationClip::Sample(track.position, clipTime, value)) part.position = value;
        if (AnimationClip::Sample(track.rotation, clipTime, value)) part.rotation = Quaternion::Euler(value);
        if (AnimationClip::Sample(track.scale, clipTime, value)) part.scale = value;
    }
}

// Changes nothing in the animator, so TryTransitions can also use it for a snapshot mid-fade. The
// duration test guards the division below.
void Animator::Evaluate(const AnimatorController& controller, std::vector<PartPose>& pose) const {
    Sample(controller, _state, _stateTime, pose);
    if (!_blend.active || _blend.duration <= 0.0f) return;
    std::vector<PartPose> from;
    if (_blend.fromState >= 0) {
        Sample(controller, _blend.fromState, _blend.fromTime, from);
    } else {
        from = _blend.frozen;
    }
    // 0 shows the old pose and 1 the new: 0.1 s into a 0.25 s fade gives 0.4.
    const float weight = Mathf::Clamp01(_blend.elapsed / _blend.duration);
    for (std::size_t i = 0; i < pose.size() && i < from.size(); ++i) {
        pose[i].position = Vector3::Lerp(from[i].position, pose[i].position, weight);
        pose[i].rotation = Quaternion::Slerp(from[i].rotation, pose[i].rotation, weight);
        pose[i].scale = Vector3::Lerp(from[i].scale, pose[i].scale, weight);
    }
}

void Animator::Apply(const std::vector<PartPose>& pose) {
    for (std::size_t i = 0; i < _bindings.size() && i < pose.size(); ++i) {
        Transform* part = _bindings[i].part.Get();
        if (!part) continue;
        // Channels that no state keys are not written, so other code can move them freely.
        if (_bindings[i].position) part->SetLocalPosition(pose[i].position);
        if (_bindings[i].rotation) part->SetLocalRotation(pose[i].rotation);
        if (_bindings[i].scale) part->SetLocalScale(pose[i].scale);
    }
}

// Transitions are tried first, so a state entered now already plays for this step. With a 0.25 s
// fade and 0.1 s steps, elapsed runs 0.1, 0.2, 0.3; the third step ends the blend and shows the
// new state alone.
void Animator::Advance(AnimatorController& controller, float deltaTime) {
    if (_state < 0 || static_cast<std::size_t>(_state) >= controller.states.size()) return;
    if (!_bound) Bind(controller);
    TryTransitions(controller);
    _stateTime += deltaTime * StateRate(controller, _state);
    if (_blend.active) {
        // The outgoing state keeps playing at its own rate while it fades; a frozen pose has no
        // clock to move.
        if (_blend.fromState >= 0) _blend.fromTime += deltaTime * StateRate(controller, _blend.fromState);
        // Counts animator time, so the states' own speeds do not change the length of a fade.
        _blend.elapsed += deltaTime;
        if (_blend.elapsed >= _blend.duration) _blend = Blend{};
    }
    Evaluate(controller, _scratch);
    Apply(_scratch);
}

void Animator::Update() {
    AnimatorController* controller = Ready();
    if (!controller) return;
    // A speed that is not finite counts as 1, which keeps NaN out of the state clocks.
    const float step = Engine::Current().Clock().DeltaTime() * (std::isfinite(_speed) ? _speed : 1.0f);
    Advance(*controller, step);
}

void Animator::Reflect(Fields& fields) {
    fields.Field("controller", _controller);
    fields.Field("speed", _speed);
    // Messages carry the trigger's name as a string; an argument of another type is ignored
    // without a warning.
    fields.Method("SetTrigger", [this](const MessageArg& arg) {
        if (const auto* name = std::get_if<std::string>(&arg)) SetTrigger(*name);
    });
    fields.Method("ResetTrigger", [this](const MessageArg& arg) {
        if (const auto* name = std::get_if<std::string>(&arg)) ResetTrigger(*name);
    });
}

}  // namespace blush
