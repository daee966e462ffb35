#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/paint/SphereBrush.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "tests/support/Recorder.h"

namespace blush::test {

// A texture of one colour.
inline std::unique_ptr<Texture2D> SolidTexture(int width, int height, Color32 color) {
    auto texture = std::make_unique<Texture2D>(width, height);
    texture->SetPixels32(std::vector<Color32>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), color));
    texture->Apply();
    return texture;
}

inline Color32 Texel(const Texture2D& texture, int x, int y) {
    return texture.PixelData()[static_cast<std::size_t>(y) * static_cast<std::size_t>(texture.Width()) +
                               static_cast<std::size_t>(x)];
}

// The result of blending `from` towards `to` by weight 0..255, as a stamp does.
inline Color32 Blend(Color32 from, Color32 to, int weight) {
    const int keep = 255 - weight;
    return {static_cast<std::uint8_t>((from.r * keep + to.r * weight + 127) / 255),
            static_cast<std::uint8_t>((from.g * keep + to.g * weight + 127) / 255),
            static_cast<std::uint8_t>((from.b * keep + to.b * weight + 127) / 255), 255};
}

// An engine with objects that carry a mesh, a renderer and a paintable texture, and a brush.
class PaintScene : public ::testing::Test {
protected:
    // An object showing `mesh` with a paintable texture that starts from `start` (may be null).
    PaintableTexture* Paintable(const std::string& name, const Mesh& mesh, Texture* start,
                                const Vector3& position = Vector3::Zero) {
        GameObject* object = GameObject::Create(name);
        object->transform().SetPosition(position);
        object->AddComponent<MeshFilter>()->SetSharedMesh(const_cast<Mesh*>(&mesh));
        object->AddComponent<MeshRenderer>()->SetSharedMaterial(&material);
        auto* paintable = object->AddComponent<PaintableTexture>();
        paintable->SetStartingTexture(start);
        return paintable;
    }

    SphereBrush* Brush(float radius, const Color& color) {
        auto* brush = GameObject::Create("Brush")->AddComponent<SphereBrush>();
        brush->SetRadius(radius);
        brush->SetBlendColor(color);
        return brush;
    }

    Engine engine{QuietOptions()};
    Material material;
    // A 1 m square in the xz plane facing +y, uv.x along +x and uv.y along +z.
    std::unique_ptr<Mesh> plane = MeshBuilder::Plane(1.0f, 1.0f, 1);
};

// The world point of texel (x, y)'s centre on an untransformed PaintScene::plane.
inline Vector3 PlanePoint(const Texture2D& texture, int x, int y) {
    return {(static_cast<float>(x) + 0.5f) / static_cast<float>(texture.Width()) - 0.5f, 0.0f,
            (static_cast<float>(y) + 0.5f) / static_cast<float>(texture.Height()) - 0.5f};
}

}  // namespace blush::test
