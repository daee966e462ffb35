#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace blush {

class Image;
class Sprite;

// An inert button helper: it holds editor-set sprites and an image, and only subscribes an
// empty handler to region changes.
class ButtonController final : public Component {
public:
    void Start() override;
    void Reflect(Fields& fields) override;

private:
    std::vector<Ref<Sprite>> _sprites;
    Ref<Image> _button;
};

}  // namespace blush
