#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Asset.h"
#include "engine/core/Reflection.h"

namespace blush {

// The kind of an animator parameter.
enum class AnimatorParameterType { Float, Int, Bool, Trigger };

template <>
struct EnumNames<AnimatorParameterType> {
    static constexpr EnumName kNames[] = {{0, "Float"}, {1, "Int"}, {2, "Bool"}, {3, "Trigger"}};
};

// How a transition condition tests its parameter: If / IfNot for triggers and bools, Greater /
// Less for floats and ints, Equals / NotEqual for ints.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

template <>
struct EnumNames<AnimatorConditionMode> {
    static constexpr EnumName kNames[] = {{0, "If"},   {1, "IfNot"},  {2, "Greater"},
                                          {3, "Less"}, {4, "Equals"}, {5, "NotEqual"}};
};

// The data of an animator (a data asset, "data/<Name>.json" of type "AnimatorController"):
// parameters with their defaults, states that each play a pose clip, and the transitions
// between them. Animators share one controller and keep their own parameter values and state.
class AnimatorController final : public DataAsset {
public:
    struct Parameter {
        std::string name;
        AnimatorParameterType type = AnimatorParameterType::Float;
        // The starting value: the number for floats and ints (rounded), non-zero for bools.
        float defaultValue = 0.0f;
        void Reflect(Fields& fields);
    };

    struct State {
        std::string name;
        AnimationClip clip;
        float speed = 1.0f;
        // A float parameter that multiplies `speed`; empty: none.
        std::string speedParameter;
        void Reflect(Fields& fields);
    };

    struct Condition {
        std::string parameter;
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        float threshold = 0.0f;
        void Reflect(Fields& fields);
    };

    struct Transition {
        // The state it leaves, or any state when `fromAnyState`.
        std::string from;
        bool fromAnyState = false;
        std::string to;
        // Every condition must hold; triggers among them are consumed when the transition fires.
        std::vector<Condition> conditions;
        // Cross-fade length in seconds of animator time.
        float duration = 0.25f;
        // When set, the transition waits until the state has played `exitTime` of its length.
        bool hasExitTime = false;
        float exitTime = 1.0f;
        // Whether an any-state transition may restart the state it leads to.
        bool canTransitionToSelf = false;
        void Reflect(Fields& fields);
    };

    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> transitions;
    // The state an animator starts in; empty: the first state.
    std::string defaultState;

    // -1 when no state or parameter has that name.
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    int DefaultStateIndex() const;

    // A checked transition: its ends and parameters as indices.
    struct ResolvedCondition {
        int parameter = -1;
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        float threshold = 0.0f;
    };
    struct ResolvedTransition {
        int from = -1;  // -1: any state
        int to = -1;
        std::vector<ResolvedCondition> conditions;
        float duration = 0.0f;
        bool hasExitTime = false;
        float exitTime = 1.0f;
        bool canTransitionToSelf = false;
    };
    // The usable transitions, any-state ones first, each group in list order. Checked on first
    // use (and again after Invalidate): keys are put in time order, and a transition naming an
    // unknown state or parameter, testing a parameter in a way its kind does not allow, or
    // having neither conditions nor an exit time is logged once and left out.
    const std::vector<ResolvedTransition>& Resolved();
    // Call after editing the lists in code, so the next use checks them again.
    void Invalidate() { _checked = false; }

    // "parameters", "states", "transitions", "defaultState".
    void Reflect(Fields& fields) override;

private:
    void Check();
    bool ResolveCondition(const Condition& condition, std::size_t transition, ResolvedCondition& out);
    void Problem(const std::string& text);

    bool _checked = false;
    std::vector<ResolvedTransition> _resolved;
};

}  // namespace blush
