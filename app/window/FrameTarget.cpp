#include "app/window/FrameTarget.h"

#include <GL/glcorearb.h>

#include <algorithm>
#include <cmath>

namespace blush {

FrameTarget::~FrameTarget() {
    Destroy();
}

bool FrameTarget::Create(int width, int height, int samples, std::string& error) {
    Destroy();
    glGenRenderbuffers(1, &_color);
    glBindRenderbuffer(GL_RENDERBUFFER, _color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &_resolved);
    glBindFramebuffer(GL_FRAMEBUFFER, _resolved);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "the driver refuses a " + std::to_string(width) + "x" + std::to_string(height) +
                " frame (framebuffer status " + std::to_string(status) + ")";
        Destroy();
        return false;
    }
    _width = width;
    _height = height;
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    const int asked = std::min(samples, static_cast<int>(most));
    if (asked >= 2 && !CreateMultisampled(asked))
        DestroyMultisampled();
    return true;
}

bool FrameTarget::CreateMultisampled(int samples) {
    glGenRenderbuffers(1, &_multisampledColor);
    glBindRenderbuffer(GL_RENDERBUFFER, _multisampledColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, _width, _height);
    GLint granted = 0;
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &granted);
    glGenRenderbuffers(1, &_multisampledDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, _multisampledDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, _width, _height);
    glGenFramebuffers(1, &_multisampled);
    glBindFramebuffer(GL_FRAMEBUFFER, _multisampled);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _multisampledColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _multisampledDepth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // A refused storage leaves an error behind; the plain frame is drawn instead.
    bool refused = false;
    while (glGetError() != GL_NO_ERROR)
        refused = true;
    if (refused || status != GL_FRAMEBUFFER_COMPLETE || granted < 2)
        return false;
    _samples = granted;
    return true;
}

void FrameTarget::DestroyMultisampled() {
    if (_multisampled != 0)
        glDeleteFramebuffers(1, &_multisampled);
    if (_multisampledColor != 0)
        glDeleteRenderbuffers(1, &_multisampledColor);
    if (_multisampledDepth != 0)
        glDeleteRenderbuffers(1, &_multisampledDepth);
    _multisampled = _multisampledColor = _multisampledDepth = 0;
    _samples = 0;
}

void FrameTarget::Destroy() {
    DestroyMultisampled();
    if (_resolved != 0)
        glDeleteFramebuffers(1, &_resolved);
    if (_color != 0)
        glDeleteRenderbuffers(1, &_color);
    if (_depth != 0)
        glDeleteRenderbuffers(1, &_depth);
    _resolved = _color = _depth = 0;
    _width = _height = 0;
}

void FrameTarget::Resolve() const {
    if (_multisampled == 0)
        return;
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _multisampled);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolved);
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void FrameTarget::PresentTo(int width, int height) const {
    if (_resolved == 0 || width < 1 || height < 1)
        return;
    const double scale = std::min(static_cast<double>(width) / _width,
                                  static_cast<double>(height) / _height);
    const int shownWidth = std::max(1, static_cast<int>(std::lround(_width * scale)));
    const int shownHeight = std::max(1, static_cast<int>(std::lround(_height * scale)));
    const int x = (width - shownWidth) / 2;
    const int y = (height - shownHeight) / 2;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    const bool covers = shownWidth == width && shownHeight == height;
    if (!covers) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _resolved);
    // At the frame's own size a plain copy does; a scaled one is filtered.
    const bool sameSize = shownWidth == _width && shownHeight == _height;
    glBlitFramebuffer(0, 0, _width, _height, x, y, x + shownWidth, y + shownHeight,
                      GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<Color32> FrameTarget::Read() const {
    std::vector<Color32> pixels(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height));
    if (pixels.empty())
        return pixels;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _resolved);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Cameras clear with their background's alpha; the screen itself is opaque.
    for (Color32& pixel : pixels)
        pixel.a = 255;
    return pixels;
}

}  // namespace blush
