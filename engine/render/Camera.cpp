#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace blush {

namespace {

// The conversions run in double so that a round trip through them comes back to within a
// float's rounding, even for pixel coordinates in the thousands.
struct Double3 {
    double x = 0.0, y = 0.0, z = 0.0;
};

Double3 Widen(const Vector3& v) {
    return {v.x, v.y, v.z};
}
Vector3 Narrow(const Double3& v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}
double Dot(const Double3& a, const Double3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Replaces a divisor that is zero, negative or NaN with 1, so an empty viewport yields finite
// numbers.
double Positive(double value) {
    return value > 0.0 ? value : 1.0;
}

float AspectOf(const Rect& pixels) {
    return pixels.width > 0.0f && pixels.height > 0.0f ? pixels.width / pixels.height : 1.0f;
}

Vector3 ViewportToPixels(const Vector3& viewport, const Rect& pixels) {
    return Narrow({pixels.x + static_cast<double>(viewport.x) * pixels.width,
                   pixels.y + static_cast<double>(viewport.y) * pixels.height, viewport.z});
}

Logger& Log() {
    return Engine::Current().Log();
}

// The engine's main camera as last looked up, and the scene version it was found at.
struct MainCameraCache {
    std::uint64_t version = std::numeric_limits<std::uint64_t>::max();
    Ref<Camera> camera;
};

}  // namespace

// The camera's placement: its position and the world directions of its axes.
struct Camera::Frame {
    Double3 position, right, up, forward;

    // Normalises the rotation first, since the axis formulas below hold for unit quaternions; an
    // all-zero one becomes the identity instead of dividing by zero.
    explicit Frame(const Transform& transform) : position(Widen(transform.Position())) {
        const Quaternion q = transform.Rotation();
        double x = q.x, y = q.y, z = q.z, w = q.w;
        const double norm = std::sqrt(x * x + y * y + z * z + w * w);
        if (norm > 0.0) {
            x /= norm, y /= norm, z /= norm, w /= norm;
        } else {
            x = y = z = 0.0, w = 1.0;
        }
        // These are the rotated unit x, y and z axes. A quarter turn about y (y = w = 0.7071)
        // gives right = (0, 0, -1) and forward = (1, 0, 0).
        right = {1.0 - 2.0 * (y * y + z * z), 2.0 * (x * y + z * w), 2.0 * (x * z - y * w)};
        up = {2.0 * (x * y - z * w), 1.0 - 2.0 * (x * x + z * z), 2.0 * (y * z + x * w)};
        forward = {2.0 * (x * z + y * w), 2.0 * (y * z - x * w), 1.0 - 2.0 * (x * x + y * y)};
    }

    // The axes are perpendicular and of unit length, so three dot products undo the rotation
    // without a matrix inverse. The position is subtracted first, in double, to keep small offsets
    // exact far from the origin.
    Double3 ToView(const Vector3& world) const {
        const Double3 d{world.x - position.x, world.y - position.y, world.z - position.z};
        return {Dot(d, right), Dot(d, up), Dot(d, forward)};
    }
    Double3 ToWorldDirection(const Double3& view) const {
        return {right.x * view.x + up.x * view.y + forward.x * view.z,
                right.y * view.x + up.y * view.y + forward.y * view.z,
                right.z * view.x + up.z * view.y + forward.z * view.z};
    }
    Double3 ToWorld(const Double3& view) const {
        const Double3 offset = ToWorldDirection(view);
        return {position.x + offset.x, position.y + offset.y, position.z + offset.z};
    }
};

Camera::Camera() = default;
Camera::~Camera() = default;

const Camera::Frame& Camera::CurrentFrame() const {
    const Transform& placement = transform();
    placement.LocalToWorldMatrix();
    if (!_frame) {
        _frame = std::make_unique<Frame>(placement);
    } else if (_framePlacement != placement.PlacementVersion()) {
        *_frame = Frame(placement);
    } else {
        return *_frame;
    }
    _framePlacement = placement.PlacementVersion();
    return *_frame;
}

double Camera::TanHalfFieldOfView() const {
    // The cache starts as NaN, which matches nothing.
    if (!(_tanFieldOfView == _fieldOfView)) {
        _tanHalf = std::tan(0.5 * static_cast<double>(_fieldOfView) * Mathf::kDeg2Rad);
        _tanFieldOfView = _fieldOfView;
    }
    return _tanHalf;
}

Camera* Camera::Main() {
    Engine& engine = Engine::Current();
    MainCameraCache& cache = engine.Statics<MainCameraCache>();
    if (cache.version == engine.SceneVersion())
        return cache.camera.Get();
    Camera* found = nullptr;
    for (Camera* camera : engine.FindObjectsOfType<Camera>()) {
        if (camera->Enabled() && camera->gameObject().CompareTag("MainCamera")) {
            found = camera;
            break;
        }
    }
    cache.camera = found;
    cache.version = engine.SceneVersion();
    return found;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> cameras = Engine::Current().FindObjectsOfType<Camera>();
    std::erase_if(cameras, [](const Camera* camera) { return !camera->Enabled(); });
    return cameras;
}

void Camera::SetFieldOfView(float degrees) {
    _fieldOfView = degrees;
    Validate();
}

void Camera::SetOrthographicSize(float size) {
    _orthographicSize = size;
    Validate();
}

// Both planes are stored before the check, so a pair is judged as a whole. Going from 0.3 and 1000
// to 2000 and 3000 one plane at a time would find near beyond far and overwrite far.
void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    _nearClipPlane = nearPlane;
    _farClipPlane = farPlane;
    Validate();
}

