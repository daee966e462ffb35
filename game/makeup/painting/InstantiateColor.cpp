#include "game/makeup/painting/InstantiateColor.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "framework/util/BetterWaitForSeconds.h"
#include "game/flow/EventManager.h"
#include "engine/render/MeshFilter.h"
#include "game/makeup/painting/CharPositionManager.h"
#include "game/makeup/pots/ColorManager.h"
#include "game/makeup/pots/DetectColorManager.h"
#include "game/makeup/pots/Splash.h"

namespace blush {

namespace {

const Vector3 kModelAway{0.0f, 0.0f, -23.0f};

}  // namespace

GameObject* InstantiateColor::ModelHolder() const {
    return _model.Get();
}

void InstantiateColor::Start() {
    if (Transform* holder = transform().Find(kModelHolder)) {
        _model = holder->GetGameObject();
        holder->SetLocalPosition(kModelAway);
    } else {
        Engine::Current().Log().Error("InstantiateColor on \"" + Name() + "\": no child \"" + kModelHolder +
                                          "\"; blobs are placed without a model holder",
                                      this);
    }

    EventManager& hub = *EventManager::Instance();
    const Ref<InstantiateColor> self(this);
    hub.StartMakeUp.Add([self] {
        if (self) self->MoveModel(Vector3::Zero);
    });
    hub.EndGameStart.Add([self] {
        if (self) self->MoveModel(kModelAway);
    });
    hub.FailGame.Add([self] {
        if (self) self->MoveModel(kModelAway);
    });
    hub.ColorPicked.Add([self](ColorContainer*) {
        if (self) self->OnColorPicked();
    });
}

void InstantiateColor::Update() {
    const Input& input = Engine::Current().InputState();
    if (input.GetMouseButtonDown(0)) {
        if (Ref<DetectColorManager> detector = DetectColorManager::Instance()) detector->DetectColor();
    }
    if (input.GetMouseButtonUp(0)) {
        if (_paintRoutine) StopCoroutine(*_paintRoutine);
        _paintRoutine.reset();
    }
    if (!_inputLock && !_paintRoutine && input.GetMouseButton(0)) _paintRoutine = StartCoroutine(PaintRoutine());
}

Routine InstantiateColor::PaintRoutine() {
    while (_colorAmount > 0 && !_inputLock) {
        // Awaited by name: awaiting the call itself lets the compiler copy the pooled wait.
        BetterWaitForSeconds::WaitForSeconds& wait = BetterWaitForSeconds::Wait(kPaintInterval);
        co_await wait;
        PaintOneBlob();
    }
}

void InstantiateColor::PaintOneBlob() {
    Camera* camera = Camera::Main();
    if (!camera) return;
    const Ray ray = camera->ScreenPointToRay(Engine::Current().InputState().MousePosition());
    RaycastHit hit;
    if (!Physics::Raycast(ray, hit, kRayLength, static_cast<std::uint32_t>(_paintMask))) return;
    if (!_collider || hit.gameObject != _collider->GetGameObject()) return;

    Ref<ColorManager> colors = ColorManager::Instance();
    GameObject* splashTemplate = colors ? colors->CurrentSplash() : nullptr;
    if (!splashTemplate) {
        if (!_reportedNoTemplate) {
            _reportedNoTemplate = true;
            Engine::Current().Log().Error("InstantiateColor on \"" + Name() +
                                              "\": no splash template has been picked; no blob is painted",
                                          this);
        }
        return;
    }
    // A finger on paint mixes, even where a new blob would not lie on the region.
    Mix(ray);
    if (!OnCurrentRegion(*camera, hit.point, *splashTemplate)) return;

    Transform* holder = _model ? &_model->transform() : nullptr;
    GameObject* blob = Instantiate(*splashTemplate, hit.point, Quaternion::Identity, holder);
    if (!blob) return;
    Transform& placed = blob->transform();
    placed.SetLocalEulerAngles({90.0f, static_cast<float>(Engine::Current().Rng().Range(0, 360)), 0.0f});
    _zOffset += kZOffsetStep;
    placed.SetLocalPosition(placed.LocalPosition() + Vector3{0.0f, _zOffset, 0.0f});

    if (Splash* splash = blob->GetComponent<Splash>()) {
        splash->Color = Color::Lerp(splash->Color, colors->CurrentColor(), _colorLerp);
        _colorLerp = Mathf::Clamp(_colorLerp + kColorLerpStep, 0.0f, 1.0f);
        splash->SetColor();
        if (Ref<DetectColorManager> detector = DetectColorManager::Instance()) detector->SetDetectedColor(splash->Color);
    }
    blob->SetLayer(Layer(kIgnorePaintLayer));
    Splats.emplace_back(blob);
    --_colorAmount;
}

void InstantiateColor::Mix(const Ray& ray) {
    RaycastHit hit;
    if (!Physics::Raycast(ray, hit, kRayLength, static_cast<std::uint32_t>(_blendMask))) return;
    if (!_colorLock || !hit.gameObject) return;
    const Splash* other = hit.gameObject->GetComponent<Splash>();
    ColorManager& colors = *ColorManager::Instance();
    if (!other || other->MatchColor == colors.CurrentMatchColor()) return;
    colors.SetColor(other->Color);
    _colorLerp = 0.0f;
    _colorLock = false;
}

bool InstantiateColor::OnCurrentRegion(const Camera& camera, const Vector3& point, const GameObject& splashTemplate) {
    if (!_keepToRegion) return true;
    Ref<CharPositionManager> regions = CharPositionManager::Instance();
    const PaintableObject* region = regions ? regions->CurrentRegion() : nullptr;
    // The blob as it will be drawn: lifted along its parent's up axis, across which its disc lies
    // (its local Euler angles are (90, r, 0)).
    const Vector3 lift{0.0f, _zOffset + kZOffsetStep, 0.0f};
    const Transform* holder = _model ? &_model->transform() : nullptr;
    const Vector3 centre = holder ? point + holder->TransformVector(lift) : point + lift;
    const Vector3 across = holder ? holder->TransformDirection(Vector3::Up) : Vector3::Up;
    const RegionCover::Answer answer = region ? _regionCover.Covers(*region, camera, centre, across, BlobRadius(splashTemplate))
                                              : RegionCover::Answer::Unknown;
    if (answer != RegionCover::Answer::Unknown) return answer == RegionCover::Answer::Inside;
    if (!_reportedUnknownRegion) {
        _reportedUnknownRegion = true;
        Engine::Current().Log().Error("InstantiateColor on \"" + Name() +
                                          "\": the current region has no mask or paint mesh to keep blobs to; they are made wherever the face is touched",
                                      this);
    }
    return true;
}

float InstantiateColor::BlobRadius(const GameObject& splashTemplate) const {
    const MeshFilter* filter = splashTemplate.GetComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
    if (!mesh) return 0.0f;
    const Vector3 extents = mesh->GetBounds().extents;
    Vector3 scale = splashTemplate.transform().LocalScale();
    if (_model) scale = Vector3::Scale(scale, _model->transform().LossyScale());
    return std::max(std::fabs(extents.x * scale.x), std::fabs(extents.y * scale.y));
}

void InstantiateColor::OnColorPicked() {
    _colorAmount = kColorAmount;
    _colorLock = true;
    const int defaultLayer = Layer(kDefaultLayer);
    for (const Ref<GameObject>& blob : Splats) {
        if (blob) blob->SetLayer(defaultLayer);
    }
}

void InstantiateColor::ClearFrame() {
    for (const Ref<GameObject>& blob : Splats) {
        if (blob) Destroy(blob.Get(), kClearDelay);
    }
    Splats.clear();
}

void InstantiateColor::MoveModel(const Vector3& localPosition) {
    if (_model) DOLocalMove(_model->transform(), localPosition, kModelMoveDuration);
}

int InstantiateColor::Layer(const char* name) {
    const int layer = LayerMask::NameToLayer(name);
    if (layer >= 0) return layer;
    if (!_reportedNoLayer) {
        _reportedNoLayer = true;
        Engine::Current().Log().Error(std::string("InstantiateColor: the project names no layer \"") + name +
                                          "\"; blobs stay on \"Default\"",
                                      this);
    }
    return 0;
}

void InstantiateColor::Reflect(Fields& fields) {
    fields.Field("_paintMask", _paintMask);
    fields.Field("_blendMask", _blendMask);
    fields.Field("_collider", _collider);
    fields.Field("_inputLock", _inputLock);
    fields.Field("_keepToRegion", _keepToRegion);
}

}  // namespace blush
