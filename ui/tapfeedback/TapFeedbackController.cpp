#include "ui/tapfeedback/TapFeedbackController.h"

#include "engine/core/Asset.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/flow/LevelManager.h"
#include "ui/tapfeedback/TapFeedback.h"

namespace blush {

void TapFeedbackController::Awake() {
    const Ref<TapFeedbackController> self = this;
    _levelStartHandler = LevelManager::LevelStart().Add([self] {
        Engine& engine = Engine::Current();
        if (self && engine.InputState().GetMouseButtonDown(0)) self->_levelStartPressFrame = engine.Clock().FrameCount();
    });
    particleQueue.clear();
    particleList.clear();
    if (!particleTemplate) {
        Engine::Current().Log().Error("TapFeedbackController: no particleTemplate; presses show no effect", this);
        return;
    }
    for (int i = 0; i < kParticleCount; ++i) {
        GameObject* clone = Instantiate(particleTemplate, &transform());
        TapFeedback* effect = clone ? clone->GetComponent<TapFeedback>() : nullptr;
        if (!effect) {
            if (clone) Destroy(clone);
            Engine::Current().Log().Error("TapFeedbackController: particleTemplate \"" + particleTemplate->Name() +
                                              "\" has no TapFeedback on its root; presses show no effect",
                                          this);
            particleQueue.clear();
            particleList.clear();
            return;
        }
        effect->InitParticle(particleColor.ToColor(), timeCurve, animationTime, size);
        if (!effect->OwnMaterial()) {
            // The effect has said what it lacks; the other clones would say it again.
            Destroy(clone);
            for (const Ref<TapFeedback>& made : particleList) {
                if (made) Destroy(made->GetGameObject());
            }
            particleQueue.clear();
            particleList.clear();
            return;
        }
        particleQueue.emplace_back(effect);
        particleList.emplace_back(effect);
    }
}

void TapFeedbackController::Update() {
    Engine& engine = Engine::Current();
    const Input& input = engine.InputState();
    if (!input.GetMouseButtonDown(0)) return;
    // The UI's dispatch runs before the clocks advance, so a start from it reads the last frame.
    const bool startedByThisPress = _levelStartPressFrame >= engine.Clock().FrameCount() - 1;
    if (!LevelManager::IsLevelPlaying() || startedByThisPress) PlayParticle(input.MousePosition());
}

void TapFeedbackController::OnDestroy() { LevelManager::LevelStart().Remove(_levelStartHandler); }

void TapFeedbackController::PlayParticle(const Vector3& position) {
    if (particleQueue.empty()) return;
    const Ref<TapFeedback> next = particleQueue.front();
    particleQueue.pop_front();
    if (next) next->PlayParticle(position);
    particleQueue.push_back(next);
}

void TapFeedbackController::UpdateParticles() {
    for (const Ref<TapFeedback>& effect : particleList) {
        if (effect) effect->InitParticle(particleColor.ToColor(), timeCurve, animationTime, size);
    }
}

void TapFeedbackController::Reflect(Fields& fields) {
    fields.Field("animationTime", animationTime);
    fields.Field("size", size);
    fields.Field("timeCurve", timeCurve);
    fields.Field("particleTemplate", particleTemplate);
    fields.Field("particleColor", particleColor);
    fields.Method("UpdateParticles", [this](const MessageArg&) { UpdateParticles(); });
}

}  // namespace blush
