#include "game/makeup/scoring/AccuracyText.h"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace blush {

namespace {

bool Overlaps(const Rect& a, const Rect& b) {
    return a.XMin() < b.XMax() && b.XMin() < a.XMax() && a.YMin() < b.YMax() && b.YMin() < a.YMax();
}

}  // namespace

Rect AccuracyText::ScreenRect() const {
    const RectTransform* rect = GetComponent<RectTransform>();
    const RectTransform* parent = rect ? rect->ParentRect() : nullptr;
    if (!rect || !parent) return Rect{};
    // At full size: the display itself pops up from scale 0.
    const float scale = parent->transform().LossyScale().x;
    const Rect local = rect->GetRect();
    const Vector3 origin = transform().Position();
    return Rect{origin.x + local.x * scale, origin.y + local.y * scale, local.width * scale, local.height * scale};
}

void AccuracyText::PlaceBeside(const Rect& region, const std::vector<Rect>& keepOut) {
    RectTransform* rect = GetComponent<RectTransform>();
    const RectTransform* parent = rect ? rect->ParentRect() : nullptr;
    const Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    if (!parent || !canvas || canvas->RootCanvas()->renderMode != RenderMode::ScreenSpaceOverlay) {
        Engine::Current().Log().Error("AccuracyText on \"" + Name() + "\": not under a rect of an overlay canvas; the display stays where it is",
                                      this);
        return;
    }
    const float scale = parent->transform().LossyScale().x;
    const Rect local = rect->GetRect();
    const float width = local.width * scale;
    const float height = local.height * scale;
    const float gap = _gap * scale;
    const Screen& screen = Engine::Current().ScreenInfo();
    const float screenWidth = static_cast<float>(screen.Width());
    const float screenHeight = static_cast<float>(screen.Height());

    const float left = std::clamp(region.Center().x - width / 2.0f, gap, std::max(gap, screenWidth - gap - width));
    const std::array<Rect, 2> sides{Rect{left, region.YMax() + gap, width, height},
                                    Rect{left, region.YMin() - gap - height, width, height}};
    std::optional<Rect> chosen;
    for (const Rect& side : sides) {
        if (side.YMin() < 0.0f || side.YMax() > screenHeight) continue;
        const bool clear = std::none_of(keepOut.begin(), keepOut.end(), [&](const Rect& r) { return Overlaps(side, r); });
        if (clear) {
            chosen = side;
            break;
        }
        if (!chosen) chosen = side;
    }
    if (!chosen) {
        const bool above = screenHeight - region.YMax() >= region.YMin();
        const float bottom = above ? std::min(region.YMax() + gap, screenHeight - height) : std::max(region.YMin() - gap - height, 0.0f);
        chosen = Rect{left, bottom, width, height};
    }

    // Move the pivot by the difference between where the rect is and where it should be.
    const Vector3 origin = transform().Position();
    const Vector2 now{origin.x + local.x * scale, origin.y + local.y * scale};
    const Vector2 shift{(chosen->x - now.x) / scale, (chosen->y - now.y) / scale};
    rect->SetAnchoredPosition(rect->AnchoredPosition() + shift);
}

void AccuracyText::Reflect(Fields& fields) {
    fields.Field("text", text);
    fields.Field("addText", addText);
    fields.Field("_gap", _gap);
}

}  // namespace blush