void Camera::SetViewportRect(const Rect& rect) {
    _viewportRect = rect;
    Validate();
}

// The range checks are written as negated comparisons because a NaN fails every comparison and so
// lands in the correcting branch.
void Camera::Validate() {
    const auto complain = [this](const std::string& text) {
        Log().Error("Camera on \"" + Name() + "\": " + text, this);
    };
    if (!(_fieldOfView > 0.0f && _fieldOfView < 180.0f)) {
        // NaN needs its own case, as clamp would hand it back unchanged. Otherwise the nearest
        // usable angle is taken: 0 becomes 1 and 200 becomes 179.
        const float fixed =
            std::isnan(_fieldOfView) ? 60.0f : std::clamp(_fieldOfView, 1.0f, 179.0f);
        complain("the field of view must lie between 0 and 180 degrees, got " +
                 std::to_string(_fieldOfView) + "; using " + std::to_string(fixed));
        _fieldOfView = fixed;
    }
    if (_orthographicSize == 0.0f || !std::isfinite(_orthographicSize)) {
        complain("the orthographic size must be a number other than 0, got " +
                 std::to_string(_orthographicSize) + "; using 5");
        _orthographicSize = 5.0f;
    }
    if (!(_nearClipPlane > 0.0f) || !std::isfinite(_nearClipPlane)) {
        complain("the near clip plane must be in front of the camera, got " +
                 std::to_string(_nearClipPlane) + "; using 0.01");
        _nearClipPlane = 0.01f;
    }
    // Must follow the near plane's correction, because it compares with the corrected value: near
    // -1 and far 0.005 end as 0.01 and 1000.01.
    if (!(_farClipPlane > _nearClipPlane) || !std::isfinite(_farClipPlane)) {
        complain("the far clip plane must lie beyond the near one (" +
                 std::to_string(_nearClipPlane) + "), got " + std::to_string(_farClipPlane) +
                 "; using " + std::to_string(_nearClipPlane + 1000.0f));
        _farClipPlane = _nearClipPlane + 1000.0f;
    }
    // The rect is clamped to the target silently, as a viewport larger than its target is.
    const auto unit = [](float value) {
        return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    };
    const Rect& r = _viewportRect;
    // Sorting the edges first turns a rect with negative width or height the right way round; then
    // each edge is clamped, so -0.5..1.5 becomes 0..1.
    _viewportRect =
        Rect::MinMaxRect(unit(std::min(r.XMin(), r.XMax())), unit(std::min(r.YMin(), r.YMax())),
                         unit(std::max(r.XMin(), r.XMax())), unit(std::max(r.YMin(), r.YMax())));
}

