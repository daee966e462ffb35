#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/render/Ray.h"
#include "engine/render/RenderTexture.h"

namespace blush {

// What a camera does to its target before drawing.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

template <>
struct EnumNames<CameraClearFlags> {
    static constexpr EnumName kNames[] = {
        {0, "Skybox"}, {1, "SolidColor"}, {2, "Depth"}, {3, "Nothing"}};
};

// A view of the scene from its object's position and rotation (scale is ignored), looking
// along its forward (+z) axis. It draws into a part of the screen (the viewport rect, 0..1) or
// of a render texture, cameras with a higher depth on top.
//
// Coordinates: screen points are pixels from the bottom-left corner of the screen (or of the
// target texture), viewport points are 0..1 over the camera's own rect; in both, z is the
// distance along the view axis (depth in front of the camera), in world units.
class Camera final : public Component {
public:
    Camera();
    ~Camera() override;

    // The first enabled camera on an active object tagged "MainCamera", in scene order;
    // nullptr when there is none. Kept from one call to the next until the engine's scene
    // version changes (a camera enabled, disabled, added or destroyed, a tag set, ...).
    static Camera* Main();
    // Every enabled camera on an active object, in scene order.
    static std::vector<Camera*> AllCameras();

    bool Orthographic() const { return _orthographic; }
    void SetOrthographic(bool orthographic) { _orthographic = orthographic; }
    // Vertical field of view in degrees, in (0, 180).
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees);
    // Half the view's height in world units (orthographic); not 0.
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size);
    // Distances along the view axis; 0 < near < far (a perspective needs near > 0).
    float NearClipPlane() const { return _nearClipPlane; }
    float FarClipPlane() const { return _farClipPlane; }
    void SetClipPlanes(float nearPlane, float farPlane);

    CameraClearFlags ClearFlags() const { return _clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { _clearFlags = flags; }
    const Color& BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(const Color& color) { _backgroundColor = color; }
    // Draw order: cameras with a lower depth draw first.
    float Depth() const { return _depth; }
    void SetDepth(float depth) { _depth = depth; }
    // The layers this camera draws (a LayerMask value).
    std::uint32_t CullingMask() const { return _cullingMask; }
    void SetCullingMask(std::uint32_t mask) { _cullingMask = mask; }

    // The part of the target drawn to, normalised (0, 0, 1, 1 = all of it); clamped to 0..1.
    const Rect& ViewportRect() const { return _viewportRect; }
    void SetViewportRect(const Rect& rect);
    // nullptr draws to the screen.
    RenderTexture* TargetTexture() const { return _targetTexture.Get(); }
    void SetTargetTexture(RenderTexture* texture) { _targetTexture = texture; }

    // The viewport in pixels of the target (the screen or the target texture).
    Rect PixelRect() const;
    float PixelWidth() const { return PixelRect().width; }
    float PixelHeight() const { return PixelRect().height; }
    // Width over height of the viewport (1 for an empty one).
    float Aspect() const;

    // View space to clip space (see Matrix4x4::Perspective and Ortho).
    Matrix4x4 ProjectionMatrix() const;
    // World to view space: the inverse of the camera's position and rotation.
    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 CameraToWorldMatrix() const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    // z is the distance in front of the camera at which the point is wanted.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // The ray from the near plane through a point (z ignored): from the eye outwards for a
    // perspective, along the view axis for an orthographic camera.
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    // "orthographic", "fieldOfView", "orthographicSize", "nearClipPlane", "farClipPlane",
    // "clearFlags", "backgroundColor", "depth", "cullingMask" (-1 = every layer), "rect",
    // "targetTexture". Values out of range are logged and corrected.
    void Reflect(Fields& fields) override;

private:
    // Logs and corrects values that no view can use (as read from a file).
    void Validate();
    // The target's size in pixels.
    Vector2 TargetSize() const;

    struct Frame;
    // The camera's world placement, recomputed only when its transform's placement version
    // moved on.
    const Frame& CurrentFrame() const;
    // tan(field of view / 2), recomputed only when the field of view changed.
    double TanHalfFieldOfView() const;
    Vector3 WorldToViewportPoint(const Vector3& world, double aspect) const;

    bool _orthographic = false;
    float _fieldOfView = 60.0f;
    float _orthographicSize = 5.0f;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000.0f;
    CameraClearFlags _clearFlags = CameraClearFlags::SolidColor;
    Color _backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    float _depth = 0.0f;
    std::uint32_t _cullingMask = 0xffffffffu;
    Rect _viewportRect{0.0f, 0.0f, 1.0f, 1.0f};
    Ref<RenderTexture> _targetTexture;
    mutable std::unique_ptr<Frame> _frame;
    mutable std::uint64_t _framePlacement = 0;
    mutable float _tanFieldOfView = std::numeric_limits<float>::quiet_NaN();
    mutable double _tanHalf = 0.0;
};

}  // namespace blush
