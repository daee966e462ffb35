/*
 * Works out where a sprite is drawn and which part of it a fill amount leaves visible. DrawRect
 * fits the sprite's aspect ratio into the object's rect, and FilledPolygon cuts that result into a
 * fan of points in local space. Linear fills shrink the rect from one side, while radial fills
 * walk its border by angle with EdgePoint. The sprite's texel size also serves as the preferred
 * size for layouts and as the native size.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace blush {

namespace {

// Where the ray from the centre of `rect` at `degrees` (counter-clockwise from +x) leaves it.
Vector2 EdgePoint(const Rect& rect, float degrees) {
    const float radians = degrees * Mathf::kDeg2Rad;
    const Vector2 direction{std::cos(radians), std::sin(radians)};
    const Vector2 half = rect.Size() * 0.5f;
    float reach = 1e30f;
    // The nearer of the vertical and horizontal sides ends the ray. An axis the ray barely moves
    // along is skipped to avoid dividing by almost zero: in a 100 by 50 rect, 0 degrees reaches 50
    // and 90 degrees reaches 25.
    if (Mathf::Abs(direction.x) > 1e-6f)
        reach = Mathf::Min(reach, half.x / Mathf::Abs(direction.x));
    if (Mathf::Abs(direction.y) > 1e-6f)
        reach = Mathf::Min(reach, half.y / Mathf::Abs(direction.y));
    return rect.Center() + direction * reach;
}

}  // namespace

void Image::SetFillAmount(float amount) {
    // A comparison with NaN is false, so NaN takes the zero branch.
    _fillAmount = amount > 0.0f ? Mathf::Min(amount, 1.0f) : 0.0f;
}

Rect Image::DrawRect() const {
    const RectTransform* rectTransform = GetRectTransform();
    Rect rect = rectTransform ? rectTransform->GetRect() : Rect{};
    const Sprite* shown = sprite.Get();
    // Both heights are divisors below, so without a usable one the rect is returned unfitted.
    if (!preserveAspect || !shown || shown->TextureRect().height <= 0.0f || rect.height == 0.0f)
        return rect;
    const float spriteAspect = shown->TextureRect().width / shown->TextureRect().height;
    const float rectAspect = rect.width / rect.height;
    const Vector2 center = rect.Center();
    // A sprite relatively wider than the rect keeps the full width and loses height: a 2:1 sprite
    // in a 100 by 100 rect becomes 100 by 50, then is centred again.
    if (spriteAspect > rectAspect) {
        rect.height = rect.width / spriteAspect;
    } else {
        rect.width = rect.height * spriteAspect;
    }
    rect.SetCenter(center);
    return rect;
}

std::vector<Vector2> Image::FilledPolygon() const {
    const Rect rect = DrawRect();
    const std::array<Vector2, 4> corners{
        Vector2{rect.XMin(), rect.YMin()}, Vector2{rect.XMax(), rect.YMin()},
        Vector2{rect.XMax(), rect.YMax()}, Vector2{rect.XMin(), rect.YMax()}};
    if (type == ImageType::Simple || _fillAmount >= 1.0f)
        return {corners.begin(), corners.end()};
    if (_fillAmount <= 0.0f)
        return {};
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        Rect part = rect;
        if (fillMethod == FillMethod::Horizontal) {
            part.width = rect.width * _fillAmount;
            if (fillOrigin == 1)
                part.x = rect.XMax() - part.width;
        } else {
            part.height = rect.height * _fillAmount;
            if (fillOrigin == 1)
                part.y = rect.YMax() - part.height;
        }
        return {Vector2{part.XMin(), part.YMin()}, Vector2{part.XMax(), part.YMin()},
                Vector2{part.XMax(), part.YMax()}, Vector2{part.XMin(), part.YMax()}};
    }
    // Radial: a fan from the centre, starting at the origin side and sweeping the filled angle.
    static constexpr float kStart[] = {270.0f, 0.0f, 90.0f, 180.0f};
    // Clamping keeps an out-of-range origin from reading past the four start angles.
    const float start = kStart[Mathf::Clamp(fillOrigin, 0, 3)];
    const float sweep = 360.0f * _fillAmount;
    const float direction = fillClockwise ? -1.0f : 1.0f;
    std::vector<Vector2> polygon{rect.Center(), EdgePoint(rect, start)};
    // Corners lie at the diagonals' angles; every one passed on the way is a vertex.
    const float diagonal = std::atan2(rect.height, rect.width) * Mathf::kRad2Deg;
    // The angles come from the rect's real proportions, so EdgePoint lands on the corners of a
    // non-square rect too.
    const std::array<float, 4> cornerAngles{diagonal, 180.0f - diagonal, 180.0f + diagonal,
                                            360.0f - diagonal};
    std::vector<std::pair<float, float>> passed;  // (distance swept, angle)
    for (float angle : cornerAngles) {
        float swept = fillClockwise ? start - angle : angle - start;
        // Wrapping makes the distance positive across the 0/360 seam: clockwise from 270, the
        // corner at 315 gives -45, which becomes 315 degrees of travel.
        swept = Mathf::Repeat(swept, 360.0f);
        // Strict bounds leave out corners that coincide with the start or end point, which are
        // added separately. In a square filled clockwise by 0.25 from the bottom, the sweep is 90
        // and only the corner at 225 is passed, at distance 45.
        if (swept > 0.0f && swept < sweep)
            passed.emplace_back(swept, angle);
    }
    // Corners must follow in the order they are met, or the outline would cross itself.
    std::sort(passed.begin(), passed.end());
    for (const auto& corner : passed)
        polygon.push_back(EdgePoint(rect, corner.second));
    polygon.push_back(EdgePoint(rect, start + direction * sweep));
    // A clockwise sweep yields clockwise points; reversing all but the centre restores the
    // counter-clockwise order promised to callers.
    if (fillClockwise)
        std::reverse(polygon.begin() + 1, polygon.end());
    return polygon;
}

void Image::SetNativeSize() {
    RectTransform* rectTransform = GetRectTransform();
    const Sprite* shown = sprite.Get();
    if (!rectTransform || !shown)
        return;
    // The anchors are brought together first so that the size delta alone determines the size.
    rectTransform->SetAnchorMax(rectTransform->AnchorMin());
    rectTransform->SetSizeDelta(shown->TextureRect().Size());
}

float Image::PreferredWidth() const {
    return sprite ? sprite->TextureRect().width : 0.0f;
}
float Image::PreferredHeight() const {
    return sprite ? sprite->TextureRect().height : 0.0f;
}

void Image::Reflect(Fields& fields) {
    Graphic::Reflect(fields);
    fields.Field("sprite", sprite);
    fields.Field("type", type);
    fields.Field("fillMethod", fillMethod);
    fields.Field("fillAmount", _fillAmount);
    fields.Field("fillOrigin", fillOrigin);
    fields.Field("fillClockwise", fillClockwise);
    fields.Field("preserveAspect", preserveAspect);
    // Reading writes the field directly, so the value is passed through the setter to clamp it.
    if (fields.Reading())
        SetFillAmount(_fillAmount);
}

}  // namespace blush
