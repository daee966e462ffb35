#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "game/makeup/CharPosition.h"

namespace blush {

class Fields;
class PaintableTexture;
class Renderer;
class Texture;
class Transform;

// One face region, in painting order: its paint layer, mask, target colour, the renderer whose
// material MatIndex is measured, the camera station, its type and the hint material's index.
struct PaintableObject {
    Ref<::blush::PaintableTexture> PaintableTexture;
    Ref<Texture> Mask;  // set from the paint layer's starting texture when the region manager is created
    ::blush::Color Color;
    Ref<::blush::Renderer> Renderer;
    int MatIndex = 0;
    Ref<Transform> CamPosition;
    CharPosition Type = CharPosition::Lips;
    int TipIndex = 0;

    void Reflect(Fields& fields);
};

}  // namespace blush
