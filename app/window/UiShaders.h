#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "app/window/DrawBatch.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

namespace blush {

// The shaders a UI graphic's material can name, drawn through the batch with the graphic's
// own vertices (vertex colour: the graphic's draw colour):
// - "UI/IconSweep": the graphic's texture x the colour, plus a soft white band across it along
//   the diagonal, centred where (u + v) / 2 over the quad's own 0..1 square is
//   (_Progression - 1) / 2, 0.12 half wide, added at up to 0.55 within the texture's alpha.
//   _Progression 1 to 3 sweeps it from the bottom-left corner to the top-right one.
// - "UI/TapRing": a ring centred in the quad, no texture: outer radius 0.5 x _R (0.5 reaches the
//   edges' midpoints), width 0.06 + 0.1 x (1 - _R) but at most the outer radius, edges a pixel
//   soft, in "_Color" with alpha x (1 - _R) x the colour's alpha. _R 0 draws nothing.
// Every other shader name draws as a plain graphic. A material's shader name is matched once per
// change of the material (Material::Version), not per frame.
//
// Needs a current GL context from Init on; the programs belong to the batch.
class UiShaders {
public:
    // How to draw a graphic with a UI shader.
    struct Look {
        BatchShaderId shader = 0;
        // `uvToQuad` is left to the graphic, which knows its texture coordinates.
        BatchUniforms uniforms;
        // Whether the shader reads the graphic's texture.
        bool textured = true;
    };

    UiShaders() = default;
    UiShaders(const UiShaders&) = delete;
    UiShaders& operator=(const UiShaders&) = delete;

    // Builds the shaders into `batch`; false, with the reason in `error`, when one does not build.
    bool Init(DrawBatch& batch, std::string& error);
    // The look of a graphic drawn with `material`; null when it names no UI shader (or is null).
    const Look* Of(Material* material);

private:
    static constexpr std::size_t kFirstPrune = 64;

    enum class Kind { None, IconSweep, TapRing };
    struct Entry {
        // Watches the material, so entries of destroyed ones can be dropped.
        Ref<Material> material;
        std::uint64_t version = 0;
        Kind kind = Kind::None;
        Look look;
    };

    static Kind KindOf(const std::string& shader);
    void Read(const Material& material, Entry& entry) const;
    void Prune();

    BatchShaderId _iconSweep = 0;
    BatchShaderId _tapRing = 0;
    // By the material's instance id (never reused).
    std::unordered_map<std::uint64_t, Entry> _entries;
    // The entry count at which those of destroyed materials are dropped next.
    std::size_t _pruneAt = kFirstPrune;
};

}  // namespace blush
