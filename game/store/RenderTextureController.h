#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace blush {

class Camera;
class RawImage;
class RenderTexture;

// Joins a preview camera or a raw image to a shared render texture. When it becomes active
// without `rt`, it loads one by the names around it (see TextureNameFor); its camera then
// renders into it, or else its raw image shows it in white.
class RenderTextureController final : public Component {
public:
    static constexpr const char* kContentTexture = "3DContentRenderTexture";
    static constexpr const char* kGiftBoxTexture = "3DGiftBoxRenderTexture";

    Ref<RenderTexture> rt;
    Ref<Camera> cam;
    Ref<RawImage> uiRenderer;

    // The gift-box texture when the parent's or grandparent's name contains "Gift"; else the
    // content texture when one of them contains "ContentRndSystem" or the own name contains
    // "3DContentRnd"; else none (empty). Case-sensitive.
    static std::string TextureNameFor(std::string_view ownName, std::string_view parentName,
                                      std::string_view grandparentName);

    void OnEnable() override;
    // "rt".
    void Reflect(Fields& fields) override;
};

}  // namespace blush
