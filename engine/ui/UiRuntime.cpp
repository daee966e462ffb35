#include "engine/ui/UiRuntime.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace blush {

namespace {

// Adding an item twice keeps its first position, which matters where list order decides, as in
// CurrentEventSystem.
template <class T>
void AddOnce(std::vector<T>& list, T item) {
    if (std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}

// Keeps the order of the remaining items; removing an absent item does nothing.
template <class T>
void RemoveItem(std::vector<T>& list, T item) {
    std::erase(list, item);
}

// The position of an object in drawing order: the scene's load index, then the sibling index
// of each object from the root down. A prefix (an ancestor) draws before its descendants.
std::vector<int> HierarchyPath(const GameObject& object, const std::vector<Scene*>& scenes) {
    // Collected from the object up to its root, then the scene index, then reversed. An object
    // with sibling index 0 under a root with index 2 in the first scene gives {0, 2, 0}. A scene
    // not in the list gets the index past the last one and so sorts after the others.
    std::vector<int> path;
    for (const GameObject* o = &object; o; o = o->Parent())
        path.push_back(o->transform().GetSiblingIndex());
    const auto scene = std::find(scenes.begin(), scenes.end(), object.GetScene());
    path.push_back(static_cast<int>(scene - scenes.begin()));
    std::reverse(path.begin(), path.end());
    return path;
}

// Number of ancestors; 0 for a root object.
int Depth(const GameObject& object) {
    int depth = 0;
    for (const GameObject* o = object.Parent(); o; o = o->Parent())
        ++depth;
    return depth;
}

// The ray of one root canvas for the point being cast. An empty ray is stored too, so a canvas
// that yields none is asked once and its graphics are skipped.
struct CanvasRay {
    const Canvas* canvas;
    std::optional<Ray> ray;
};

// The parent sizes met during one ray cast: siblings share a parent, so the last one is
// usually the one asked for, and a size is worked out once instead of once per child.
class ParentSizes {
public:
    // Sizes are never refreshed, so an instance must not outlive the single cast it was made for.
    // A null parent counts as size zero and returns early, which also keeps it from matching the
    // initial null `_last`.
    Vector2 Of(const RectTransform* parent) {
        if (!parent)
            return Vector2::Zero;
        if (parent == _last)
            return _lastSize;
        for (const auto& [rect, size] : _known) {
            if (rect == parent)
                return Remember(parent, size);
        }
        const Vector2 size = parent->GetRect().Size();
        _known.emplace_back(parent, size);
        return Remember(parent, size);
    }

private:
    Vector2 Remember(const RectTransform* parent, const Vector2& size) {
        _last = parent;
        _lastSize = size;
        return size;
    }

    const RectTransform* _last = nullptr;
    Vector2 _lastSize;
    std::vector<std::pair<const RectTransform*, Vector2>> _known;
};

// Whether the ray passes through the rect of the graphic; where, when it does.
bool HitRect(const RectTransform& transform, const Rect& rect, const Ray& ray, float& distance,
             Vector3& point) {
    // Carrying three corners into world space lets the test follow the transform's rotation and
    // scale. `distance` and `point` may be written even when the result is false, so callers read
    // them only after a hit.
    const Matrix4x4& toWorld = transform.transform().LocalToWorldMatrix();
    const Vector3 origin = toWorld.MultiplyPoint3x4(Vector3{rect.XMin(), rect.YMin(), 0.0f});
    const Vector3 up = toWorld.MultiplyPoint3x4(Vector3{rect.XMin(), rect.YMax(), 0.0f}) - origin;
    const Vector3 right =
        toWorld.MultiplyPoint3x4(Vector3{rect.XMax(), rect.YMin(), 0.0f}) - origin;
    const float upLength = up.SqrMagnitude();
    const float rightLength = right.SqrMagnitude();
    // A rect without width or height has no plane to hit.
    if (upLength <= 0.0f || rightLength <= 0.0f)
        return false;
    const Vector3 normal = Vector3::Cross(right, up);
    const float facing = Vector3::Dot(ray.direction, normal);
    // A ray parallel to the plane would make the division below blow up.
    if (Mathf::Abs(facing) < 1e-12f)
        return false;
    // Measured in multiples of the ray's direction; a negative value means that the plane lies
    // behind the ray's origin.
    distance = Vector3::Dot(origin - ray.origin, normal) / facing;
    if (distance < 0.0f)
        return false;
    point = ray.GetPoint(distance);
    const Vector3 offset = point - origin;
    // Inside when the offset projects into [0, length) along both edges (compared before
    // dividing by the squared lengths).
    const float along = Vector3::Dot(offset, right);
    const float across = Vector3::Dot(offset, up);
    return along >= 0.0f && along < rightLength && across >= 0.0f && across < upLength;
}

}  // namespace

UiRuntime& UiRuntime::Of(Engine& engine) {
    UiRuntime& runtime = engine.Statics<UiRuntime>();
    // A null engine marks an instance that has not been attached yet, so the phase handlers are
    // added once per engine.
    if (!runtime._engine)
        runtime.Attach(engine);
    return runtime;
}

void UiRuntime::Attach(Engine& engine) {
    // Both handlers capture `this`, so the runtime must stay at its address while they are
    // subscribed.
    _engine = &engine;
    _inputPhase = engine.AddPhaseHandler(FramePhase::Input, [this] { ProcessInput(); });
    _layoutPhase = engine.AddPhaseHandler(FramePhase::Layout, [this] { RebuildLayout(); });
}

void UiRuntime::AddCanvas(Canvas* canvas) {
    AddOnce(_canvases, canvas);
    ++_canvasEpoch;
}

void UiRuntime::RemoveCanvas(Canvas* canvas) {
    RemoveItem(_canvases, canvas);
    ++_canvasEpoch;
}

void UiRuntime::AddGraphic(Graphic* graphic) {
    AddOnce(_graphics, graphic);
}
void UiRuntime::RemoveGraphic(Graphic* graphic) {
    RemoveItem(_graphics, graphic);
}
void UiRuntime::AddRect(RectTransform* rect) {
    AddOnce(_rects, rect);
}
void UiRuntime::RemoveRect(RectTransform* rect) {
    RemoveItem(_rects, rect);
}
void UiRuntime::AddEventSystem(EventSystem* system) {
    AddOnce(_eventSystems, system);
}
void UiRuntime::RemoveEventSystem(EventSystem* system) {
    RemoveItem(_eventSystems, system);
}
void UiRuntime::AddMask(RectMask2D* mask) {
    AddOnce(_masks, mask);
}
void UiRuntime::RemoveMask(RectMask2D* mask) {
    RemoveItem(_masks, mask);
}

std::optional<Rect> UiRuntime::ClipRectOf(const Graphic& graphic) const {
    if (_masks.empty())
        return std::nullopt;
    const GameObject* object = graphic.GetGameObject();
    if (!object)
        return std::nullopt;
    const Canvas* root = nullptr;
    std::optional<Rect> clip;
    // Few masks are enabled at once, so each ancestor is compared with every one of them
    // rather than searched for mask components.
    for (const GameObject* ancestor = object->Parent(); ancestor; ancestor = ancestor->Parent()) {
        for (const RectMask2D* mask : _masks) {
            if (mask->GetGameObject() != ancestor)
                continue;
            if (!root) {
                const Canvas* canvas = graphic.GetCanvas();
                if (!canvas)
                    return std::nullopt;
                root = canvas->RootCanvas();
            }
            const std::optional<Rect> rect = mask->ScreenRect(*root);
            if (!rect)
                continue;
            if (!clip) {
                clip = rect;
                continue;
            }
            const float xMin = Mathf::Max(clip->XMin(), rect->XMin());
            const float yMin = Mathf::Max(clip->YMin(), rect->YMin());
            const float xMax = Mathf::Min(clip->XMax(), rect->XMax());
            const float yMax = Mathf::Min(clip->YMax(), rect->YMax());
            clip = Rect::MinMaxRect(xMin, yMin, Mathf::Max(xMin, xMax), Mathf::Max(yMin, yMax));
        }
    }
    return clip;
}

void UiRuntime::AddLayoutController(Component* component, LayoutController* controller) {
    // The component is the key: a second entry for it is ignored, whatever controller comes with
    // it.
    for (const Controller& entry : _controllers) {
        if (entry.component == component)
            return;
    }
    _controllers.push_back({component, controller});
}

void UiRuntime::RemoveLayoutController(Component* component) {
    std::erase_if(_controllers,
                  [component](const Controller& entry) { return entry.component == component; });
}

// Registration order decides; a system whose object is already destroyed but still listed is
// passed over.
EventSystem* UiRuntime::CurrentEventSystem() const {
    for (EventSystem* system : _eventSystems) {
        if (!system->gameObject().IsDestroyed())
            return system;
    }
    return nullptr;
}

void UiRuntime::RaycastAll(const Vector2& screenPoint, std::vector<UiRaycastResult>& results) {
    results.clear();
    std::vector<CanvasRay> rays;
    ParentSizes parents;
    for (Graphic* graphic : _graphics) {
        if (!graphic->raycastTarget)
            continue;
        GameObject& object = graphic->gameObject();
        if (object.IsDestroyed())
            continue;
        Canvas* canvas = graphic->GetCanvas();
        RectTransform* rect = graphic->GetRectTransform();
        if (!canvas || !rect)
            continue;
        const Canvas* root = canvas->RootCanvas();
        auto cached = std::find_if(rays.begin(), rays.end(),
                                   [root](const CanvasRay& r) { return r.canvas == root; });
        if (cached == rays.end()) {
            rays.push_back({root, root->ScreenPointToRay(screenPoint)});
            cached = rays.end() - 1;
        }
        if (!cached->ray)
            continue;
        float distance = 0.0f;
        Vector3 point;
        const Rect local = rect->RectForParentSize(parents.Of(rect->ParentRect()));
        if (!HitRect(*rect, local, *cached->ray, distance, point))
            continue;
        const std::optional<Rect> clip = ClipRectOf(*graphic);
        if (clip && !clip->Contains(screenPoint))
            continue;
        if (!CanvasGroup::BlocksRaycastsAt(object))
            continue;
        const Canvas* sorting = canvas->SortingCanvas();
        results.push_back({&object, graphic, const_cast<Canvas*>(sorting), sorting->sortingOrder,
                           distance, point, screenPoint});
    }
    if (results.size() < 2)
        return;
    const std::vector<Scene*> scenes = _engine->LoadedScenes();
    std::vector<std::pair<std::vector<int>, UiRaycastResult>> keyed;
    keyed.reserve(results.size());
    for (const UiRaycastResult& result : results)
        keyed.emplace_back(HierarchyPath(*result.gameObject, scenes), result);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.second.sortingOrder != b.second.sortingOrder)
            return a.second.sortingOrder > b.second.sortingOrder;
        return a.first > b.first;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        results[i] = keyed[i].second;
}

