#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "framework/Singleton.h"
#include "game/makeup/painting/RegionCover.h"

namespace blush {

class Camera;
class GameObject;
class MeshCollider;
class Splash;
struct Ray;

// Drops paint blobs while the finger is held on the face. Each pick (ColorPicked) refills the
// paint amount to 30 blobs and re-arms mixing; a press starts the paint routine, which drops
// one blob every 0.025 s at the touched point of the face collider until the amount runs out or
// the finger lifts. A routine that ran dry stays in its handle, so painting resumes only after a
// new press. Painting over a blob of another colour family mixes once per pick. Blobs are
// children of the model holder (the child "ModelHolder"), which waits 23 units behind and comes
// forward on StartMakeUp. With `_keepToRegion` set, a blob is made only where, lifted as it will
// be, it lies wholly on the current region's mask as the camera sees it (RegionCover); a step
// whose blob would not makes none and uses no paint, like a step that misses the face, though
// a finger on another family's blob still mixes.
class InstantiateColor final : public Singleton<InstantiateColor> {
public:
    static constexpr int kColorAmount = 30;
    static constexpr float kPaintInterval = 0.025f;
    static constexpr float kRayLength = 100.0f;
    static constexpr float kZOffsetStep = 0.0005f;
    static constexpr float kColorLerpStep = 0.1f;
    static constexpr float kModelMoveDuration = 0.5f;
    static constexpr float kClearDelay = 0.01f;
    static constexpr const char* kModelHolder = "ModelHolder";
    static constexpr const char* kIgnorePaintLayer = "IgnorePaint";
    static constexpr const char* kDefaultLayer = "Default";

    // Blobs left for the current pick.
    int ColorAmount() const { return _colorAmount; }
    void SetColorAmount(int amount) { _colorAmount = amount; }
    void ResetColorAmount() { _colorAmount = kColorAmount; }
    // Destroys, 0.01 s later, every blob painted in this level (those in Splats), and empties
    // Splats. The pots' hidden splash clones are not blobs and stay.
    void ClearFrame();

    // While true no paint routine starts and a running one ends at its next step.
    bool InputLock() const { return _inputLock; }
    // Whether blobs are kept to the current region's mask.
    bool KeepToRegion() const { return _keepToRegion; }
    void SetKeepToRegion(bool keep) { _keepToRegion = keep; }
    void SetInputLock(bool locked) { _inputLock = locked; }
    // The blend factor from a blob's template colour towards the current colour.
    float ColorLerp() const { return _colorLerp; }
    // True from a pick until the first mix after it.
    bool ColorLock() const { return _colorLock; }
    // The cumulative lift of blobs above the face.
    float ZOffset() const { return _zOffset; }
    // Whether the paint-routine handle holds a routine (running, or ended by running dry).
    bool HasPaintRoutine() const { return _paintRoutine.has_value(); }
    GameObject* ModelHolder() const;

    // Every blob painted in this level, in painting order.
    std::vector<Ref<GameObject>> Splats;

    void Start() override;
    void Update() override;
    // "_paintMask", "_blendMask" (layer bits), "_collider" (the face's mesh collider),
    // "_inputLock", "_keepToRegion".
    void Reflect(Fields& fields) override;

private:
    Routine PaintRoutine();
    void PaintOneBlob();
    // Mixes the current colour with a blob of another family under the ray, once per pick.
    void Mix(const Ray& ray);
    void OnColorPicked();
    // Whether a blob of the template at `point` may be made: always without `_keepToRegion`,
    // otherwise when it lies on the current region's mask (or the region cannot tell).
    bool OnCurrentRegion(const Camera& camera, const Vector3& point, const GameObject& splashTemplate);
    // The radius of the template's disc as a blob under the model holder.
    float BlobRadius(const GameObject& splashTemplate) const;
    void MoveModel(const Vector3& localPosition);
    // The layer of that name; logged once (and Default used) when the project has none.
    int Layer(const char* name);

    std::int32_t _paintMask = static_cast<std::int32_t>(LayerMask::kDefaultRaycastLayers);
    std::int32_t _blendMask = static_cast<std::int32_t>(LayerMask::kDefaultRaycastLayers);
    Ref<MeshCollider> _collider;
    float _zOffset = 0.0f;
    std::optional<RoutineHandle> _paintRoutine;
    bool _colorLock = false;
    float _colorLerp = 0.0f;
    bool _inputLock = false;
    bool _keepToRegion = false;
    RegionCover _regionCover;
    int _colorAmount = 0;
    Ref<GameObject> _model;
    bool _reportedNoTemplate = false;
    bool _reportedNoLayer = false;
    bool _reportedUnknownRegion = false;
};

}  // namespace blush
