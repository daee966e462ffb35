#include "game/makeup/outcome/ScanResults.h"

#include <cmath>
#include <cstddef>

#include "engine/core/Engine.h"
#include "game/flow/EventManager.h"
#include "game/makeup/painting/CharPositionManager.h"
#include "game/makeup/scoring/ConfirmColor.h"

namespace blush {

int ScanResults::Average() const {
    if (_entries.empty()) return 0;
    int sum = 0;
    for (const Entry& entry : _entries) sum += entry.accuracy;
    return static_cast<int>(std::lround(static_cast<double>(sum) / static_cast<double>(_entries.size())));
}

std::optional<ScanResults::Entry> ScanResults::Failed() const {
    if (_entries.empty() || static_cast<float>(_entries.back().accuracy) >= ConfirmColor::kPassingAccuracy) return std::nullopt;
    return _entries.back();
}

void ScanResults::Record(CharPosition region, int accuracy) {
    _entries.push_back(Entry{region, accuracy});
}

std::string ScanResults::Label(CharPosition region) {
    switch (region) {
        case CharPosition::Lips:
            return "LIPS";
        case CharPosition::Cheek:
            return "BLUSH";
        case CharPosition::Eyes:
            return "EYES";
        case CharPosition::Nails:
            return "NAILS";
        case CharPosition::Hair:
            return "HAIR";
    }
    return "REGION " + std::to_string(static_cast<int>(region));
}

std::string ScanResults::Line(const Entry& entry) {
    return Label(entry.region) + " " + std::to_string(entry.accuracy) + "%";
}

void ScanResults::Start() {
    EventManager::Instance()->StartScan.Add([self = Ref<ScanResults>(this)] {
        if (self) self->OnStartScan();
    });
}

void ScanResults::OnStartScan() {
    const Ref<ConfirmColor> confirm = ConfirmColor::Instance();
    const Ref<CharPositionManager> regions = CharPositionManager::Instance();
    const int scanned = confirm ? confirm->Cur() - 1 : -1;
    const PaintableObject* region = regions ? regions->Region(scanned) : nullptr;
    if (!region) {
        const std::size_t count = regions ? regions->PaintableObjects().size() : 0;
        Engine::Current().Log().Error("ScanResults: a scan of no known region (region " + std::to_string(scanned) + " of " +
                                          std::to_string(count) + "); not recorded",
                                      this);
        return;
    }
    Record(region->Type, static_cast<int>(confirm->AverageAccuracy()));
}

}  // namespace blush
