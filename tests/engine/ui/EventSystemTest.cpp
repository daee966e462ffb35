/*
 * Checks how pointer input becomes UI events, from finding the element under a point to the
 * handlers that then run. Tests place image boxes in a UiScene, then either query the hits
 * directly or play pointer frames and compare the click counts or ordered log entries that result.
 * A press, its moves and its release have to be played in order, because clicks and drags depend
 * on where the press began. Table-driven cases cover the conditions that let a pointer pass
 * through an element or keep a button from clicking.
 */
#include "engine/ui/EventSystem.h"

#include <functional>

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace blush {
namespace {

using test::HookLog;
using test::PointerLog;
using test::UiScene;

// Takes the first hit as the topmost one. A point that hits nothing gives an empty string, which
// also keeps front() from being called on an empty list.
std::string TopName(UiScene& scene, const Vector2& point) {
    const auto hits = scene.events->RaycastAll(point);
    return hits.empty() ? std::string() : hits.front().gameObject->Name();
}

TEST(EventSystem, TopElementIsByCanvasOrderThenHierarchy) {
    UiScene scene;
    RectTransform& panel = scene.ImageBox("Panel", {0, 0, 300, 300}).GetRectTransform()[0];
    scene.ImageBox("Back", {10, 10, 100, 100}, &panel);
    scene.ImageBox("Front", {50, 50, 100, 100}, &panel);  // later sibling: drawn above Back

    EXPECT_EQ(TopName(scene, {20, 20}), "Back");
    EXPECT_EQ(TopName(scene, {60, 60}), "Front");
    EXPECT_EQ(TopName(scene, {200, 200}), "Panel");
    EXPECT_EQ(TopName(scene, {400, 400}), "");
    // The point lies in Panel (0 to 300), Back (10 to 110) and Front (50 to 150), so the covered
    // elements are reported too, not just the top one.
    EXPECT_EQ(scene.events->RaycastAll({60, 60}).size(), 3u);

    // A canvas with a higher sorting order is above, wherever it is in the hierarchy.
    RectTransform& popupRect = RectTransform::Create("PopupCanvas");
    popupRect.gameObject().AddComponent<Canvas>()->sortingOrder = 5;
    scene.ImageBox("Popup", {0, 0, 30, 30}, &popupRect);
    // Puts the scene's own canvas last among its siblings, where hierarchy order alone would draw
    // it above the popup. Popup can then win at this point, which gave Back earlier, through its
    // sorting order.
    scene.canvas->transform().SetAsLastSibling();
    EXPECT_EQ(TopName(scene, {20, 20}), "Popup");
}

// One way to make an element transparent to the pointer; change is applied to Top after Top has
// been seen to receive the hit.
struct SkipCase {
    const char* name;
    std::function<void(Image& top)> change;
};

class EventSystemSkips : public ::testing::TestWithParam<SkipCase> {};

TEST_P(EventSystemSkips, ThePointerFallsThroughToTheElementBelow) {
    UiScene scene;
    scene.ImageBox("Below", {0, 0, 100, 100});
    Image& top = scene.ImageBox("Top", {0, 0, 100, 100});
    // Guards the setup: if Top were not hit to begin with, the check for Below would pass without
    // the change having done anything.
    ASSERT_EQ(TopName(scene, {50, 50}), "Top");

    GetParam().change(top);
    // No frame is stepped between the change and this query, so each change, Destroy included, has
    // to affect raycasts at once.
    EXPECT_EQ(TopName(scene, {50, 50}), "Below");
}

const SkipCase kSkipCases[] = {
    {"NotARaycastTarget", [](Image& top) { top.raycastTarget = false; }},
    {"GroupNotBlockingRaycasts",
     [](Image& top) { top.gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false; }},
    {"ParentGroupNotBlockingRaycasts",
     [](Image& top) {
         // Slips a holder between Top and its former parent, so that the group with blocking
         // turned off sits on an ancestor and not on Top itself.
         RectTransform& holder = RectTransform::Create("Holder", top.transform().Parent());
         holder.gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
         top.transform().SetParent(&holder.transform(), true);
     }},
    {"GraphicDisabled", [](Image& top) { top.SetEnabled(false); }},
    {"ObjectInactive", [](Image& top) { top.gameObject().SetActive(false); }},
    {"ObjectDestroyed", [](Image& top) { Destroy(&top.gameObject()); }},
};

// googletest builds the test names from these strings, so they must be unique and free of spaces
// and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, EventSystemSkips, ::testing::ValuesIn(kSkipCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(EventSystem, IgnoringParentGroupsRestoresRaycasts) {
    UiScene scene;
    RectTransform& holder = scene.Box("Holder", {0, 0, 100, 100});
    holder.gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Image& inner = scene.ImageBox("Inner", {0, 0, 100, 100}, &holder);
    EXPECT_EQ(TopName(scene, {50, 50}), "");
    // Inner's new group keeps its own blocksRaycasts at the default; the flag cuts off the
    // holder's setting, which had hidden Inner from the raycast.
    inner.gameObject().AddComponent<CanvasGroup>()->ignoreParentGroups = true;
    EXPECT_EQ(TopName(scene, {50, 50}), "Inner");
}

struct ClickCase {
    const char* name;
    Vector2 press;
    Vector2 release;
    // Optional change to the button before the pointer moves; nullptr leaves the function empty,
    // and calling an empty std::function throws, hence the test before the call.
    std::function<void(Button&)> setup;
    int clicks;
};

class ButtonClick : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ButtonClick, NeedsAPressAndAReleaseOnTheButton) {
    const ClickCase& c = GetParam();
    UiScene scene;
    // Covers x from 200 to 300, so the cases that use (250, 50) press or release on another
    // element and not on empty space.
    scene.ImageBox("Other", {200, 0, 100, 100});
    Image& image = scene.ImageBox("Button", {0, 0, 100, 100});
    auto* button = image.gameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    if (c.setup)
        c.setup(*button);