std::vector<UiRaycastResult> UiRuntime::RaycastAll(const Vector2& screenPoint) {
    std::vector<UiRaycastResult> results;
    RaycastAll(screenPoint, results);
    return results;
}

// Uses the same two keys as RaycastAll but ascending, and takes in graphics that are not raycast
// targets.
std::vector<Graphic*> UiRuntime::GraphicsInDrawOrder() {
    const std::vector<Scene*> scenes = _engine->LoadedScenes();
    struct Entry {
        int sortingOrder;
        std::vector<int> path;
        Graphic* graphic;
    };
    std::vector<Entry> entries;
    for (Graphic* graphic : _graphics) {
        const Canvas* canvas = graphic->GetCanvas();
        if (!canvas || graphic->gameObject().IsDestroyed())
            continue;
        entries.push_back({canvas->SortingCanvas()->sortingOrder,
                           HierarchyPath(graphic->gameObject(), scenes), graphic});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.sortingOrder != b.sortingOrder)
            return a.sortingOrder < b.sortingOrder;
        return a.path < b.path;
    });
    std::vector<Graphic*> ordered;
    ordered.reserve(entries.size());
    for (const Entry& entry : entries)
        ordered.push_back(entry.graphic);
    return ordered;
}

void UiRuntime::SyncCanvases() {
    // Index loop: syncing a canvas never registers another, but stays safe if it did.
    for (std::size_t i = 0; i < _canvases.size(); ++i) {
        if (_canvases[i]->IsRootCanvas())
            _canvases[i]->Sync();
    }
}

