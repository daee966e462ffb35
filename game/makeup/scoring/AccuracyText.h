#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace blush {

class Text;

// Holds the two texts of the scan's percentage display: the percentage and a second text
// coloured with it. ScanController finds it, inactive or not.
class AccuracyText final : public Component {
public:
    Ref<Text> text;
    Ref<Text> addText;

    // "text", "addText".
    void Reflect(Fields& fields) override;
};

}  // namespace blush
