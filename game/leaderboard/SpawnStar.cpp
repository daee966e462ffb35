#include "game/leaderboard/SpawnStar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/tween/TweenExtension.h"
#include "framework/util/RandomExtensions.h"
#include "game/flow/UIManager.h"
#include "game/leaderboard/LeaderboardUI.h"

namespace blush {

void SpawnStar::PlaceAt(const Vector3& worldPosition) {
    auto* own = gameObject().GetComponent<RectTransform>();
    RectTransform* parent = own ? own->ParentRect() : nullptr;
    if (!parent) {
        transform().SetPosition(worldPosition);
        return;
    }
    // The layout places a rect by its anchored position: centre the anchors and put the pivot
    // on the point.
    const Vector3 local = parent->transform().InverseTransformPoint(worldPosition);
    own->SetAnchors(Vector2{0.5f, 0.5f}, Vector2{0.5f, 0.5f});
    own->SetAnchoredPosition(Vector2{local.x, local.y} - parent->GetRect().Center());
    own->ApplyLayout();
}

void SpawnStar::SpawnStars(RectTransform& targetTR) {
    Ref<UIManager> ui = UIManager::Instance();
    Ref<LeaderboardUI> screen = ui ? ui->LeaderboardUI() : Ref<LeaderboardUI>();
    if (screen) transform().SetParent(&screen->transform(), true);
    PlaceAt(targetTR.transform().Position());
    for (int i = 0; i < transform().ChildCount(); ++i) {
        Transform* child = transform().GetChild(i);
        auto* star = child->gameObject().GetComponent<RectTransform>();
        if (!star) continue;
        star->SetAnchoredPosition(Vector2{});
        DOLocalRotate(star->transform(), Vector3{0.0f, 0.0f, 360.0f}, kSpinSeconds, RotateMode::Beyond360)
            .SetLoops(kSpins, LoopType::Incremental)
            .SetEase(Ease::Linear);
        const Vector3 direction = RandomExtensions::GetRandomDir();
        DOAnchorPos(*star, Vector2{direction.x, direction.y} * kFlyDistance, kFlySeconds);
        if (Image* image = child->gameObject().GetComponent<Image>()) TweenExtension::DOAlpha(*image, 0.0f, kFadeSeconds);
    }
}

}  // namespace blush
