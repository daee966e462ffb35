#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/LayoutController.h"

namespace blush {

enum class FitMode { Unconstrained, MinSize, PreferredSize };

template <>
struct EnumNames<FitMode> {
    static constexpr EnumName kNames[] = {
        {0, "Unconstrained"}, {1, "MinSize"}, {2, "PreferredSize"}};
};

// Sizes its own rect to the min or preferred size its object's layout sources offer (a text's
// size, a layout group's column), per axis, keeping the anchors. Runs in the Layout phase
// while enabled.
class ContentSizeFitter final : public Component, public LayoutController {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    bool ControlsOwnRect() const override { return true; }

    void OnEnable() override;
    void OnDisable() override;
    ~ContentSizeFitter() override;
    // "horizontalFit", "verticalFit".
    void Reflect(Fields& fields) override;

private:
    class UiRuntime* _runtime = nullptr;
};

}  // namespace blush
