#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "framework/FrameworkTypes.h"
#include "framework/pool/ObjectPooler.h"
#include "game/GameTypes.h"
#include "game/flow/EventManager.h"
#include "game/makeup/pots/DetectColorManager.h"
#include "game/makeup/hints/ParticleManager.h"
#include "game/makeup/hints/PoofParticle.h"
#include "tests/support/Recorder.h"

namespace blush::test {

inline constexpr int kBodyLayer = 9;
inline constexpr int kRootBurst = 3;
inline constexpr int kChildBurst = 2;

// A one-shot burst that outlives the test's frames, so each play shows as exactly its burst. It
// does not play by itself on activation: only the puff plays it.
inline ParticleSystem* AddBurst(GameObject& object, int burst) {
    auto* system = object.AddComponent<ParticleSystem>();
    system->main().playOnAwake = false;
    system->main().loop = false;
    system->main().duration = 1.0f;
    system->main().startLifetime = 30.0f;
    system->emission().rateOverTime = 0.0f;
    system->emission().burstCount = burst;
    return system;
}

// The painting station as the puffs see it: the main camera looking down +z at the customer's
// body (a box on the layer "Body") and a pot beside it (on "Default"), the hub, the detected
// colour and an object pool whose "Poof" copies carry a PoofParticle with a system on the root
// and one on an active child (and one on an inactive child, which is not part of the puff).
class PuffScene {
public:
    explicit PuffScene(int poolSize = 2, bool withPool = true) {
        RegisterFrameworkTypes(engine.Types());
        RegisterGameTypes(engine.Types());  // pool copies are cloned by type name
        engine.Layers().SetName(kBodyLayer, "Body");
        GameObject* camera = GameObject::Create("MainCamera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>();
        hub = GameObject::Create("EventManager")->AddComponent<EventManager>();
        detector = GameObject::Create("DetectColor")->AddComponent<DetectColorManager>();
        detector->SetDetectedColor(Color{0.2f, 0.4f, 0.6f, 1.0f});

        body = GameObject::Create("Body");
        body->SetLayer(kBodyLayer);
        body->transform().SetPosition({0.0f, 0.0f, 5.0f});
        body->AddComponent<BoxCollider>()->SetSize({2.0f, 2.0f, 1.0f});
        pot = GameObject::Create("Pot");
        pot->transform().SetPosition({3.0f, 0.0f, 5.0f});
        pot->AddComponent<BoxCollider>()->SetSize({1.0f, 1.0f, 1.0f});

        poofTemplate = GameObject::Create("Poof");
        poofTemplate->SetActive(false);
        AddBurst(*poofTemplate, kRootBurst);
        GameObject* smoke = GameObject::Create("Smoke");
        smoke->transform().SetParent(&poofTemplate->transform(), false);
        AddBurst(*smoke, kChildBurst);
        GameObject* spare = GameObject::Create("Spare");
        spare->transform().SetParent(&poofTemplate->transform(), false);
        spare->SetActive(false);
        AddBurst(*spare, 5);
        poofTemplate->AddComponent<PoofParticle>();

        pooler = GameObject::Create("ObjectPooler")->AddComponent<ObjectPooler>();
        if (withPool) pooler->AddToPool("Poof", poofTemplate, poolSize);
        puffs = GameObject::Create("ParticleManager")->AddComponent<ParticleManager>();
        engine.Step();
    }

    // Points at the centre of an object's face towards the camera.
    void PointAt(const GameObject* object) {
        const Vector3 screen = Camera::Main()->WorldToScreenPoint(object->transform().Position());
        engine.InputState().SetPointerPosition({screen.x, screen.y});
    }
    void Hold(bool held) { engine.InputState().SetPointerPressed(held); }

    // The "Poof" copies, oldest first.
    std::vector<GameObject*> Copies() const {
        std::vector<GameObject*> copies;
        for (const auto& entry : pooler->PoolDictionary()) {
            if (entry.tag != "Poof") continue;
            for (const auto& copy : entry.queue) copies.push_back(copy.Get());
        }
        return copies;
    }
    int PuffLines() const {
        int count = 0;
        for (const auto& line : log.lines) count += line.type == LogType::Info && line.text == "instantiate" ? 1 : 0;
        return count;
    }
    // Runs frames until a puff appears (at most `limit`); how many it took, or -1.
    int FramesUntilPuff(int limit) {
        const int before = PuffLines();
        for (int i = 1; i <= limit; ++i) {
            engine.Step();
            if (PuffLines() > before) return i;
        }
        return -1;
    }
    // Runs `frames` frames; the frame numbers in which a puff appeared.
    std::vector<std::int64_t> RunAndListPuffFrames(int frames) {
        std::vector<std::int64_t> puffFrames;
        for (int i = 0; i < frames; ++i) {
            const int before = PuffLines();
            engine.Step();
            if (PuffLines() > before) puffFrames.push_back(engine.Clock().FrameCount());
        }
        return puffFrames;
    }

    Engine engine{QuietOptions()};
    LogCapture log{engine};
    EventManager* hub = nullptr;
    DetectColorManager* detector = nullptr;
    GameObject* body = nullptr;
    GameObject* pot = nullptr;
    GameObject* poofTemplate = nullptr;
    ObjectPooler* pooler = nullptr;
    ParticleManager* puffs = nullptr;
};

}  // namespace blush::test
