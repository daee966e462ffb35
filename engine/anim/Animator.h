#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace blush {

class Transform;

// Plays an AnimatorController on the parts (child objects) of its object: keeps its own
// parameter values and current state, switches states through the controller's transitions,
// and every Update (game time times `speed`) writes the state's sampled pose into the parts' local
// placement, cross-fading over a transition's duration.
//
// Parameters are found by name or by StringToHash(name). An unknown parameter, or one used as
// the wrong kind, is logged as a warning and ignored (getters then give 0 / false).
class Animator final : public Component {
public:
    // A fixed 32-bit hash (FNV-1a of the name's bytes) as a signed number, the same in every run.
    static int StringToHash(std::string_view name);

    AnimatorController* controller() const { return _controller.Get(); }
    // Starts the controller afresh: default parameter values, its default state.
    void SetController(AnimatorController* controller);

    // Playback rate of the whole animator; 1 by default.
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }

    // The number of parameters of the controller (0 without one).
    int parameterCount();
    struct ParameterInfo {
        std::string name;
        int nameHash = 0;
        AnimatorParameterType type = AnimatorParameterType::Float;
    };
    std::vector<ParameterInfo> parameters();

    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name);
    float GetFloat(int id);
    // Bools; a trigger reads as a bool that is true while it is set.
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name);
    bool GetBool(int id);
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name);
    int GetInteger(int id);

    // The current state's name; empty without a controller or states.
    std::string CurrentStateName();
    // Seconds the current state has played (state time, after its speed).
    double CurrentStateTime() const { return _stateTime; }
    bool IsInTransition() const { return _blend.active; }
    // Jumps to a state at its start, without a cross-fade; an unknown name is logged and ignored.
    void Play(std::string_view stateName);
    // Finds the parts again and takes their current local placement as the rest pose (the pose
    // of every channel a state's clip does not key).
    void Rebind();

    void Update() override;
    // "controller" (a data asset name), "speed".
    void Reflect(Fields& fields) override;

private:
    struct Value {
        std::string name;
        int hash = 0;
        AnimatorParameterType type = AnimatorParameterType::Float;
        float number = 0.0f;  // floats
        int whole = 0;        // ints
        bool flag = false;    // bools and triggers
    };
    struct PartPose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale{1.0f, 1.0f, 1.0f};
    };
    struct Binding {
        std::string path;
        Ref<Transform> part;
        bool position = false;
        bool rotation = false;
        bool scale = false;
        PartPose rest;
    };
    struct Blend {
        bool active = false;
        int fromState = -1;  // -1: from the frozen pose
        double fromTime = 0.0;
        float elapsed = 0.0f;
        float duration = 0.0f;
        std::vector<PartPose> frozen;
    };

    // Brings the parameters and state in line with the controller (after it changed).
    AnimatorController* Ready();
    // The parameter of that name or hash and kind, or nullptr after a warning; with
    // `triggerAsBool` a trigger passes as a bool.
    Value* Find(std::string_view name, AnimatorParameterType type, const char* operation,
                bool triggerAsBool = false);
    Value* Find(int id, AnimatorParameterType type, const char* operation, bool triggerAsBool = false);
    Value* Check(Value* value, AnimatorParameterType type, const char* operation, const std::string& label,
                 bool triggerAsBool);
    void Bind(AnimatorController& controller);
    void Advance(AnimatorController& controller, float deltaTime);
    bool TryTransitions(AnimatorController& controller);
    bool Holds(const AnimatorController::ResolvedCondition& condition) const;
    double StateRate(const AnimatorController& controller, int state) const;
    void Sample(const AnimatorController& controller, int state, double time, std::vector<PartPose>& pose) const;
    void Evaluate(const AnimatorController& controller, std::vector<PartPose>& pose) const;
    void Apply(const std::vector<PartPose>& pose);

    Ref<AnimatorController> _controller;
    float _speed = 1.0f;

    std::uint64_t _readyFor = 0;  // instance id of the controller the values belong to
    std::vector<Value> _values;
    int _state = -1;
    double _stateTime = 0.0;
    Blend _blend;
    bool _bound = false;
    std::vector<Binding> _bindings;
    // For each state, for each track of its clip: the binding it drives (-1: none).
    std::vector<std::vector<int>> _trackBindings;
    std::vector<PartPose> _scratch;
};

}  // namespace blush
