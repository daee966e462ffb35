#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/store/ContentStatus.h"

namespace blush {

class Button;
class GameObject;
class Image;
class UnlockableCluster;

// One store item, on its item button in a tab's page. Its status is stored under `id`
// (by default "<page digit>_<item digit>", from the characters after "(" in the page's and its
// own name); its 3D object in the preview shows while it is Selected.
class Unlockable final : public Component {
public:
    UnlockableCluster* IncludedCluster() const { return _includedCluster.Get(); }
    void SetIncludedCluster(UnlockableCluster* cluster) { _includedCluster = cluster; }

    std::string id;
    ContentStatus status = ContentStatus::Locked;
    // The designer's status: reconciles the stored one when the item starts.
    ContentStatus initStatus = ContentStatus::Locked;
    Ref<GameObject> previewObject;
    Ref<Image> icon;
    Ref<GameObject> selectedBadge;
    Ref<Button> selectButton;
    Ref<GameObject> selectedStroke;

    // Derives the id, stores the status on first sight or reconciles the stored one, and
    // refreshes the button. A stored value outside ContentStatus is logged and replaced by the
    // item's starting status.
    void Init();
    // Makes this the selected item of its tab (stored 1), replacing the previous selection.
    void Select();
    // Sets and stores the status, nothing else.
    void SaveStatus(ContentStatus newStatus);
    // The button's look and tap by status.
    void AssignButtonState();
    // The digit after the first "(" of the object's name (its first character without "(").
    int GetSelfNumber() const;

    // "id", "status", "initStatus", "previewObject", "icon", "selectedBadge".
    void Reflect(Fields& fields) override;

private:
    Ref<UnlockableCluster> _includedCluster;
    // The status the item had when it first started (the scene's).
    std::optional<ContentStatus> _startingStatus;
};

// The character after the first "(" of `name`, or its first character when it has no "(";
// empty for an empty name.
std::string NameDigit(const std::string& name);

}  // namespace blush
