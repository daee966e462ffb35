#pragma once

#include <functional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"

namespace blush {

class Canvas;
class DrawBatch;
class Engine;
class Graphic;
class GlyphAtlas;
class Image;
class RawImage;
class Text;
class TextureCache;
struct CameraView;
struct RenderStats;

// The canvases' graphics, drawn in the UI's own order (UiRuntime::GraphicsInDrawOrder):
// images (sprite or plain colour, filled ones through Image::FilledPolygon), raw images (a
// render texture shows what its cameras drew this frame), texts (each glyph's bitmap from the
// engine's font, kept in a glyph atlas at the size it covers on screen), outlines beneath
// their graphic, and the immediate-mode GUI record on top of everything. Colours are
// Graphic::DrawColor: the button tint and the canvas groups' alpha included.
//
// Needs a current GL context while drawing.
class UiPass {
public:
    UiPass(TextureCache& textures, GlyphAtlas& atlas, DrawBatch& batch);
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    // Gathers this frame's graphics in drawing order.
    void Collect(Engine& engine);
    // Draws the graphics whose root canvas `accept` takes, through `view`, with depth testing
    // against the 3D scene when `depthTest` is set.
    void Draw(const std::function<bool(const Canvas& root)>& accept, const CameraView& view,
              bool depthTest, RenderStats& stats);
    // Draws the immediate-mode GUI record over a width x height screen.
    void DrawImmediateGui(Engine& engine, int width, int height, RenderStats& stats);

private:
    void DrawGraphic(const Graphic& graphic, const CameraView& view, RenderStats& stats);
    void DrawImage(const Image& image, const Matrix4x4& model, const Vector2& offset,
                   const Color& color, RenderStats& stats);
    void DrawRawImage(const RawImage& image, const Matrix4x4& model, const Vector2& offset,
                      const Color& color, RenderStats& stats);
    // `color`, when not null, replaces every glyph's own colour (outlines).
    void DrawText(const Text& text, const Matrix4x4& model, const Vector2& offset,
                  const Color* color, float pixelScale, RenderStats& stats);

    TextureCache& _textures;
    GlyphAtlas& _atlas;
    DrawBatch& _batch;
    // Gathered by Collect for the frame being drawn.
    std::vector<Graphic*> _graphics;
};

}  // namespace blush