    scene.Frame(c.press, true);
    // Moves with the button still held, so the release in the next frame happens where the pointer
    // already is.
    scene.Frame(c.release, true);
    scene.Frame(c.release, false);
    EXPECT_EQ(clicks, c.clicks);
}

const ClickCase kClickCases[] = {
    {"PressAndReleaseOnIt", {50, 50}, {55, 52}, nullptr, 1},
    {"ReleasedElsewhere", {50, 50}, {250, 50}, nullptr, 0},
    {"PressedElsewhere", {250, 50}, {50, 50}, nullptr, 0},
    {"NotInteractable", {50, 50}, {50, 50}, [](Button& b) { b.interactable = false; }, 0},
    {"GroupNotInteractable",
     {50, 50},
     {50, 50},
     [](Button& b) { b.gameObject().AddComponent<CanvasGroup>()->interactable = false; },
     0},
};

INSTANTIATE_TEST_SUITE_P(Cases, ButtonClick, ::testing::ValuesIn(kClickCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(EventSystem, AQuickTapBetweenFramesStillClicks) {
    UiScene scene;
    auto* button = scene.ImageBox("Button", {0, 0, 100, 100}).gameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // Press and release both arrive before a step, so the pointer is already up when the first
    // frame runs. The count is read after two steps: which of them delivers the click is left
    // open, but it must come exactly once.
    scene.engine.InputState().SetPointerPosition({50, 50});
    scene.engine.InputState().SetPointerPressed(true);
    scene.engine.InputState().SetPointerPressed(false);
    scene.engine.Step();
    scene.engine.Step();
    EXPECT_EQ(clicks, 1);
}

TEST(EventSystem, DragBeginsOnlyPastTheThreshold) {
    UiScene scene;
    HookLog log;
    scene.ImageBox("Handle", {0, 0, 200, 200}).gameObject().AddComponent<PointerLog>(log, "Handle");

    scene.Frame({50, 50}, true);
    scene.Frame({58, 50}, true);  // 8 px: still a press
    EXPECT_EQ(log, (HookLog{"Handle.Down"}));
    // Distance counts from the press at x = 50, not from the previous frame: 62 - 50 = 12,
    // although this move alone is 4 px.
    scene.Frame({62, 50}, true);  // 12 px: the drag begins
    scene.Frame({70, 50}, true);
    scene.Frame({70, 50}, true);  // no movement: no drag event
    scene.Frame({70, 50}, false);
    // The first Drag comes in the same frame as BeginDrag, the second from the move to x = 70.
    // Handle took both the press and the drag, so its click survives and is sent before EndDrag.
    EXPECT_EQ(log, (HookLog{"Handle.Down", "Handle.BeginDrag", "Handle.Drag", "Handle.Drag",
                            "Handle.Up", "Handle.Click", "Handle.EndDrag"}));
    EXPECT_EQ(scene.events->Pointer().pressPosition, (Vector2{50, 50}));
}

TEST(EventSystem, ADragTakenByAParentCancelsTheChildsClick) {
    UiScene scene;
    HookLog log;
    RectTransform& list = scene.Box("List", {0, 0, 300, 300});
    list.gameObject().AddComponent<PointerLog>(log, "List");
    auto* button =
        scene.ImageBox("Item", {0, 0, 100, 100}, &list).gameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    scene.Frame({50, 50}, true);
    scene.Frame({50, 80}, true);
    // The release is still inside Item, so the click is lost to the drag and not to the position.
    // The pointer also moves in this frame, from y = 80 to 60, which gives the second List.Drag
    // before EndDrag.
    scene.Frame({50, 60}, false);
    EXPECT_EQ(clicks, 0);
    // List logs no Down or Up because the button is the nearer handler for the press, while the
    // drag passes it by and climbs to List.
    EXPECT_EQ(log, (HookLog{"List.BeginDrag", "List.Drag", "List.Drag", "List.EndDrag"}));
}

TEST(EventSystem, EventsGoToTheNearestHandlerUpTheHierarchy) {
    UiScene scene;
    HookLog log;
    RectTransform& parent = scene.Box("Parent", {0, 0, 300, 300});
    parent.gameObject().AddComponent<PointerLog>(log, "Parent");
    RectTransform& middle = scene.Box("Middle", {0, 0, 300, 300}, &parent);
    scene.ImageBox("Leaf", {0, 0, 100, 100}, &middle);
    Image& own = scene.ImageBox("OwnHandler", {200, 0, 100, 100}, &middle);
    own.gameObject().AddComponent<PointerLog>(log, "Own");

    scene.Tap({50, 50});
    scene.Tap({250, 50});
    // Leaf and Middle have no handler, so the first tap climbs to Parent. The second stops at
    // OwnHandler, and Parent hears nothing of it.
    EXPECT_EQ(log, (HookLog{"Parent.Down", "Parent.Up", "Parent.Click", "Own.Down", "Own.Up",
                            "Own.Click"}));
}

// A receiver of data-set calls: "Clicked" counts.
class ClickCounter : public Component {
public:
    int count = 0;
    void Reflect(Fields& fields) override {
        // The call set up in the test finds this method by its name, so the two strings must stay
        // equal.
        fields.Method("Clicked", [this](const MessageArg&) { ++count; });
    }
};

TEST(EventSystem, EventTriggerRunsItsEntriesAndDataSetCalls) {
    UiScene scene;
    Image& image = scene.ImageBox("Target", {0, 0, 100, 100});
    auto* trigger = image.gameObject().AddComponent<EventTrigger>();
    std::vector<std::string> seen;
    trigger->On(EventTriggerType::PointerDown).AddListener([&](PointerEventData& data) {
        // The cast gives "40"; std::to_string on the float itself would give "40.000000".
        seen.push_back("down at " + std::to_string(static_cast<int>(data.position.x)));
    });
    GameObject* receiver = GameObject::Create("Receiver");
    auto* counter = receiver->AddComponent<ClickCounter>();
    PersistentCall call;
    // The target is the object, not the component: the method is found on the ClickCounter
    // attached to it.
    call.target = receiver;
    call.method = "Clicked";
    call.argumentKind = PersistentCall::ArgumentKind::None;
    trigger->On(EventTriggerType::PointerClick).PersistentCalls().push_back(call);

    scene.Tap({40, 50});
    EXPECT_EQ(seen, (std::vector<std::string>{"down at 40"}));
    EXPECT_EQ(counter->count, 1);
}

TEST(EventSystem, TellsWhetherThePointerIsOverUi) {
    UiScene scene;
    scene.ImageBox("Panel", {0, 0, 100, 100});
    // The button stays up, so hovering alone must count as being over the UI.
    scene.Frame({50, 50}, false);
    EXPECT_TRUE(EventSystem::Current()->IsPointerOverGameObject());
    scene.Frame({150, 50}, false);
    EXPECT_FALSE(EventSystem::Current()->IsPointerOverGameObject());
}

TEST(EventSystem, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    UiScene scene;
    test::LogCapture logs(scene.engine);
    Image& image = scene.ImageBox("Target", {0, 0, 100, 100});
    auto* button = image.gameObject().AddComponent<Button>();
    // Added before the counting listener, so that a count of 1 shows the calls went on after the
    // exception.
    button->onClick.AddListener([] { throw std::runtime_error("boom"); });
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    scene.Tap({50, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(logs.Contains(LogType::Exception, "boom"));
}

}  // namespace
}  // namespace blush
