#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EngineEvent.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/paint/PaintBlendMode.h"
#include "engine/paint/PaintCommand.h"
#include "engine/paint/PaintSurface.h"
#include "engine/paint/SphereStamp.h"
#include "engine/render/Texture.h"
#include "engine/render/Texture2D.h"

namespace blush {

// A texture painted on its object's mesh. It sits beside a MeshRenderer (with a MeshFilter) or
// a SkinnedMeshRenderer and paints one material slot: the painted texture starts as a copy of
// the starting texture (or, without one, a texture of `blankColor`), replaces the slot's texture
// in the renderer's own material at `materialIndex`, and is painted by brushes (SphereBrush)
// through the triangles of that material's sub-mesh and the chosen uv set.
//
// Every stamp that reaches the mesh is one paint command, kept for Undo (only the texels it
// changed, with their old values, within `undoMemoryMb`; the oldest commands are forgotten
// first, the newest is always kept) and announced once through onCommandAdded. A component that
// is switched off, or on an inactive object, is not painted.
//
// Every paintable texture of an engine run is registered, in the order in which they awake,
// until it is destroyed (FirstRegistered, AllRegistered).
class PaintableTexture final : public Component {
public:
    // The size of the painted texture when neither the data nor a starting texture gives one.
    static constexpr int kDefaultSize = 512;

    // Raised once for every paint command added (after its texels are painted).
    EngineEvent<> onCommandAdded;

    // The first registered paintable texture of the current engine; nullptr when there is none.
    static PaintableTexture* FirstRegistered();
    // Every registered paintable texture of the current engine, in registration order.
    static std::vector<PaintableTexture*> AllRegistered();

    // The texture painting starts from (the region's mask); nullptr when none is set.
    Texture* StartingTexture() const { return _startingTexture.Get(); }
    // Takes effect when the painted texture is made, and at every Clear.
    void SetStartingTexture(Texture* texture) { _startingTexture = texture; }
    // The texture being painted, made (and put in the material slot) on first use; nullptr only
    // when this component is no longer alive.
    Texture2D* PaintedTexture();

    // The material's texture property that shows the painted texture, and the material's
    // index among the renderer's (its sub-mesh is the one painted); used from the next Reapply.
    const std::string& SlotName() const { return _slotName; }
    void SetSlotName(std::string slot);
    int MaterialIndex() const { return _materialIndex; }
    void SetMaterialIndex(int index);
    // 0: the mesh's uv, 1: its uv2; other values are logged and replaced by 0.
    int UvSet() const { return _uvSet; }
    void SetUvSet(int uvSet);
    // The painted texture's size (0: the starting texture's); takes effect when it is made.
    void SetSize(int width, int height);
    // Memory that the undo history may take, in MB (the newest command is always kept).
    float UndoMemoryMb() const { return _undoMemoryMb; }
    void SetUndoMemoryMb(float megabytes);

    // Back to the starting texture (or the blank colour); forgets every paint command.
    void Clear();
    // Removes the newest paint command, restoring exactly the texels it changed; false, doing
    // nothing, when there is none.
    bool Undo();
    // Puts the painted texture in the material slot again (as it is made).
    void Reapply();
    // Paint commands that Undo can still remove, and the memory they hold in bytes.
    int UndoCount() const { return static_cast<int>(_history.size()); }
    std::size_t UndoMemoryBytes() const { return _historyBytes; }
    // Texels that the newest paint command changed; 0 when there is none.
    int LastCommandTexelCount() const;

    // One stamp of a sphere (world centre, world radius) blended by `mode`; true, with one paint
    // command added, when this texture is painted and the sphere reaches its mesh.
    bool Stamp(const Vector3& centre, float radius, const PaintBlendMode& mode);

    // How many times the triangles' search tree was built (for the mesh's changes).
    int SurfaceBuildCount() const { return _surface.BuildCount(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // "startingTexture", "slot" (default "_MainTex"), "materialIndex", "uvSet" (0 or 1),
    // "width" / "height" (0: the starting texture's), "blankColor", "undoMemoryMb",
    // "onCommandAdded"; methods "Clear", "Undo", "Reapply".
    void Reflect(Fields& fields) override;

private:
    // Makes the painted texture when it does not exist yet.
    void EnsureTexture();
    // Writes the starting state into the painted texture.
    void FillFromStart();
    void TrimHistory();
    // Logs and corrects values that cannot be used (as read from a file or given to a setter).
    void Validate();

    Ref<Texture> _startingTexture;
    std::string _slotName = "_MainTex";
    int _materialIndex = 0;
    int _uvSet = 0;
    int _width = 0;
    int _height = 0;
    Color _blankColor{1.0f, 1.0f, 1.0f, 0.0f};
    float _undoMemoryMb = 64.0f;

    std::unique_ptr<Texture2D> _painted;
    PaintSurface _surface;
    std::deque<PaintCommand> _history;
    std::size_t _historyBytes = 0;
    // What the stamp in progress changed, before it is copied to the history.
    PaintCommand _scratch;
    // One bit per texel, clear between stamps (see SphereStamp).
    std::vector<std::uint64_t> _touched;
    // Where the last mask stamped through has alpha.
    MaskBlocks _maskBlocks;
    bool _reportedUnreadable = false;
    bool _reportedSlot = false;
};

}  // namespace blush
