#pragma once

#include "engine/core/Component.h"
#include "engine/ui/LayoutSource.h"

namespace blush {

// Overrides the sizes a layout sees for its object: each value that is not negative wins over
// what the object's other sources (text, images, groups) offer. With ignoreLayout the
// parent's layout group leaves the object alone.
class LayoutElement final : public Component, public LayoutSource {
public:
    bool ignoreLayout = false;
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;

    float MinWidth() const override { return minWidth; }
    float PreferredWidth() const override { return preferredWidth; }
    float FlexibleWidth() const override { return flexibleWidth; }
    float MinHeight() const override { return minHeight; }
    float PreferredHeight() const override { return preferredHeight; }
    float FlexibleHeight() const override { return flexibleHeight; }
    int LayoutPriority() const override { return 1; }

    // "ignoreLayout", "minWidth", "minHeight", "preferredWidth", "preferredHeight",
    // "flexibleWidth", "flexibleHeight".
    void Reflect(Fields& fields) override;
};

}  // namespace blush