Vector2 Camera::TargetSize() const {
    if (const RenderTexture* texture = _targetTexture.Get()) {
        return {static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    }
    const Screen& screen = Engine::Current().ScreenInfo();
    return {static_cast<float>(screen.Width()), static_cast<float>(screen.Height())};
}

Rect Camera::PixelRect() const {
    const Vector2 size = TargetSize();
    return Rect{_viewportRect.x * size.x, _viewportRect.y * size.y, _viewportRect.width * size.x,
                _viewportRect.height * size.y};
}

float Camera::Aspect() const {
    return AspectOf(PixelRect());
}

Matrix4x4 Camera::ProjectionMatrix() const {
    if (_orthographic) {
        const float halfWidth = _orthographicSize * Aspect();
        return Matrix4x4::Ortho(-halfWidth, halfWidth, -_orthographicSize, _orthographicSize,
                                _nearClipPlane, _farClipPlane);
    }
    return Matrix4x4::Perspective(_fieldOfView, Aspect(), _nearClipPlane, _farClipPlane);
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Frame& frame = CurrentFrame();
    const Double3 axes[3] = {frame.right, frame.up, frame.forward};
    Matrix4x4 result = Matrix4x4::Identity;
    for (int row = 0; row < 3; ++row) {
        result.m[0][row] = static_cast<float>(axes[row].x);
        result.m[1][row] = static_cast<float>(axes[row].y);
        result.m[2][row] = static_cast<float>(axes[row].z);
        result.m[3][row] = static_cast<float>(-Dot(axes[row], frame.position));
    }
    return result;
}

// Uses unit scale instead of the transform's own, to stay the inverse of WorldToCameraMatrix.
Matrix4x4 Camera::CameraToWorldMatrix() const {
    return Matrix4x4::TRS(transform().Position(), transform().Rotation(), Vector3::One);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    return WorldToViewportPoint(world, Aspect());
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world, double aspect) const {
    const Double3 view = CurrentFrame().ToView(world);
    double halfHeight = _orthographicSize;
    if (!_orthographic) {
        // A point in the eye's own plane has no projection; treat it as just in front.
        const double depth = view.z != 0.0 ? view.z : 1e-12;
        halfHeight = depth * TanHalfFieldOfView();
    }
    return Narrow(
        {0.5 + 0.5 * view.x / (halfHeight * aspect), 0.5 + 0.5 * view.y / halfHeight, view.z});
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const double aspect = Aspect();
    const double depth = viewport.z;
    const double halfHeight =
        _orthographic ? _orthographicSize
                      : depth * TanHalfFieldOfView();
    const Double3 view{(2.0 * viewport.x - 1.0) * halfHeight * aspect,
                       (2.0 * viewport.y - 1.0) * halfHeight, depth};
    return Narrow(CurrentFrame().ToWorld(view));
}

// Measured from the camera's own rect: with x = 960 and width 960, pixel 1440 becomes 0.5. Pixels
// outside the rect give values outside 0..1; nothing is clamped.
Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    const Rect pixels = PixelRect();
    return Narrow({(static_cast<double>(screen.x) - pixels.x) / Positive(pixels.width),
                   (static_cast<double>(screen.y) - pixels.y) / Positive(pixels.height), screen.z});
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    return ViewportToPixels(viewport, PixelRect());
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    // One look at the target's size serves both steps.
    const Rect pixels = PixelRect();
    return ViewportToPixels(WorldToViewportPoint(world, AspectOf(pixels)), pixels);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    const Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, _nearClipPlane});
    const double tanHalf = TanHalfFieldOfView();
    // In view space: straight ahead for an orthographic camera, through the point at depth 1
    // for a perspective one.
    const Double3 view = _orthographic ? Double3{0.0, 0.0, 1.0}
                                       : Double3{(2.0 * viewport.x - 1.0) * tanHalf * Aspect(),
                                                 (2.0 * viewport.y - 1.0) * tanHalf, 1.0};
    return Ray(onNear, Narrow(CurrentFrame().ToWorldDirection(view)));
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

void Camera::Reflect(Fields& fields) {
    fields.Field("orthographic", _orthographic);
    fields.Field("fieldOfView", _fieldOfView);
    fields.Field("orthographicSize", _orthographicSize);
    fields.Field("nearClipPlane", _nearClipPlane);
    fields.Field("farClipPlane", _farClipPlane);
    fields.Field("clearFlags", _clearFlags);
    fields.Field("backgroundColor", _backgroundColor);
    fields.Field("depth", _depth);
    // Stored signed, so that -1 reads as every layer.
    std::int64_t mask = static_cast<std::int32_t>(_cullingMask);
    // Going through a signed 32-bit value writes 0xffffffff as -1; the cast back after reading
    // wraps -1 to 0xffffffff again.
    fields.Field("cullingMask", mask);
    fields.Field("rect", _viewportRect);
    fields.Field("targetTexture", _targetTexture);
    // Validation waits until all fields are in, since the far plane is checked against the near
    // one.
    if (fields.Reading()) {
        _cullingMask = static_cast<std::uint32_t>(mask);
        Validate();
    }
}

}  // namespace blush