void UiRuntime::ProcessInput() {
    // Canvases are placed first so that pointer events meet them where the current screen size
    // puts them.
    SyncCanvases();
    if (EventSystem* system = CurrentEventSystem())
        system->Process();
}

void UiRuntime::RebuildLayout() {
    SyncCanvases();
    if (!_controllers.empty()) {
        // Sizes flow down: parents before children, and on one object its own rect before its
        // children's. Sizes that flow up are worked out on demand by the layout sources.
        std::vector<std::pair<int, Controller>> ordered;
        ordered.reserve(_controllers.size());
        for (const Controller& entry : _controllers) {
            if (entry.component->gameObject().IsDestroyed())
                continue;
            // Doubling the depth leaves room for two ranks per level: at depth 1 a controller of
            // its own rect gets 2 and one of its children 3, ahead of rank 4 at depth 2. The
            // stable sort keeps registration order within a rank.
            const int rank = Depth(entry.component->gameObject()) * 2 +
                             (entry.controller->ControlsOwnRect() ? 0 : 1);
            ordered.emplace_back(rank, entry);
        }
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // The horizontal pass finishes for the whole tree before the vertical one starts, because
        // a height can depend on a final width, as with wrapped text. Each call is guarded on its
        // own.
        for (const auto& entry : ordered) {
            _engine->Guard([&] { entry.second.controller->SetLayoutHorizontal(); },
                           "SetLayoutHorizontal", entry.second.component);
        }
        for (const auto& entry : ordered) {
            _engine->Guard([&] { entry.second.controller->SetLayoutVertical(); },
                           "SetLayoutVertical", entry.second.component);
        }
    }
    // Runs after the controllers so that the rects apply the sizes and positions just set, and
    // also when there are no controllers. Indexing tolerates a list that grows during the loop.
    for (std::size_t i = 0; i < _rects.size(); ++i)
        _rects[i]->ApplyOwnLayout();
    _gui.EndPass(*_engine);
}

}  // namespace blush
