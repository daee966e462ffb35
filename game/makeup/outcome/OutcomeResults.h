#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace blush {

class Text;

// Writes the level's scan results (ScanResults) into an outcome panel each time the panel
// opens (OnEnable). On the success panel `_regions` lists every scanned region, one a line
// ("LIPS 92%"), and `_summary` gives the level's average ("AVERAGE 85%"). With `_failedOnly`
// (the fail panel) `_regions` names the region whose scan failed and its accuracy, and
// `_summary` what a pass needs ("20% TO PASS"); both are empty when no scan failed (the level
// was failed otherwise).
class OutcomeResults final : public Component {
public:
    void OnEnable() override;
    // "_regions", "_summary" (texts), "_failedOnly".
    void Reflect(Fields& fields) override;

private:
    Ref<Text> _regions;
    Ref<Text> _summary;
    bool _failedOnly = false;
};

}  // namespace blush
