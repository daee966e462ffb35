#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/core/Ref.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace blush {

class Logger;
struct RenderStats;

// The GPU copies of the engine's textures. A texture is uploaded when first drawn and again
// only when its Version() changed (Texture2D::Apply, a blit, a load), so painting a texture
// costs one upload per changed frame. A render texture's GPU copy is also what cameras draw
// into: its colour texture is attached to a framebuffer with a depth buffer, and RawImages and
// materials that show it sample it directly (the engine's CPU texels are uploaded only when
// code changed them). Copies of destroyed textures are deleted at the end of the frame.
//
// Needs a current GL context from Init to Shutdown.
class TextureCache {
public:
    TextureCache() = default;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Makes the fallback textures: plain white (for untextured draws) and magenta (for a
    // texture that is missing or cannot be uploaded).
    void Init(Logger& log);
    void Shutdown();

    // The GL texture that shows `texture`, uploaded first when it changed; White() for none.
    std::uint32_t Bind(const Texture* texture, RenderStats& stats);
    std::uint32_t White() const { return _white; }
    std::uint32_t Magenta() const { return _magenta; }

    // The framebuffer that draws into the render texture (made on first use, with a depth
    // buffer); 0, with one error line, when the driver refuses it.
    std::uint32_t Framebuffer(RenderTexture& texture, RenderStats& stats);

    // Deletes the copies of textures that no longer exist.
    void EndFrame();
    // GPU copies currently kept.
    std::size_t Size() const { return _entries.size(); }

private:
    struct Entry {
        Ref<Texture> texture;
        std::uint32_t name = 0;
        std::uint64_t version = 0;
        int width = 0;
        int height = 0;
        TextureWrapMode wrap = TextureWrapMode::Repeat;
        FilterMode filter = FilterMode::Bilinear;
        bool samplerSet = false;
        std::uint32_t framebuffer = 0;
        std::uint32_t depth = 0;
        bool failed = false;
    };

    Entry& Find(const Texture& texture);
    // Copies the CPU texels to the GPU; false when they cannot be (logged once).
    bool Upload(Entry& entry, const Texture& texture, RenderStats& stats);
    void ApplySampler(Entry& entry, const Texture& texture);
    void Release(Entry& entry);

    Logger* _log = nullptr;
    std::uint32_t _white = 0;
    std::uint32_t _magenta = 0;
    std::unordered_map<std::uint64_t, Entry> _entries;
};

}  // namespace blush
