#include "engine/ui/UiTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace blush {

void RegisterUiTypes(TypeRegistry& types) {
    types.RegisterComponent<Canvas>("Canvas");
    types.RegisterComponent<CanvasScaler>("CanvasScaler");
    types.RegisterComponent<CanvasGroup>("CanvasGroup");
    types.RegisterComponent<RectTransform>("RectTransform");
    types.RegisterComponent<Image>("Image");
    types.RegisterComponent<RawImage>("RawImage");
    types.RegisterComponent<Text>("Text");
    types.RegisterComponent<Outline>("Outline");
    types.RegisterComponent<Button>("Button");
    types.RegisterComponent<EventTrigger>("EventTrigger");
    types.RegisterComponent<EventSystem>("EventSystem");
    types.RegisterComponent<VerticalLayoutGroup>("VerticalLayoutGroup");
    types.RegisterComponent<ContentSizeFitter>("ContentSizeFitter");
    types.RegisterComponent<LayoutElement>("LayoutElement");
    types.RegisterComponent<RectMask2D>("RectMask2D");
}

}  // namespace blush
