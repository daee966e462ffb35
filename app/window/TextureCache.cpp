#include "app/window/TextureCache.h"

#include <GL/glcorearb.h>

#include <array>

#include "app/window/RenderStats.h"
#include "engine/core/Log.h"

namespace blush {

namespace {

GLuint SolidTexture(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const std::array<std::uint8_t, 4> texel{r, g, b, 255};
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return name;
}

std::string Describe(const Texture& texture) {
    return "\"" + (texture.Name().empty() ? std::string("(unnamed)") : texture.Name()) + "\" (" +
           std::to_string(texture.Width()) + "x" + std::to_string(texture.Height()) + ")";
}

}  // namespace

void TextureCache::Init(Logger& log) {
    _log = &log;
    _white = SolidTexture(255, 255, 255);
    _magenta = SolidTexture(255, 0, 255);
}

// The names are zeroed after deletion, so a second call deletes nothing.
void TextureCache::Shutdown() {
    for (auto& [id, entry] : _entries)
        Release(entry);
    _entries.clear();
    if (_white != 0)
        glDeleteTextures(1, &_white);
    if (_magenta != 0)
        glDeleteTextures(1, &_magenta);
    _white = _magenta = 0;
}

// Creates an empty entry on first sight, whose zero name makes Bind upload it. The texture
// reference is what EndFrame later tests. The cast is needed because the entry holds a non-const
// reference.
TextureCache::Entry& TextureCache::Find(const Texture& texture) {
    Entry& entry = _entries[texture.InstanceId()];
    if (!entry.texture)
        entry.texture = const_cast<Texture*>(&texture);
    return entry;
}

// Returns the name to draw with. A texture that is up to date is not bound to the GL target here,
// so callers must not count on the binding.
std::uint32_t TextureCache::Bind(const Texture* texture, RenderStats& stats) {
    if (!texture)
        return _white;
    Entry& entry = Find(*texture);
    if (entry.version != texture->Version() || entry.name == 0) {
        if (!Upload(entry, *texture, stats))
            return _magenta;
    }
    // Reached when this version already failed but a GL name exists: it stays magenta without
    // another upload until the version changes.
    if (entry.failed)
        return _magenta;
    ApplySampler(entry, *texture);
    return entry.name;
}

// The version is recorded before the outcome is known, so a broken version is not taken for a new
// one on the next call.
bool TextureCache::Upload(Entry& entry, const Texture& texture, RenderStats& stats) {
    entry.version = texture.Version();
    const auto& texels = texture.PixelData();
    const int width = texture.Width();
    const int height = texture.Height();
    // Both sides are widened before multiplying, so a large size cannot overflow int.
    if (width < 1 || height < 1 ||
        texels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        // A failure is logged once: the flag stays set through repeated attempts and is cleared by
        // the next successful upload.
        if (!entry.failed && _log)
            _log->Error("The window cannot draw the texture " + Describe(texture) +
                        ": its texels do not match its size; drawing it magenta");
        entry.failed = true;
        return false;
    }
    static_assert(sizeof(Color32) == 4, "texels are uploaded as RGBA8");
    // Clears errors left by earlier GL calls, so the check after the upload reports this one
    // alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (entry.name == 0)
        glGenTextures(1, &entry.name);
    glBindTexture(GL_TEXTURE_2D, entry.name);
    // This setting belongs to the whole context and SolidTexture leaves it at 1. Rows of 4-byte
    // texels are multiples of 4, so no padding is assumed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Storage is allocated anew only when the size changes; otherwise the texels are overwritten
    // in place. An existing depth buffer is resized along with it, so it still covers the colour
    // texture, and the framebuffer keeps its attachments because the names stay the same.
    if (entry.width != width || entry.height != height) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texels.data());
        entry.width = width;
        entry.height = height;
        if (entry.depth != 0) {
            glBindRenderbuffer(GL_RENDERBUFFER, entry.depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        }
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                        texels.data());
    }
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        if (!entry.failed && _log)
            _log->Error("The window cannot upload the texture " + Describe(texture) +
                        " (GL error " + std::to_string(error) + "); drawing it magenta");
        entry.failed = true;
        // Forgetting the size makes the next attempt allocate storage again and not write into
        // storage that may not exist.
        entry.width = entry.height = 0;
        return false;
    }
    entry.failed = false;
    entry.samplerSet = false;
    ++stats.textureUploads;
    return true;
}

// Skips the GL calls while wrap and filter match what was last set; an upload clears samplerSet to
// force them once more.
void TextureCache::ApplySampler(Entry& entry, const Texture& texture) {
    if (entry.samplerSet && entry.wrap == texture.WrapMode() && entry.filter == texture.Filter())
        return;
    entry.wrap = texture.WrapMode();
    entry.filter = texture.Filter();
    entry.samplerSet = true;
    glBindTexture(GL_TEXTURE_2D, entry.name);
    const GLint wrap = entry.wrap == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    // Neither filter reads mipmaps. Only level 0 is uploaded, and GL's default minifying filter
    // would treat such a texture as incomplete.
    const GLint filter = entry.filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

// Returns 0 when the texture cannot be drawn into. GL uses 0 for the window's own framebuffer, so
// the caller must check before binding. Bind runs first because the colour texture needs its
// storage before it is attached.
std::uint32_t TextureCache::Framebuffer(RenderTexture& texture, RenderStats& stats) {
    if (Bind(&texture, stats) == _magenta)
        return 0;
    Entry& entry = Find(texture);
    if (entry.framebuffer != 0)
        return entry.framebuffer;
    glGenRenderbuffers(1, &entry.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, entry.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, entry.width, entry.height);
    glGenFramebuffers(1, &entry.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, entry.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, entry.name, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, entry.depth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Creating a framebuffer leaves the default one bound, so the caller has to bind the result.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        if (_log)
            _log->Error("The window cannot draw into the render texture " + Describe(texture) +
                        " (framebuffer status " + std::to_string(status) +
                        "); its cameras are skipped");
        glDeleteFramebuffers(1, &entry.framebuffer);
        glDeleteRenderbuffers(1, &entry.depth);
        entry.framebuffer = entry.depth = 0;
        // Marks the whole texture as failed: Bind gives magenta for it and this method returns 0
        // until a new version uploads, after which the framebuffer is tried again.
        entry.failed = true;
        return 0;
    }
    return entry.framebuffer;
}

// erase returns the next entry, so the iterator advances only when nothing was removed.
void TextureCache::EndFrame() {
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (!it->second.texture) {
            Release(it->second);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

// Deletes the framebuffer before its attachments. The entry stays in the map; removing it is up to
// the caller.
void TextureCache::Release(Entry& entry) {
    if (entry.framebuffer != 0)
        glDeleteFramebuffers(1, &entry.framebuffer);
    if (entry.depth != 0)
        glDeleteRenderbuffers(1, &entry.depth);
    if (entry.name != 0)
        glDeleteTextures(1, &entry.name);
    entry.framebuffer = entry.depth = entry.name = 0;
}

}  // namespace blush
