#include "engine/paint/PaintableTexture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/paint/SphereStamp.h"
#include "engine/render/Renderer.h"

namespace blush {

namespace {

// The paintable textures of one engine run, in registration order.
struct PaintableRegistry {
    std::vector<Ref<PaintableTexture>> entries;

    // Drops entries whose component is gone, so the pointers handed out below are live at that
    // moment.
    void Prune() {
        std::erase_if(entries, [](const Ref<PaintableTexture>& entry) { return entry == nullptr; });
    }
};

PaintableRegistry& Registry() {
    return Engine::Current().Statics<PaintableRegistry>();
}

}  // namespace

PaintableTexture* PaintableTexture::FirstRegistered() {
    PaintableRegistry& registry = Registry();
    registry.Prune();
    return registry.entries.empty() ? nullptr : registry.entries.front().Get();
}

std::vector<PaintableTexture*> PaintableTexture::AllRegistered() {
    PaintableRegistry& registry = Registry();
    registry.Prune();
    std::vector<PaintableTexture*> all;
    all.reserve(registry.entries.size());
    for (const auto& entry : registry.entries)
        all.push_back(entry.Get());
    return all;
}

void PaintableTexture::Awake() {
    Registry().entries.emplace_back(this);
}

void PaintableTexture::OnDestroy() {
    PaintableRegistry& registry = Registry();
    std::erase_if(registry.entries, [this](const Ref<PaintableTexture>& entry) {
        return entry == nullptr || entry.Get() == this;
    });
}

void PaintableTexture::Start() {
    EnsureTexture();
}

Texture2D* PaintableTexture::PaintedTexture() {
    EnsureTexture();
    return _painted.get();
}

void PaintableTexture::EnsureTexture() {
    // Also ends the recursion: Reapply, called at the end of this method, calls EnsureTexture
    // again and must find _painted set.
    if (_painted)
        return;
    const Texture* start = _startingTexture.Get();
    // Each side is chosen alone: a width of 1024 and a height of 0 with a 256 x 256 start give
    // 1024 x 256.
    const int width = _width > 0 ? _width : (start ? start->Width() : kDefaultSize);
    const int height = _height > 0 ? _height : (start ? start->Height() : kDefaultSize);
    _painted = std::make_unique<Texture2D>(width, height);
    _painted->SetName((start ? start->Name() : gameObject().Name()) + " (Painted)");
    if (start) {
        _painted->SetWrapMode(start->WrapMode());
        _painted->SetFilter(start->Filter());
    }
    FillFromStart();
    Reapply();
}

void PaintableTexture::FillFromStart() {
    Texture2D& painted = *_painted;
    const Texture* start = _startingTexture.Get();
    const int width = painted.Width(), height = painted.Height();
    if (start && start->Width() == width && start->Height() == height) {
        painted.SetPixels32(start->PixelData());
    } else if (start) {
        // Another size: each texel takes the start's sample at its centre.
        std::vector<Color32> texels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y) {
            // The half moves to texel centres: with a height of 4, v runs 0.125, 0.375, 0.625,
            // 0.875.
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
            for (int x = 0; x < width; ++x) {
                const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
                texels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                    start->Sample(u, v).ToColor32();
            }
        }
        painted.SetPixels32(texels);
    } else {
        const std::vector<Color32> texels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                                          _blankColor.ToColor32());
        painted.SetPixels32(texels);
    }
    painted.Apply();
}

