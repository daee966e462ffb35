#include "game/makeup/outcome/OutcomeResults.h"

#include <optional>
#include <string>

#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"
#include "game/makeup/outcome/ScanResults.h"
#include "game/makeup/scoring/ConfirmColor.h"

namespace blush {

void OutcomeResults::OnEnable() {
    const Ref<ScanResults> results = ScanResults::Instance();
    std::string regions;
    std::string summary;
    if (results && _failedOnly) {
        if (const std::optional<ScanResults::Entry> failed = results->Failed()) {
            regions = ScanResults::Line(*failed);
            summary = std::to_string(static_cast<int>(ConfirmColor::kPassingAccuracy)) + "% TO PASS";
        }
    } else if (results && !results->Entries().empty()) {
        for (const ScanResults::Entry& entry : results->Entries()) {
            if (!regions.empty()) regions += '\n';
            regions += ScanResults::Line(entry);
        }
        summary = "AVERAGE " + std::to_string(results->Average()) + "%";
    }
    if (_regions) _regions->text = regions;
    if (_summary) _summary->text = summary;
}

void OutcomeResults::Reflect(Fields& fields) {
    fields.Field("_regions", _regions);
    fields.Field("_summary", _summary);
    fields.Field("_failedOnly", _failedOnly);
}

}  // namespace blush
