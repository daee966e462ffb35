#include "ui/loading/LoadingSquareAnimation.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "ui/loading/RectPlacement.h"

namespace blush {

namespace {

Image* ImageOfChild(Transform& parent, int index) {
    if (index >= parent.ChildCount()) return nullptr;
    return parent.GetChild(index)->gameObject().GetComponent<Image>();
}

}  // namespace

void LoadingSquareAnimation::Start() {
    if (colors.empty()) {
        Engine::Current().Log().Error("LoadingSquareAnimation: colors is empty; the squares need at least one colour",
                                      this);
        return;
    }
    if (!FindSquares()) return;
    StartCoroutine(Run());
}

bool LoadingSquareAnimation::FindSquares() {
    Transform& own = transform();
    pivot = own.Find("Pivot");
    corner = pivot ? pivot->Find("Corner") : nullptr;
    images.assign(kSquareCount, Ref<Image>());
    for (int k = 1; k < kSquareCount; ++k) images[static_cast<std::size_t>(k)] = ImageOfChild(own, k - 1);
    if (own.ChildCount() > 3) images[0] = ImageOfChild(*own.GetChild(3), 1);
    const bool squares = std::all_of(images.begin(), images.end(), [](const Ref<Image>& image) { return bool(image); });
    if (!pivot || !corner || !squares) {
        Engine::Current().Log().Error(
            "LoadingSquareAnimation: expected images on children 0 to 2 and a child 3 with a second child's image, "
            "a child \"Pivot\" and its child \"Corner\"; the squares stay still",
            this);
        return false;
    }
    positions.clear();
    for (const Ref<Image>& image : images) positions.push_back(image->transform().Position());
    return true;
}

Color LoadingSquareAnimation::TakeColor() {
    const int count = static_cast<int>(colors.size());
    colorIndex = ((colorIndex % count) + count) % count;
    const Color color = colors[static_cast<std::size_t>(colorIndex)];
    colorIndex = (colorIndex + 1) % count;
    return color;
}

Routine LoadingSquareAnimation::Run() {
    const Color first = TakeColor();
    for (const Ref<Image>& image : images) image->color = first;
    for (;;) co_await OneLoop();
}

Routine LoadingSquareAnimation::OneLoop() {
    corner->SetLocalScale(Vector3::One);
    for (int k = 1; k < kSquareCount; ++k) RectPlacement::MoveUnder(images[static_cast<std::size_t>(k)]->transform(), *corner);
    const Tween shrink = DOScale(*corner, Vector3::One * kShrunkScale, scaleDownDuration).SetEase(Ease::InQuad);
    co_await shrink.AwaitCompletion();

    DOLocalRotateBy(*pivot, Vector3{0.0f, 0.0f, -1.0f}, kQuarterTurn, rotationDuration).SetEase(Ease::OutQuart);
    const Color next = TakeColor();
    DOColor(*images[0], next, rotationDuration * 0.5f);
    for (int k = 1; k < kSquareCount; ++k) images[static_cast<std::size_t>(k)]->color = next;
    co_await WaitForSeconds{kTurnShareBeforeSpreading * rotationDuration};

    for (int k = 1; k < kSquareCount; ++k) RectPlacement::MoveUnder(images[static_cast<std::size_t>(k)]->transform(), transform());
    std::rotate(positions.begin(), positions.begin() + 1, positions.end());
    for (int k = 1; k < kSquareCount; ++k) {
        Transform& square = images[static_cast<std::size_t>(k)]->transform();
        RectPlacement::PlaceAt(square, positions[static_cast<std::size_t>(k)]);
        DOScale(square, Vector3::One, scaleUpDuration).SetEase(Ease::OutQuart);
    }
    co_await WaitForSeconds{scaleUpDuration};
}

void LoadingSquareAnimation::Reflect(Fields& fields) {
    fields.Field("scaleDownDuration", scaleDownDuration);
    fields.Field("scaleUpDuration", scaleUpDuration);
    fields.Field("rotationDuration", rotationDuration);
    fields.Field("colors", colors);
    fields.Field("colorIndex", colorIndex);
}

}  // namespace blush
