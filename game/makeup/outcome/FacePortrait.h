#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace blush {

class Camera;
class RawImage;
class RenderTexture;
class Transform;

// A close-up of the customer's face for the outcome panels. The camera on its object looks at
// the point `_aim` (in `_face`'s local space) from `_distance` in front of it, along the face's
// forward axis, upright, and draws into a square render texture of `_resolution` texels that
// this component owns and every raw image of `_pictures` shows. The camera draws only while one
// of the pictures is shown, and follows the face every frame while it does.
//
// Without a camera on its object or without a face it logs an error and shows nothing.
class FacePortrait final : public Component {
public:
    FacePortrait();
    ~FacePortrait() override;

    // The texture the pictures show; nullptr before Awake or without a camera.
    RenderTexture* Texture() const { return _texture.get(); }
    // Whether the camera is drawing (one of the pictures is shown).
    bool IsDrawing() const;

    void Awake() override;
    void LateUpdate() override;
    // "_face" (a transform), "_pictures" (raw images), "_aim", "_distance" (world units),
    // "_resolution" (texels a side, 16 to 2048).
    void Reflect(Fields& fields) override;

private:
    bool AnyPictureShown() const;
    void Follow();

    Ref<Transform> _face;
    std::vector<Ref<RawImage>> _pictures;
    Vector3 _aim{0.0f, 0.1f, 0.0f};
    float _distance = 0.8f;
    int _resolution = 512;
    Ref<Camera> _camera;
    std::unique_ptr<RenderTexture> _texture;
};

}  // namespace blush
