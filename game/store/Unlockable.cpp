#include "game/store/Unlockable.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/haptics/HapticManager.h"
#include "framework/util/EnumerableExtensions.h"
#include "game/store/UnlockableCluster.h"

namespace blush {

namespace {

const Color kLockedButton{1.0f, 1.0f, 1.0f, 0.5f};

}  // namespace

std::string NameDigit(const std::string& name) {
    const std::size_t open = name.find('(');
    if (open == std::string::npos) return name.substr(0, 1);
    return open + 1 < name.size() ? name.substr(open + 1, 1) : std::string();
}

int Unlockable::GetSelfNumber() const {
    return EnumerableExtensions::Parse_Int(NameDigit(gameObject().Name()), 0);
}

void Unlockable::Init() {
    if (id.empty()) {
        const Transform* page = transform().Parent();
        id = NameDigit(page ? page->gameObject().Name() : std::string()) + "_" + NameDigit(gameObject().Name());
    }
    if (!_startingStatus) _startingStatus = status;
    SettingsStore& settings = Engine::Current().Settings();
    if (!settings.HasKey(id)) {
        settings.SetInt(id, static_cast<int>(status));
    } else {
        const int stored = settings.GetInt(id, static_cast<int>(status));
        if (initStatus == ContentStatus::Locked && status == ContentStatus::NotAvailable) {
            SaveStatus(ContentStatus::Locked);
        } else if (initStatus == ContentStatus::NotAvailable && status != ContentStatus::NotAvailable) {
            SaveStatus(ContentStatus::NotAvailable);
        } else if (IsContentStatus(stored)) {
            status = static_cast<ContentStatus>(stored);
        } else {
            Engine::Current().Log().Warning("Store item \"" + id + "\" has the stored status " + std::to_string(stored) +
                                            ", which is none of Locked, Unlocked, Selected, NotAvailable; it starts " +
                                            std::string(EnumText(*_startingStatus)) + " again");
            SaveStatus(*_startingStatus);
        }
    }
    AssignButtonState();
}

void Unlockable::Select() {
    HapticManager::Haptic(HapticType::LightImpact);
    SaveStatus(ContentStatus::Selected);
    if (_includedCluster) _includedCluster->AssignNewSelected(this);
}

void Unlockable::SaveStatus(ContentStatus newStatus) {
    status = newStatus;
    Engine::Current().Settings().SetInt(id, static_cast<int>(newStatus));
}

void Unlockable::AssignButtonState() {
    if (!selectButton) {
        selectButton = gameObject().GetComponent<Button>();
        if (Transform* stroke = transform().Find("SelectedStroke")) selectedStroke = &stroke->gameObject();
    }
    if (!selectButton) {
        Engine::Current().Log().Info("Unlockable \"" + gameObject().Name() + "\" has no Button");
        return;
    }
    selectButton->onClick.RemoveAllListeners();
    selectButton->interactable = false;
    Graphic* buttonImage = gameObject().GetComponent<Image>();
    const bool selected = status == ContentStatus::Selected;
    switch (status) {
        case ContentStatus::Unlocked:
            selectButton->onClick.AddListener([this] { Select(); });
            selectButton->interactable = true;
            [[fallthrough]];
        case ContentStatus::Selected:
            if (buttonImage) buttonImage->color = Color::White;
            if (icon) icon->color = Color::White;
            break;
        case ContentStatus::Locked:
        case ContentStatus::NotAvailable:
            if (buttonImage) buttonImage->color = kLockedButton;
            if (icon) icon->color = Color::Black;
            break;
    }
    if (selectedBadge) selectedBadge->SetActive(selected);
    if (selectedStroke) selectedStroke->SetActive(selected);
}

void Unlockable::Reflect(Fields& fields) {
    fields.Field("id", id);
    fields.Field("status", status);
    fields.Field("initStatus", initStatus);
    fields.Field("previewObject", previewObject);
    fields.Field("icon", icon);
    fields.Field("selectedBadge", selectedBadge);
}

}  // namespace blush
