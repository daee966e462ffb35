#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/Singleton.h"
#include "game/makeup/CharPosition.h"

namespace blush {

// The accuracy of every scan of the level, in scan order, for the outcome panels. On each
// StartScan it records the region just confirmed (ConfirmColor's Cur() - 1, typed by
// CharPositionManager's region list) with ConfirmColor's AverageAccuracy, which the confirm has
// set just before. A scan it cannot attribute (no ConfirmColor or no such region) is logged
// and not recorded.
class ScanResults final : public Singleton<ScanResults> {
public:
    struct Entry {
        CharPosition region = CharPosition::Lips;
        // A whole number 0..100.
        int accuracy = 0;

        bool operator==(const Entry&) const = default;
    };

    const std::vector<Entry>& Entries() const { return _entries; }
    // The mean of the recorded accuracies, rounded to the nearest whole number; 0 with none.
    int Average() const;
    // The last scan when it failed the level (below ConfirmColor::kPassingAccuracy); none when
    // there was no scan or the last one passed.
    std::optional<Entry> Failed() const;
    void Record(CharPosition region, int accuracy);

    // How the HUD names a region: "LIPS", "BLUSH", "EYES", "NAILS", "HAIR".
    static std::string Label(CharPosition region);
    // "LIPS 92%".
    static std::string Line(const Entry& entry);

    void Start() override;

private:
    void OnStartScan();

    std::vector<Entry> _entries;
};

}  // namespace blush
