#include "app/window/UiShaders.h"

#include <algorithm>

namespace blush {

namespace {

constexpr std::string_view kIconSweepName = "UI/IconSweep";
constexpr std::string_view kTapRingName = "UI/TapRing";

// uValues.x: _Progression.
constexpr const char* kIconSweepBody = R"(
void main() {
    vec4 texel = texture(uTexture, vUv);
    vec4 color = vColor * texel;
    vec2 quad = QuadUv();
    float along = (quad.x + quad.y) * 0.5;
    float centre = (uValues.x - 1.0) * 0.5;
    float band = 1.0 - smoothstep(0.05, 0.12, abs(along - centre));
    color.rgb = min(color.rgb + vec3(0.55 * band * texel.a), vec3(1.0));
    oColor = color;
}
)";

// uValues.x: _R; uColor: _Color.
constexpr const char* kTapRingBody = R"(
void main() {
    float grow = uValues.x;
    float r = length(QuadUv() - vec2(0.5));
    float outer = 0.5 * grow;
    float inner = outer - min(0.06 + 0.1 * (1.0 - grow), outer);
    float pixel = max(fwidth(r), 1e-6);
    float cover = clamp((outer - r) / pixel + 0.5, 0.0, 1.0);
    if (inner > 0.0)
        cover *= clamp((r - inner) / pixel + 0.5, 0.0, 1.0);
    float fade = grow > 0.0 ? clamp(1.0 - grow, 0.0, 1.0) : 0.0;
    oColor = vec4(uColor.rgb, uColor.a * fade * vColor.a * cover);
}
)";

}  // namespace

bool UiShaders::Init(DrawBatch& batch, std::string& error) {
    _entries.clear();
    _pruneAt = kFirstPrune;
    _iconSweep = batch.AddShader(kIconSweepName, kIconSweepBody, error);
    if (_iconSweep == 0)
        return false;
    _tapRing = batch.AddShader(kTapRingName, kTapRingBody, error);
    return _tapRing != 0;
}

UiShaders::Kind UiShaders::KindOf(const std::string& shader) {
    if (shader == kIconSweepName)
        return Kind::IconSweep;
    if (shader == kTapRingName)
        return Kind::TapRing;
    return Kind::None;
}

void UiShaders::Read(const Material& material, Entry& entry) const {
    entry.kind = KindOf(material.Shader());
    entry.version = material.Version();
    Look& look = entry.look;
    look = Look{};
    switch (entry.kind) {
        case Kind::None:
            break;
        case Kind::IconSweep:
            look.shader = _iconSweep;
            look.uniforms.values[0] = material.GetFloat("_Progression");
            break;
        case Kind::TapRing:
            look.shader = _tapRing;
            look.textured = false;
            look.uniforms.values[0] = material.GetFloat("_R");
            look.uniforms.color = material.color();
            break;
    }
    if (look.shader == 0)
        entry.kind = Kind::None;
}

const UiShaders::Look* UiShaders::Of(Material* material) {
    if (!material)
        return nullptr;
    // Elements of the map stay where they are when others are added or erased.
    auto [it, added] = _entries.try_emplace(material->InstanceId());
    Entry& entry = it->second;
    if (added) {
        entry.material = material;
        if (_entries.size() >= _pruneAt)
            Prune();
    }
    if (entry.version != material->Version())
        Read(*material, entry);
    return entry.kind == Kind::None ? nullptr : &entry.look;
}

void UiShaders::Prune() {
    std::erase_if(_entries, [](const auto& item) { return !item.second.material; });
    _pruneAt = std::max(kFirstPrune, _entries.size() * 2);
}

}  // namespace blush
