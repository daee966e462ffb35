/*
 * Plays the asynchronous start of the SDK with state kept among the engine's statics. Init records
 * the call, queues its callback and starts a routine unless an initialisation is already under
 * way. After the wait FinishInit settles the flags, logs the outcome and runs the queued
 * callbacks.
 */
#include "engine/platform/SocialSdk.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/math/TextForm.h"
#include "engine/platform/OutsideSdkSettings.h"

namespace blush {

namespace {

struct SocialSdkState {
    std::vector<SocialSdk::Call> calls;
    std::vector<std::function<void()>> waiting;  // completion callbacks of the running Init
    bool initialized = false;
    bool initializing = false;
};

SocialSdkState& State(Engine& engine) { return engine.Statics<SocialSdkState>(); }

void Record(Engine& engine, SocialSdk::Kind kind) {
    SocialSdkState& state = State(engine);
    // The flag is taken as it stands at the call, so the first Init is recorded as not
    // initialised.
    state.calls.push_back(SocialSdk::Call{kind, state.initialized, engine.Clock().FrameCount()});
}

void FinishInit(Engine& engine) {
    SocialSdkState& state = State(engine);
    // Cleared before the callbacks run, so an Init made from one of them starts a new routine
    // instead of joining this one.
    state.initializing = false;
    // Once set, the flag stays set: a repeated Init cannot undo it, whatever the settings say.
    state.initialized = state.initialized || OutsideSdkSettings::Of(engine).socialInitSucceeds;
    if (state.initialized) {
        engine.Log().Info("Social SDK: initialised");
    } else {
        engine.Log().Warning("Social SDK: initialisation failed");
    }
    // A callback may call Init again: it starts a fresh list.
    std::vector<std::function<void()>> callbacks = std::exchange(state.waiting, {});
    for (const auto& callback : callbacks) {
        // An empty callback is accepted by Init and skipped here.
        if (callback) engine.Guard(callback, "the social SDK's init callback");
    }
}

Routine CompleteInit(Engine* engine, double seconds) {
    co_await WaitForSecondsRealtime{seconds};
    FinishInit(*engine);
}

}  // namespace

bool SocialSdk::IsInitialized() { return State(Engine::Current()).initialized; }

void SocialSdk::Init(std::function<void()> onInitComplete) {
    Engine& engine = Engine::Current();
    SocialSdkState& state = State(engine);
    Record(engine, Kind::Init);
    state.waiting.push_back(std::move(onInitComplete));
    if (state.initializing) {
        engine.Log().Info("Social SDK: init asked while initialising; its callback joins the running one");
        return;
    }
    // Set before the test for a negative time. With -1 it therefore stays set, and later calls
    // join the queue and wait without end.
    state.initializing = true;
    // An initialised SDK waits 0 seconds but still goes through the routine, so the callback does
    // not run inside Init.
    const double seconds = state.initialized ? 0.0 : OutsideSdkSettings::Of(engine).socialInitSeconds;
    if (seconds < 0.0) {
        engine.Log().Info("Social SDK: init asked; set never to complete");
        return;
    }
    engine.Log().Info("Social SDK: init asked; completes in " + ToText(seconds) + " s");
    engine.Routines().Start(CompleteInit(&engine, seconds), nullptr);
}

void SocialSdk::ActivateApp() {
    Engine& engine = Engine::Current();
    Record(engine, Kind::ActivateApp);
    if (State(engine).initialized) {
        engine.Log().Info("Social SDK: app activated");
    } else {
        engine.Log().Warning("Social SDK: app activated before initialisation");
    }
}

const std::vector<SocialSdk::Call>& SocialSdk::Calls() { return State(Engine::Current()).calls; }

}  // namespace blush