void PaintableTexture::Reapply() {
    EnsureTexture();
    Renderer* renderer = GetComponent<Renderer>();
    if (!renderer) {
        if (!_reportedSlot) {
            _reportedSlot = true;
            Engine::Current().Log().Error(
                "Paintable texture on \"" + gameObject().Name() + "\": the object has no renderer to show it", this);
        }
        return;
    }
    // A renderer without materials gets a default one in its first slot, as material() makes.
    if (_materialIndex == 0)
        renderer->material();
    const std::vector<Material*> materials = renderer->materials();
    // Validate corrects negative indices but does not look at the renderer's material count, so
    // the upper bound is checked here, before indexing.
    if (_materialIndex < 0 || static_cast<std::size_t>(_materialIndex) >= materials.size()) {
        if (!_reportedSlot) {
            _reportedSlot = true;
            Engine::Current().Log().Error("Paintable texture on \"" + gameObject().Name() + "\": material index " +
                                              std::to_string(_materialIndex) + " is not one of the renderer's " +
                                              std::to_string(materials.size()) + " materials",
                                          this);
        }
        return;
    }
    materials[static_cast<std::size_t>(_materialIndex)]->SetTexture(_slotName, _painted.get());
}

void PaintableTexture::SetSlotName(std::string slot) {
    _slotName = std::move(slot);
    Validate();
}

void PaintableTexture::SetMaterialIndex(int index) {
    _materialIndex = index;
    // A new index may fail in its own way, so the once-only error is allowed again.
    _reportedSlot = false;
    Validate();
}

void PaintableTexture::SetUvSet(int uvSet) {
    _uvSet = uvSet;
    Validate();
}

void PaintableTexture::SetSize(int width, int height) {
    _width = width;
    _height = height;
    Validate();
}

void PaintableTexture::SetUndoMemoryMb(float megabytes) {
    _undoMemoryMb = megabytes;
    Validate();
    TrimHistory();
}

void PaintableTexture::Clear() {
    EnsureTexture();
    FillFromStart();
    // The commands hold texels from before this refill; undoing one afterwards would write old
    // paint into the fresh start.
    _history.clear();
    _historyBytes = 0;
}

bool PaintableTexture::Undo() {
    if (_history.empty() || !_painted)
        return false;
    const PaintCommand& command = _history.back();
    const int width = _painted->Width();
    // Runs on through `previous` without a reset between runs, as the values lie end to end: a run
    // of 3 and one of 2 use entries 0 to 2 and 3 to 4.
    std::size_t next = 0;
    for (const PaintCommand::Run& run : command.runs) {
        for (std::uint32_t i = 0; i < run.length; ++i) {
            // Index 1030 in a texture 512 wide is x 6, y 2.
            const auto index = static_cast<int>(run.start + i);
            _painted->SetPixel(index % width, index / width, command.previous[next++]);
        }
    }
    // Subtracted while the command still exists: `command` refers into the deque and dangles after
    // pop_back.
    _historyBytes -= command.Bytes();
    _history.pop_back();
    _painted->Apply();
    return true;
}

int PaintableTexture::LastCommandTexelCount() const {
    return _history.empty() ? 0 : static_cast<int>(_history.back().TexelCount());
}

bool PaintableTexture::Stamp(const Vector3& centre, float radius, const PaintBlendMode& mode) {
    if (!IsActiveAndEnabled() || !(radius > 0.0f) || !std::isfinite(radius))
        return false;
    EnsureTexture();
    if (!_painted->IsReadable()) {
        if (!_reportedUnreadable) {
            _reportedUnreadable = true;
            Engine::Current().Log().Error("Paintable texture on \"" + gameObject().Name() +
                                              "\": its painted texture was made unreadable, so it is not painted",
                                          this);
        }
        return false;
    }
    if (!_surface.Refresh(gameObject(), _materialIndex, _uvSet))
        return false;
    const Matrix4x4 localToWorld = transform().LocalToWorldMatrix();
    if (!_surface.MayReach(localToWorld, centre, radius))
        return false;

    // The stamp records into the scratch command, which keeps its room from stamp to stamp; the
    // history gets an exact copy.
    _scratch.runs.clear();
    _scratch.previous.clear();
    const Texture* mask = mode.texture.Get();
    const bool maskFits = mask && mask->Width() == _painted->Width() && mask->Height() == _painted->Height();
    if (maskFits)
        _maskBlocks.Update(mask);
    SphereStamp stamp(*_painted, centre, radius, mode, _touched, _scratch, maskFits ? &_maskBlocks : nullptr);
    const bool reached = _surface.Stamp(localToWorld, centre, radius, stamp);
    stamp.Finish();
    if (!reached)
        return false;
    if (_scratch.TexelCount() > 0)
        _painted->Apply();
    PaintCommand changed;
    // Exact-size copies of the reused scratch (an empty one copies nothing).
    changed.runs.assign(_scratch.runs.begin(), _scratch.runs.end());
    changed.previous.resize(_scratch.previous.size());
    if (!changed.previous.empty())
        std::memcpy(changed.previous.data(), _scratch.previous.data(), changed.previous.size() * sizeof(Color32));
    _historyBytes += changed.Bytes();
    _history.push_back(std::move(changed));
    TrimHistory();
    onCommandAdded.Invoke();
    return true;
}

