#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace blush {

// The shop button's attention badge: Play wobbles it (endless scale and tilt yoyos), Stop sets
// it still.
class WarningIcon final : public Component {
public:
    void Play();
    void Stop();
    bool IsPlaying() const;

    void OnDestroy() override;

private:
    Tween _scale;
    Tween _tilt;
};

}  // namespace blush
