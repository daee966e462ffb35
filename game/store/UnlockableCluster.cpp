#include "game/store/UnlockableCluster.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/util/EnumerableExtensions.h"
#include "framework/util/Helper.h"
#include "game/store/Content3DRenderSystem.h"
#include "game/store/StoreColors.h"
#include "game/store/StoreSystem.h"
#include "game/store/Unlockable.h"

namespace blush {

namespace {

const Color kLockedButton{1.0f, 1.0f, 1.0f, 0.5f};
const Color kAvailableIcon{1.0f, 1.0f, 1.0f, 0.7f};

Transform* ChildAt(Transform* parent, int index) {
    if (!parent || index < 0 || index >= parent->ChildCount()) return nullptr;
    return parent->GetChild(index);
}

}  // namespace

StoreSystem* UnlockableCluster::Store() {
    if (!_store) _store = gameObject().GetComponentInParent<StoreSystem>(true);
    return _store.Get();
}

void UnlockableCluster::OnEnable() {
    Init();
}

void UnlockableCluster::Init() {
    CheckReferenceAssignments();
    AssignButtonState();
    CheckNotificationBadge();
}

void UnlockableCluster::CheckReferenceAssignments() {
    const std::string digit = NameDigit(gameObject().Name());
    if (id.empty()) id = "Cluster_" + digit;
    if (!_startingStatus) _startingStatus = status;

    SettingsStore& settings = Engine::Current().Settings();
    if (settings.HasKey(id)) {
        const int stored = settings.GetInt(id, static_cast<int>(status));
        if (stored == static_cast<int>(ContentStatus::Locked) || stored == static_cast<int>(ContentStatus::Unlocked) ||
            stored == static_cast<int>(ContentStatus::Selected)) {
            status = static_cast<ContentStatus>(stored);
        } else {
            Engine::Current().Log().Warning("Store tab \"" + id + "\" has the stored status " + std::to_string(stored) +
                                            ", which is none of Locked, Unlocked, Selected; it starts " +
                                            std::string(EnumText(*_startingStatus)) + " again");
            status = *_startingStatus;
            settings.SetInt(id, static_cast<int>(status));
        }
    } else {
        settings.SetInt(id, static_cast<int>(status));
    }

    const int n = EnumerableExtensions::Parse_Int(digit, 0);
    if (!panel) {
        const Transform* parent = transform().Parent();
        Transform* grandparent = parent ? parent->Parent() : nullptr;
        Transform* contents = grandparent ? grandparent->Find("TabContents") : nullptr;
        if (Transform* page = ChildAt(contents, n - 1)) {
            panel = &page->gameObject();
        } else {
            Helper::Log("UnlockableCluster \"" + gameObject().Name() + "\": no page " + std::to_string(n) + " under TabContents");
        }
    }
    if (!_wired && panel) {
        _wired = true;
        StoreSystem* store = Store();
        Content3DRenderSystem* preview = store ? store->PreviewRoot() : nullptr;
        Transform* rig = preview ? ChildAt(&preview->transform(), 0) : nullptr;
        if (Transform* group = ChildAt(ChildAt(rig, 1), n - 1)) {
            threeDPanel = &group->gameObject();
        } else {
            Helper::Log("UnlockableCluster \"" + gameObject().Name() + "\": no 3D group " + std::to_string(n) + " in the preview rig");
        }
        Transform& page = panel->transform();
        for (int i = 0; i < page.ChildCount(); ++i) {
            auto* item = page.GetChild(i)->gameObject().GetComponent<Unlockable>();
            if (!item) continue;
            Transform* shown = threeDPanel ? ChildAt(&threeDPanel->transform(), item->GetSelfNumber() - 1) : nullptr;
            item->previewObject = shown ? &shown->gameObject() : nullptr;
            item->SetIncludedCluster(this);
            _unlockables.emplace_back(item);
        }
    }
    if (!button) {
        button = gameObject().GetComponent<Button>();
        if (Transform* iconChild = transform().Find("Icon")) icon = iconChild->gameObject().GetComponent<Image>();
        if (button) {
            button->onClick.AddListener([this] {
                ToggleNotificationBadge(false);
                if (StoreSystem* store = Store()) store->InitTab(store->TabIndexOf(this));
            });
        }
    }
    for (const Ref<Unlockable>& item : _unlockables) {
        if (item) item->Init();
    }
}

void UnlockableCluster::AssignButtonState() {
    Image* buttonImage = gameObject().GetComponent<Image>();
    const Ref<StoreColors> colors = StoreColors::Instance();
    const Color selectedColor = colors ? colors->clusterSelectedColor : StoreColors::kDefaultSelected;
    const Color unlockedColor = colors ? colors->clusterUnlockedColor : StoreColors::kDefaultUnlocked;
    bool interactable = false;
    switch (status) {
        case ContentStatus::Locked:
        case ContentStatus::NotAvailable:
            if (buttonImage) buttonImage->color = kLockedButton;
            if (icon) icon->color = Color::Black;
            break;
        case ContentStatus::Selected:
            if (buttonImage) buttonImage->color = selectedColor;
            if (icon) icon->color = Color::White;
            break;
        case ContentStatus::Unlocked:
            interactable = true;
            if (buttonImage) buttonImage->color = unlockedColor;
            if (icon) icon->color = kAvailableIcon;
            break;
    }
    if (button) button->interactable = interactable;
    if (lockedIcon) lockedIcon->SetActive(status == ContentStatus::Locked || status == ContentStatus::NotAvailable);
}

void UnlockableCluster::Show() {
    if (panel) panel->SetActive(true);
    ShowSelected3DContent();
    if (threeDPanel) threeDPanel->SetActive(true);
    _isOn = true;
    if (status == ContentStatus::Unlocked) status = ContentStatus::Selected;
    AssignButtonState();
}

void UnlockableCluster::Hide() {
    CheckReferenceAssignments();
    if (panel) panel->SetActive(false);
    if (threeDPanel) threeDPanel->SetActive(false);
    _isOn = false;
    if (status == ContentStatus::Selected) status = ContentStatus::Unlocked;
    AssignButtonState();
}

void UnlockableCluster::UnlockCluster() {
    status = ContentStatus::Unlocked;
    Engine::Current().Settings().SetInt(id, static_cast<int>(status));
    AssignButtonState();
    ToggleNotificationBadge(true);
}

void UnlockableCluster::CheckNotificationBadge() {
    if (!notificationBadge) return;
    notificationBadge->SetActive(Engine::Current().Settings().GetInt(BadgeKey(), 0) != 0);
}

void UnlockableCluster::ToggleNotificationBadge(bool isOn) {
    Engine::Current().Settings().SetInt(BadgeKey(), isOn ? 1 : 0);
    CheckNotificationBadge();
}

void UnlockableCluster::ShowSelected3DContent() {
    for (const Ref<Unlockable>& item : _unlockables) {
        if (item && item->previewObject) item->previewObject->SetActive(item->status == ContentStatus::Selected);
    }
}

void UnlockableCluster::AssignNewSelected(Unlockable* selected) {
    for (const Ref<Unlockable>& item : _unlockables) {
        if (!item || item.Get() == selected || item->status != ContentStatus::Selected) continue;
        item->SaveStatus(ContentStatus::Unlocked);
        if (item->previewObject) item->previewObject->SetActive(false);
        item->AssignButtonState();
        break;
    }
    if (selected) {
        if (selected->previewObject) selected->previewObject->SetActive(true);
        selected->AssignButtonState();
    }
    if (onSelectionChanged.HasSubscribers()) onSelectionChanged.Invoke();
}

int UnlockableCluster::LockedCount() const {
    return static_cast<int>(std::count_if(_unlockables.begin(), _unlockables.end(), [](const Ref<Unlockable>& item) {
        return item && item->status == ContentStatus::Locked;
    }));
}

void UnlockableCluster::Reflect(Fields& fields) {
    fields.Field("id", id);
    fields.Field("type", type);
    fields.Field("status", status);
    fields.Field("panel", panel);
    fields.Field("threeDPanel", threeDPanel);
    fields.Field("lockedIcon", lockedIcon);
    fields.Field("notificationBadge", notificationBadge);
}

}  // namespace blush
