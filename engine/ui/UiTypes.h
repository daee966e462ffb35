#pragma once

namespace blush {

class TypeRegistry;

// Registers the UI components under the names scene files use: "Canvas", "CanvasScaler",
// "CanvasGroup", "RectTransform", "Image", "RawImage", "Text", "Outline", "Button",
// "EventTrigger", "EventSystem", "VerticalLayoutGroup", "ContentSizeFitter", "LayoutElement",
// "RectMask2D".
void RegisterUiTypes(TypeRegistry& types);

}  // namespace blush
