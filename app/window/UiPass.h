#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/window/UiShaders.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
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
class Texture;
class TextureCache;
class UiRuntime;
struct CameraView;
struct RenderStats;

// The canvases' graphics, drawn in the UI's own order (UiRuntime::GraphicsInDrawOrder):
// images (sprite or plain colour, filled ones through Image::FilledPolygon), raw images (a
// render texture shows what its cameras drew this frame), texts (each glyph's bitmap from the
// engine's font, kept in a glyph atlas at the size it covers on screen), outlines beneath
// their graphic, and the immediate-mode GUI record on top of everything. Colours are
// Graphic::DrawColor: the button tint and the canvas groups' alpha included.
//
// A graphic under masks (UiRuntime::ClipRectOf) is drawn through a scissor box over its clip
// rect, within whatever scissor box the caller set; the screen's pixels are the target's, as the
// hosts size the screen to the frame they draw into. The batch is flushed only where the box
// changes, and the caller's scissor state is back when Draw returns.
//
// An image or raw image whose material (Graphic::GetMaterial) names a UI shader (UiShaders) is
// drawn with it, its outlines too (in their colour); the batch is flushed where the shader or its
// properties change.
//
// Needs a current GL context while drawing.
class UiPass {
public:
    UiPass(TextureCache& textures, GlyphAtlas& atlas, DrawBatch& batch);
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    // Builds the UI shaders into the batch (after its own Init); false, with the reason in
    // `error`, when one does not build.
    bool Init(std::string& error);

    // Gathers this frame's graphics in drawing order.
    void Collect(Engine& engine);
    // Draws the graphics whose root canvas `accept` takes, through `view`, with depth testing
    // against the 3D scene when `depthTest` is set.
    void Draw(const std::function<bool(const Canvas& root)>& accept, const CameraView& view,
              bool depthTest, RenderStats& stats);
    // Draws the immediate-mode GUI record over a width x height screen.
    void DrawImmediateGui(Engine& engine, int width, int height, RenderStats& stats);

private:
    // A scissor box in the target's pixels.
    struct PixelBox {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool operator==(const PixelBox&) const = default;
    };

    // The box that a clip rect (screen pixels) covers inside the caller's scissor box.
    PixelBox ClipBox(const Rect& clip);
    // Draws what was batched and sets the scissor for what follows: `box`, or the caller's
    // state when none.
    void ClipTo(const std::optional<PixelBox>& box);
    void DrawGraphic(const Graphic& graphic, const CameraView& view, RenderStats& stats);
    // Sets the batch to draw `texture` over texture coordinates `uv`, through `look` when given.
    void SetGraphicState(const Texture* texture, const UiShaders::Look* look, const Rect& uv,
                         RenderStats& stats);
    void DrawImage(const Image& image, const Matrix4x4& model, const Vector2& offset,
                   const Color& color, const UiShaders::Look* look, RenderStats& stats);
    void DrawRawImage(const RawImage& image, const Matrix4x4& model, const Vector2& offset,
                      const Color& color, const UiShaders::Look* look, RenderStats& stats);
    // `color`, when not null, replaces every glyph's own colour (outlines).
    void DrawText(const Text& text, const Matrix4x4& model, const Vector2& offset,
                  const Color* color, float pixelScale, RenderStats& stats);

    TextureCache& _textures;
    GlyphAtlas& _atlas;
    DrawBatch& _batch;
    UiShaders _shaders;
    // Gathered by Collect for the frame being drawn.
    std::vector<Graphic*> _graphics;
    const UiRuntime* _runtime = nullptr;
    // The scissor set for the graphics being drawn; none: the caller's.
    std::optional<PixelBox> _clip;
    // The caller's scissor state, read when the first clipped graphic of a Draw comes.
    std::optional<PixelBox> _callerScissor;
    bool _callerStateKnown = false;
};

}  // namespace blush
