/*
 * Keeps a brush's radius and opacity usable and turns one world point into stamps on the
 * registered textures. The setters and Reflect share the same two checks, so a bad value is logged
 * and the earlier one stays. Paint relies on that and passes the stored values on unchecked.
 */
#include "engine/paint/SphereBrush.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/paint/PaintableTexture.h"

namespace blush {

namespace {

bool UsableRadius(float radius) {
    // The finite test is there for infinity, which would pass the comparison; NaN fails both.
    return std::isfinite(radius) && radius > 0.0f;
}

bool UsableOpacity(float opacity) {
    return std::isfinite(opacity) && opacity >= 0.0f && opacity <= 1.0f;
}

}  // namespace

void SphereBrush::SetRadius(float radius) {
    if (!UsableRadius(radius)) {
        Engine::Current().Log().Error("Sphere brush on \"" + Name() + "\": the radius must be above 0, got " +
                                          std::to_string(radius) + "; keeping " + std::to_string(_radius),
                                      this);
        return;
    }
    _radius = radius;
}

void SphereBrush::SetBlendOpacity(float opacity) {
    if (!UsableOpacity(opacity)) {
        Engine::Current().Log().Error("Sphere brush on \"" + Name() + "\": the opacity must be 0 to 1, got " +
                                          std::to_string(opacity) + "; keeping " +
                                          std::to_string(_blendMode.opacity),
                                      this);
        return;
    }
    _blendMode.opacity = opacity;
}

void SphereBrush::SetBlendMode(const PaintBlendMode& mode) {
    // The old opacity goes back in before the new one is judged, so a mode with opacity 1.5 still
    // changes the other parameters but leaves the opacity as it was.
    const float opacity = _blendMode.opacity;
    _blendMode = mode;
    _blendMode.opacity = opacity;
    SetBlendOpacity(mode.opacity);
}

int SphereBrush::Paint(const Vector3& worldPoint) {
    if (!std::isfinite(worldPoint.x) || !std::isfinite(worldPoint.y) || !std::isfinite(worldPoint.z))
        return 0;
    int commands = 0;
    for (PaintableTexture* texture : PaintableTexture::AllRegistered()) {
        if (texture->Stamp(worldPoint, _radius, _blendMode))
            ++commands;
    }
    return commands;
}

void SphereBrush::Reflect(Fields& fields) {
    // Reading overwrites the members in place, so the old values are kept here.
    const float radius = _radius;
    const float opacity = _blendMode.opacity;
    fields.Field("radius", _radius);
    fields.Field("blendMode", _blendMode);
    if (!fields.Reading())
        return;
    if (!UsableRadius(_radius)) {
        const float bad = _radius;
        // Restored first so that the setter's message names the value kept: with 0.1 stored and -2
        // read, SetRadius(-2) logs "keeping" 0.1 and returns.
        _radius = radius;
        SetRadius(bad);
    }
    if (!UsableOpacity(_blendMode.opacity)) {
        const float bad = _blendMode.opacity;
        _blendMode.opacity = opacity;
        SetBlendOpacity(bad);
    }
}

}  // namespace blush
