#include "engine/vcam/VirtualCameraRegistry.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/CameraKeepOut.h"
#include "engine/vcam/KeepOutSpace.h"
#include "engine/vcam/VirtualCamera.h"

namespace blush {

namespace {

template <class T>
void Remove(std::vector<Ref<T>>& list, const T& item) {
    // Drops empty handles along with the item, so an object that is gone does not stay in the
    // list.
    std::erase_if(list, [&item](const Ref<T>& entry) { return entry.Get() == &item || !entry; });
}

}  // namespace

VirtualCameraRegistry& VirtualCameraRegistry::Current() {
    return Engine::Current().Statics<VirtualCameraRegistry>();
}

void VirtualCameraRegistry::Install(Engine& engine) {
    // A held subscription means the step is attached; a second handler would advance blends and
    // noise twice per frame.
    if (_step)
        return;
    Engine* const owner = &engine;
    _step = engine.AddPhaseHandler(FramePhase::Cameras,
                                   [this, owner] { Update(*owner, owner->Clock().DeltaTime()); });
}

void VirtualCameraRegistry::Activate(VirtualCamera& camera) {
    // Removing first prevents duplicates and moves a live camera to the end: activating A in [A,
    // B] gives [B, A].
    Remove(_live, camera);
    _live.emplace_back(&camera);
}

void VirtualCameraRegistry::Deactivate(VirtualCamera& camera) {
    Remove(_live, camera);
}

VirtualCamera* VirtualCameraRegistry::MostRecent() const {
    for (auto entry = _live.rbegin(); entry != _live.rend(); ++entry) {
        if (VirtualCamera* camera = entry->Get())
            return camera;
    }
    return nullptr;
}

void VirtualCameraRegistry::AddBrain(CameraBrain& brain) {
    Remove(_brains, brain);
    _brains.emplace_back(&brain);
}

void VirtualCameraRegistry::RemoveBrain(CameraBrain& brain) {
    Remove(_brains, brain);
}

void VirtualCameraRegistry::AddKeepOut(CameraKeepOut& volume) {
    Remove(_keepOuts, volume);
    _keepOuts.emplace_back(&volume);
}

void VirtualCameraRegistry::RemoveKeepOut(CameraKeepOut& volume) {
    Remove(_keepOuts, volume);
}

void VirtualCameraRegistry::KeepOuts(KeepOutSpace& space) const {
    std::vector<KeepOutCapsule>& volumes = space.Volumes();
    volumes.clear();
    for (const Ref<CameraKeepOut>& entry : _keepOuts) {
        if (const CameraKeepOut* volume = entry.Get()) volumes.push_back(volume->WorldVolume());
    }
}

void VirtualCameraRegistry::Update(Engine& engine, float deltaTime) {
    // Index loops: an update that (de)activates a camera or brain changes the lists; a camera
    // that joins during the step is updated with it.
    for (std::size_t i = 0; i < _live.size(); ++i) {
        VirtualCamera* camera = _live[i].Get();
        if (!camera)
            continue;
        engine.Guard([camera, deltaTime] { camera->UpdateCamera(deltaTime); },
                     "VirtualCamera update", camera);
    }
    // Brains run after all the cameras because they read the poses computed above; the other order
    // would show them a frame late.
    for (std::size_t i = 0; i < _brains.size(); ++i) {
        CameraBrain* brain = _brains[i].Get();
        if (!brain)
            continue;
        engine.Guard([brain, deltaTime] { brain->UpdateBrain(deltaTime); }, "CameraBrain update",
                     brain);
    }
}

}  // namespace blush