void PaintableTexture::TrimHistory() {
    // A setting of 64 is 67108864 bytes; with 0 only the newest command stays, since the loop
    // stops at one entry.
    const double budget = static_cast<double>(_undoMemoryMb) * 1024.0 * 1024.0;
    while (_history.size() > 1 && static_cast<double>(_historyBytes) > budget) {
        // Dropping from the oldest end keeps Undo exact, since a command's old values are right
        // only once every newer command has been undone.
        _historyBytes -= _history.front().Bytes();
        _history.pop_front();
    }
}

void PaintableTexture::Validate() {
    const std::string where = "Paintable texture on \"" + gameObject().Name() + "\": ";
    Logger& log = Engine::Current().Log();
    if (_uvSet != 0 && _uvSet != 1) {
        log.Error(where + "uvSet must be 0 or 1, got " + std::to_string(_uvSet) + "; using 0", this);
        _uvSet = 0;
    }
    if (_materialIndex < 0) {
        log.Error(where + "materialIndex must not be negative, got " + std::to_string(_materialIndex) + "; using 0",
                  this);
        _materialIndex = 0;
    }
    for (int* size : {&_width, &_height}) {
        if (*size < 0 || *size > Texture::kMaxSize) {
            log.Error(where + "width and height must be 0 (the starting texture's) to " +
                          std::to_string(Texture::kMaxSize) + ", got " + std::to_string(*size) + "; using 0",
                      this);
            *size = 0;
        }
    }
    // NaN fails the comparison, so the negated test catches it; infinity passes that test and
    // needs isfinite.
    if (!(_undoMemoryMb >= 0.0f) || !std::isfinite(_undoMemoryMb)) {
        log.Error(where + "undoMemoryMb must be 0 or more; using 64", this);
        _undoMemoryMb = 64.0f;
    }
    if (_slotName.empty()) {
        log.Error(where + "slot must name a texture property; using \"_MainTex\"", this);
        _slotName = "_MainTex";
    }
}

void PaintableTexture::Reflect(Fields& fields) {
    fields.Field("startingTexture", _startingTexture);
    fields.Field("slot", _slotName);
    fields.Field("materialIndex", _materialIndex);
    fields.Field("uvSet", _uvSet);
    fields.Field("width", _width);
    fields.Field("height", _height);
    fields.Field("blankColor", _blankColor);
    fields.Field("undoMemoryMb", _undoMemoryMb);
    fields.Field("onCommandAdded", onCommandAdded);
    fields.Method("Clear", [this](const MessageArg&) { Clear(); });
    fields.Method("Undo", [this](const MessageArg&) { Undo(); });
    fields.Method("Reapply", [this](const MessageArg&) { Reapply(); });
    // Values just read have not been through the setters' checks. A smaller undo budget read here
    // trims the history at the next stamp.
    if (fields.Reading())
        Validate();
}

}  // namespace blush
