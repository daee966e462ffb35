/*
 * Fills one engine's type registry and loaders area by area, then ties debug drawing to the end of
 * its frame. All state goes into the engine passed in; nothing is held in globals here.
 */
#include "engine/EngineServices.h"

#include "engine/anim/AnimationTypes.h"
#include "engine/core/Engine.h"
#include "engine/paint/PaintTypes.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/platform/OutsideSdkSettings.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/RenderTypes.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/UiTypes.h"
#include "engine/vcam/VirtualCameraServices.h"

namespace blush {

namespace {

// The frame attachments of the engine's own services, kept for the run.
struct ServiceHooks {
    Subscription debugDraw;
};

}  // namespace

void InstallEngineServices(Engine& engine) {
    RegisterRenderTypes(engine.Types());
    InstallRenderLoaders(engine);
    RegisterUiTypes(engine.Types());
    RegisterPhysicsTypes(engine.Types());
    RegisterTweenTypes(engine.Types());
    RegisterAnimationTypes(engine.Types());
    RegisterParticleTypes(engine.Types());
    RegisterPaintTypes(engine.Types());
    InstallVirtualCameraServices(engine);
    OutsideSdkSettings::Register(engine.Types());
    // The subscription lives in the engine's statics because a local one would be gone when this
    // function returns, while the handler is needed in every later frame.
    ServiceHooks& hooks = engine.Statics<ServiceHooks>();
    hooks.debugDraw = engine.AddPhaseHandler(FramePhase::EndOfFrame, [] { DebugDraw::EndFrame(); });
}

}  // namespace blush
