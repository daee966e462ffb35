#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/events/CallbackList.h"
#include "game/store/ContentStatus.h"
#include "game/store/UnlockableClusterType.h"

namespace blush {

class Button;
class GameObject;
class Image;
class StoreSystem;
class Unlockable;

// One store tab, on its tab button. It wires itself from object names: a name like
// "Cluster (2)" makes it tab 2, whose page is child 1 of "TabContents" (a child of the tab's
// grandparent) and whose 3D group is child 1 of the preview rig's groups. Its status is stored
// under `id` (by default "Cluster_2"); the badge under `id` + "_notificationBadge".
class UnlockableCluster final : public Component {
public:
    std::string id;
    UnlockableClusterType type = UnlockableClusterType::None;
    ContentStatus status = ContentStatus::Locked;
    Ref<GameObject> panel;
    Ref<GameObject> threeDPanel;
    Ref<GameObject> lockedIcon;
    Ref<GameObject> notificationBadge;
    Ref<Button> button;
    Ref<Image> icon;

    bool IsOn() const { return _isOn; }
    // The tab's items, in page order (empty until wired).
    const std::vector<Ref<Unlockable>>& Unlockables() const { return _unlockables; }

    // CheckReferenceAssignments, AssignButtonState, CheckNotificationBadge.
    void Init();
    // Opens the tab: its page and its selected item's 3D object; an available tab shows as the
    // open one.
    void Show();
    // Closes the tab (reloading its stored status).
    void Hide();
    void AssignButtonState();
    // Wires what is missing and loads the stored status (safe to repeat); a stored status that
    // is not Locked, Unlocked or Selected is logged and replaced by the tab's starting status.
    void CheckReferenceAssignments();
    // Makes the tab available (stored 0) and lights its badge.
    void UnlockCluster();
    void CheckNotificationBadge();
    void ToggleNotificationBadge(bool isOn);
    // Each item's 3D object shows exactly when the item is Selected.
    void ShowSelected3DContent();
    // `selected` becomes the one selected item: the previous one is stored as Unlocked. Raises
    // onSelectionChanged.
    void AssignNewSelected(Unlockable* selected);
    // Raised when another item became the selected one.
    CallbackList<> onSelectionChanged;
    // How many items are Locked.
    int LockedCount() const;

    void OnEnable() override;
    // "id", "type", "status", "panel", "threeDPanel", "lockedIcon", "notificationBadge".
    void Reflect(Fields& fields) override;

private:
    StoreSystem* Store();
    std::string BadgeKey() const { return id + "_notificationBadge"; }

    std::vector<Ref<Unlockable>> _unlockables;
    bool _wired = false;
    bool _isOn = false;
    std::optional<ContentStatus> _startingStatus;
    Ref<StoreSystem> _store;
};

}  // namespace blush
