#include "engine/platform/Haptics.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/math/TextForm.h"

namespace blush {

namespace {

struct HapticsState {
    std::vector<Haptics::Request> requests;
    bool initialized = false;
    // Cleared by StopContinuous and Release, but not when the time runs out, so it has to be read
    // together with the end time.
    bool continuousPlaying = false;
    // On the same scale as the clock's RealNanos; it has meaning only while continuousPlaying is
    // set.
    std::int64_t continuousEndRealNs = 0;
};

HapticsState& State() { return Engine::Current().Statics<HapticsState>(); }

std::string EffectName(HapticEffect effect) { return std::string(EnumText(effect)); }

// NaN and both infinities become 0, so positive infinity does not become 1. The check comes first
// because std::clamp would pass NaN through.
float Clamp01(float value) { return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f; }

// Stores the request, writes its information line and, when it has a type, its trace line.
void Record(Haptics::Request request, std::string_view line) {
    Engine& engine = Engine::Current();
    request.frame = engine.Clock().FrameCount();
    engine.Log().Info(line);
    if (!request.type.empty()) engine.Tracing().Haptic(request.type);
    std::vector<Haptics::Request>& requests = engine.Statics<HapticsState>().requests;
    if (requests.size() >= Haptics::kKeptRequests)
        requests.erase(requests.begin(), requests.end() - (Haptics::kKeptRequests - 1));
    requests.push_back(std::move(request));
}

// Empty when the text is an AHAP pattern (a JSON object with a list "Pattern" of objects);
// otherwise what is wrong with it. Counts the pattern's events.
std::string CheckPattern(std::string_view text, std::string_view name, int& events) {
    std::string error;
    const auto tree = JsonTree::Parse(text, "AHAP pattern \"" + std::string(name) + "\"", error);
    if (!tree) return error;
    const rapidjson::Value& root = tree->Root();
    if (!root.IsObject()) return std::string("expected an object, found ") + JsonKind(root);
    const auto pattern = root.FindMember("Pattern");
    if (pattern == root.MemberEnd() || !pattern->value.IsArray()) return "expected a list \"Pattern\"";
    // Set only once the root is known to hold a list; on an earlier error the caller's value is
    // untouched.
    events = 0;
    for (const rapidjson::Value& entry : pattern->value.GetArray()) {
        if (!entry.IsObject()) return std::string("\"Pattern\": expected objects, found ") + JsonKind(entry);
        // Entries without "Event" are accepted but not counted: a list with one "Event" object and
        // one "ParameterCurve" object is valid and gives 1.
        if (entry.HasMember("Event")) ++events;
    }
    return {};
}

// Plays the fallback of a request that could not play as asked.
void FallBack(Haptics::Request request, const std::string& why) {
    request.fellBack = true;
    // A fallback of None leaves the type empty, and that is how Record knows to write no trace
    // line and PlayedTypes to skip the request.
    if (request.effect != HapticEffect::None) request.type = EffectName(request.effect);
    // Built before the request is moved away, since it reads the effect from it.
    const std::string line = "Haptic fallback " + EffectName(request.effect) + ": " + why;
    Record(std::move(request), line);
}

}  // namespace

void Haptics::Init() {
    HapticsState& state = State();
    if (state.initialized) return;
    state.initialized = true;
    Record(Request{.kind = RequestKind::Init}, "Haptics initialised");
}

void Haptics::Release() {
    HapticsState& state = State();
    if (!state.initialized) return;
    state.initialized = false;
    // Without this, a haptic still within its duration would count as playing after the release.
    state.continuousPlaying = false;
    Record(Request{.kind = RequestKind::Release}, "Haptics released");
}

bool Haptics::IsInitialized() { return State().initialized; }

void Haptics::PlayEffect(HapticEffect effect, bool fallbackVibration, bool rumble, int controllerId) {
    if (effect == HapticEffect::None) return;
    // An empty name marks a number outside the enum. Such a call is logged as an error and leaves
    // no record; None has a name and was already handled above.
    if (EnumText(effect).empty()) {
        Engine::Current().Log().Error("Haptics: no effect numbered " + ToText(static_cast<int>(effect)));
        return;
    }
    Request request{.kind = RequestKind::Effect,
                    .type = EffectName(effect),
                    .effect = effect,
                    .fallbackVibration = fallbackVibration,
                    .rumble = rumble,
                    .controllerId = controllerId};
    Record(std::move(request), "Haptic " + EffectName(effect));
}

void Haptics::PlayAdvanced(std::string_view ahapText, HapticEffect fallback, std::string_view patternName,
                           bool rumble) {
    // A fallback number without a name is treated as None, so FallBack never has to deal with an
    // unknown effect.
    if (EnumText(fallback).empty()) fallback = HapticEffect::None;
    Request request{.kind = RequestKind::Advanced, .effect = fallback, .pattern = std::string(patternName), .rumble = rumble};
    // For messages only; the request keeps the name as given, even when it is empty.
    const std::string shownName = patternName.empty() ? std::string("(unnamed)") : std::string(patternName);
    int events = 0;
    // The pattern is checked before the Init state, so malformed text is reported as an error even
    // when Init was not called.
    if (const std::string problem = CheckPattern(ahapText, shownName, events); !problem.empty()) {
        Engine::Current().Log().Error("Haptics: the advanced pattern " + shownName + " is malformed (" + problem +
                                      "); playing " + EffectName(fallback) + " instead");
        FallBack(std::move(request), "malformed pattern " + shownName);
        return;
    }
    if (!State().initialized) {
        FallBack(std::move(request), "advanced pattern " + shownName + " asked before Init");
        return;
    }
    request.type = patternName.empty() ? std::string("advanced") : "advanced:" + std::string(patternName);
    Record(std::move(request), "Haptic advanced pattern " + shownName + " (" + ToText(events) + " events)");
}

void Haptics::PlayContinuous(float intensity, float sharpness, float duration, HapticEffect fallback, bool rumble,
                             int controllerId) {
    if (EnumText(fallback).empty()) fallback = HapticEffect::None;
    const float seconds = std::isfinite(duration) ? std::max(duration, 0.0f) : 0.0f;
    Request request{.kind = RequestKind::Continuous,
                    .effect = fallback,
                    .intensity = Clamp01(intensity),
                    .sharpness = Clamp01(sharpness),
                    .duration = seconds,
                    .rumble = rumble,
                    .controllerId = controllerId};
    HapticsState& state = State();
    if (!state.initialized) {
        FallBack(std::move(request), "continuous haptic asked before Init");
        return;
    }
    request.type = "continuous";
    const std::string line = "Haptic continuous: intensity " + ToText(request.intensity) + ", sharpness " +
                             ToText(request.sharpness) + ", " + ToText(seconds) + " s";
    state.continuousPlaying = true;
    state.continuousEndRealNs = Time::Later(Engine::Current().Clock().RealNanos(), Time::ToNanos(seconds));
    Record(std::move(request), line);
}

// Needs no Init and leaves the old end time in place, which does no harm because the flag is
// tested first.
void Haptics::StopContinuous(bool rumble) {
    State().continuousPlaying = false;
    Record(Request{.kind = RequestKind::Stop, .type = "continuous-stop", .rumble = rumble}, "Haptic continuous stopped");
}

bool Haptics::IsContinuousPlaying() {
    const HapticsState& state = State();
    // The comparison is strict, so a haptic of zero duration never counts as playing.
    return state.continuousPlaying && Engine::Current().Clock().RealNanos() < state.continuousEndRealNs;
}

// A reference to the live list: later haptic calls append to it and ClearRequests empties it, so
// copy it to keep a snapshot.
const std::vector<Haptics::Request>& Haptics::Requests() { return State().requests; }

std::vector<std::string> Haptics::PlayedTypes() {
    std::vector<std::string> types;
    for (const Request& request : State().requests) {
        if (!request.type.empty()) types.push_back(request.type);
    }
    return types;
}

// Empties the history only; the Init state and a running continuous haptic are unaffected.
void Haptics::ClearRequests() { State().requests.clear(); }

}  // namespace blush
