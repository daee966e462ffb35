#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/render/Ray.h"

namespace blush {

class Camera;
class UiRuntime;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

template <>
struct EnumNames<RenderMode> {
    static constexpr EnumName kNames[] = {
        {0, "ScreenSpaceOverlay"}, {1, "ScreenSpaceCamera"}, {2, "WorldSpace"}};
};

// The root of a tree of UI elements. A root canvas in screen-space overlay mode covers the
// screen: its rect is the screen size divided by the scale factor and one canvas unit is
// scaleFactor pixels, with its world origin at the screen centre and world units equal to
// screen pixels (z towards the screen). In screen-space camera mode the same rect is placed
// planeDistance in front of the camera so that it fills its view (overlay placement without
// a camera). A world-space canvas keeps its own Transform and rect and is hit through its
// camera. Canvases draw by sortingOrder (higher on top); a nested canvas shares its root's
// order unless it overrides sorting.
class Canvas final : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    // For a nested canvas: sort by its own sortingOrder instead of its root's.
    bool overrideSorting = false;
    // Screen pixels per canvas unit, for screen-space canvases (values <= 0 are taken as 1).
    float scaleFactor = 1.0f;
    // World units from the camera to a screen-space camera canvas.
    float planeDistance = 100.0f;
    // The camera that shows a screen-space camera canvas and turns screen points into rays for
    // a world-space one (none: the main camera, for world space).
    Ref<Camera> worldCamera;

    bool IsRootCanvas() const;
    // The outermost enabled canvas that holds this one (itself for a root).
    const Canvas* RootCanvas() const;
    // The canvas whose sortingOrder orders this one's graphics.
    const Canvas* SortingCanvas() const;
    // The camera that turns screen points into rays for this canvas; none for overlay.
    Camera* EventCamera() const;

    // The ray through a screen point (pixels, origin bottom left) in world space: along +z
    // through the point for overlay, from the event camera otherwise; none when a world-space
    // canvas has no camera.
    std::optional<Ray> ScreenPointToRay(const Vector2& screenPoint) const;

    // Places a root screen-space canvas for the current screen (its rect, position, rotation
    // and scale); does nothing for world space or nested canvases.
    void Sync();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~Canvas() override;
    // "renderMode", "sortingOrder", "overrideSorting", "scaleFactor", "planeDistance",
    // "worldCamera".
    void Reflect(Fields& fields) override;

private:
    UiRuntime* _runtime = nullptr;
};

}  // namespace blush
