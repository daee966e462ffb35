#include "app/window/UiPass.h"

#include <GL/glcorearb.h>

#include <algorithm>
#include <cmath>

#include "app/window/CameraView.h"
#include "app/window/DrawBatch.h"
#include "app/window/GlyphAtlas.h"
#include "app/window/RenderStats.h"
#include "app/window/TextureCache.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/GuiContext.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiRuntime.h"

namespace blush {

namespace {

// Serves both as the layout's font size and as the atlas lookup size; the two must agree, because
// the GUI uses the atlas metrics unscaled.
constexpr float kGuiFontSize = 15.0f;

// Bakes the model matrix into the position, since the batch is given only the view projection. The
// local point lies on the graphic's z = 0 plane.
BatchVertex Place(const Matrix4x4& model, const Vector2& local, const Vector2& uv,
                  const Color& color) {
    return BatchVertex{model.MultiplyPoint3x4(Vector3{local.x, local.y, 0.0f}), uv, color};
}

// Screen pixels covered by one local unit along the graphic's x axis.
float PixelScale(const Matrix4x4& model, const CameraView& view) {
    // NDC runs from -1 to 1, so (ndc + 1) * 0.5 is a fraction of the view: at a width of 800,
    // ndc.x = 0.5 lands on pixel 600.
    const auto toPixels = [&](const Vector3& local) {
        const Vector3 ndc = view.viewProjection.MultiplyPoint(model.MultiplyPoint3x4(local));
        return Vector2{(ndc.x + 1.0f) * 0.5f * static_cast<float>(view.width),
                       (ndc.y + 1.0f) * 0.5f * static_cast<float>(view.height)};
    };
    const Vector2 a = toPixels(Vector3{0.0f, 0.0f, 0.0f});
    const Vector2 b = toPixels(Vector3{1.0f, 0.0f, 0.0f});
    const float scale = (b - a).Magnitude();
    // A degenerate projection can give infinity or NaN, which falls back to 1. The clamp keeps
    // DrawText's divisor above zero and bounds the glyph size it asks for: at 100 pixels per unit
    // the glyphs are looked up for 16 and stretched by their quads.
    return std::isfinite(scale) ? std::clamp(scale, 0.05f, 16.0f) : 1.0f;
}

}  // namespace

// Only references are kept, so the cache, the atlas and the batch must outlive the pass.
UiPass::UiPass(TextureCache& textures, GlyphAtlas& atlas, DrawBatch& batch)
    : _textures(textures), _atlas(atlas), _batch(batch) {}

bool UiPass::Init(std::string& error) {
    return _shaders.Init(_batch, error);
}

void UiPass::Collect(Engine& engine) {
    UiRuntime& runtime = UiRuntime::Of(engine);
    _runtime = &runtime;
    _graphics = runtime.GraphicsInDrawOrder();
}

UiPass::PixelBox UiPass::ClipBox(const Rect& clip) {
    if (!_callerStateKnown) {
        _callerStateKnown = true;
        _callerScissor.reset();
        if (glIsEnabled(GL_SCISSOR_TEST)) {
            GLint box[4] = {0, 0, 0, 0};
            glGetIntegerv(GL_SCISSOR_BOX, box);
            _callerScissor = PixelBox{box[0], box[1], box[2], box[3]};
        }
    }
    // Pixels whose centres lie inside the rect, as the rasteriser fills a quad over it.
    const auto edge = [](float value) {
        if (std::isnan(value))
            return 0;
        return static_cast<int>(std::clamp(std::floor(value + 0.5f), -1e8f, 1e8f));
    };
    int left = edge(clip.XMin());
    int bottom = edge(clip.YMin());
    int right = edge(clip.XMax());
    int top = edge(clip.YMax());
    if (_callerScissor) {
        left = std::max(left, _callerScissor->x);
        bottom = std::max(bottom, _callerScissor->y);
        right = std::min(right, _callerScissor->x + _callerScissor->width);
        top = std::min(top, _callerScissor->y + _callerScissor->height);
    }
    return PixelBox{left, bottom, std::max(0, right - left), std::max(0, top - bottom)};
}

void UiPass::ClipTo(const std::optional<PixelBox>& box) {
    if (box == _clip)
        return;
    _batch.Flush();
    _clip = box;
    const std::optional<PixelBox>& scissor = box ? box : _callerScissor;
    if (scissor) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(scissor->x, scissor->y, scissor->width, scissor->height);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

void UiPass::Draw(const std::function<bool(const Canvas& root)>& accept, const CameraView& view,
                  bool depthTest, RenderStats& stats) {
    bool begun = false;
    _clip.reset();
    _callerStateKnown = false;
    for (const Graphic* graphic : _graphics) {
        if (!graphic->IsActiveAndEnabled())
            continue;
        const Canvas* canvas = graphic->GetCanvas();
        const Canvas* root = canvas ? canvas->RootCanvas() : nullptr;
        if (!root || !accept(*root))
            continue;
        const std::optional<Rect> clip = _runtime ? _runtime->ClipRectOf(*graphic) : std::nullopt;
        std::optional<PixelBox> box;
        if (clip) {
            box = ClipBox(*clip);
            if (box->width == 0 || box->height == 0)
                continue;
        }
        if (!begun) {
            begun = true;
            if (depthTest)
                glEnable(GL_DEPTH_TEST);
            else
                glDisable(GL_DEPTH_TEST);
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
            _batch.Begin(view.viewProjection, &_atlas, stats);
        }
        ClipTo(box);
        DrawGraphic(*graphic, view, stats);
    }
    if (begun) {
        ClipTo(std::nullopt);
        _batch.End();
        glDepthMask(GL_TRUE);
    }
}

void UiPass::DrawGraphic(const Graphic& graphic, const CameraView& view, RenderStats& stats) {
    const Matrix4x4& model = graphic.transform().LocalToWorldMatrix();
    const Color color = graphic.DrawColor();
    const auto* image = dynamic_cast<const Image*>(&graphic);
    const auto* raw = image ? nullptr : dynamic_cast<const RawImage*>(&graphic);
    const auto* text = image || raw ? nullptr : dynamic_cast<const Text*>(&graphic);
    const float pixelScale = text ? PixelScale(model, view) : 1.0f;
    const UiShaders::Look* look = image || raw ? _shaders.Of(graphic.GetMaterial()) : nullptr;
    // `tint` is an outline's colour, or null for the graphic itself.
    const auto draw = [&](const Vector2& offset, const Color* tint) {
        if (image)
            DrawImage(*image, model, offset, tint ? *tint : color, look, stats);
        else if (raw)
            DrawRawImage(*raw, model, offset, tint ? *tint : color, look, stats);
        else if (text)
            DrawText(*text, model, offset, tint, pixelScale, stats);
    };
    for (const Outline* outline : graphic.gameObject().GetComponents<Outline>()) {
        if (!outline->Enabled())
            continue;
        Color rim = outline->effectColor;
        if (outline->useGraphicAlpha)
            rim.a *= color.a;
        for (const Vector2& offset : outline->Offsets())
            draw(offset, &rim);
    }
    draw(Vector2{}, nullptr);
}

void UiPass::SetGraphicState(const Texture* texture, const UiShaders::Look* look, const Rect& uv,
                             RenderStats& stats) {
    if (!look) {
        _batch.SetState(_textures.Bind(texture, stats), BatchMode::Textured, BatchBlend::Alpha);
        return;
    }
    BatchUniforms uniforms = look->uniforms;
    const float scaleU = uv.width != 0.0f ? 1.0f / uv.width : 0.0f;
    const float scaleV = uv.height != 0.0f ? 1.0f / uv.height : 0.0f;
    uniforms.uvToQuad = {scaleU, scaleV, -uv.x * scaleU, -uv.y * scaleV};
    _batch.SetShaderState(look->textured ? _textures.Bind(texture, stats) : _textures.White(),
                          look->shader, uniforms, BatchBlend::Alpha);
}

void UiPass::DrawImage(const Image& image, const Matrix4x4& model, const Vector2& offset,
                       const Color& color, const UiShaders::Look* look, RenderStats& stats) {
    const std::vector<Vector2> polygon = image.FilledPolygon();
    if (polygon.size() < 3 || color.a <= 0.0f)
        return;
    const Sprite* sprite = image.sprite.Get();
    const Rect drawRect = image.DrawRect();
    const Rect uvRect = sprite ? sprite->UvRect() : Rect{0.0f, 0.0f, 1.0f, 1.0f};
    SetGraphicState(sprite ? sprite->texture() : nullptr, look, uvRect, stats);
    std::vector<BatchVertex> fan;
    fan.reserve(polygon.size());
    for (const Vector2& point : polygon) {
        const float fx = drawRect.width != 0.0f ? (point.x - drawRect.x) / drawRect.width : 0.0f;
        const float fy = drawRect.height != 0.0f ? (point.y - drawRect.y) / drawRect.height : 0.0f;
        const Vector2 uv{uvRect.x + fx * uvRect.width, uvRect.y + fy * uvRect.height};
        fan.push_back(Place(model, point + offset, uv, color));
    }
    _batch.Fan(fan);
}

void UiPass::DrawRawImage(const RawImage& image, const Matrix4x4& model, const Vector2& offset,
                          const Color& color, const UiShaders::Look* look, RenderStats& stats) {
    const RectTransform* rectTransform = image.GetRectTransform();
    if (!rectTransform || color.a <= 0.0f)
        return;
    const Rect rect = rectTransform->GetRect();
    const Rect& uv = image.uvRect;
    SetGraphicState(image.texture.Get(), look, uv, stats);
    _batch.Quad(Place(model, Vector2{rect.XMin(), rect.YMin()} + offset, {uv.XMin(), uv.YMin()}, color),
                Place(model, Vector2{rect.XMax(), rect.YMin()} + offset, {uv.XMax(), uv.YMin()}, color),
                Place(model, Vector2{rect.XMax(), rect.YMax()} + offset, {uv.XMax(), uv.YMax()}, color),
                Place(model, Vector2{rect.XMin(), rect.YMax()} + offset, {uv.XMin(), uv.YMax()}, color));
}

// Works in two units: the layout is in local units, the atlas metrics are in pixels, and dividing
// by pixelScale brings the second back to the first.
void UiPass::DrawText(const Text& text, const Matrix4x4& model, const Vector2& offset,
                      const Color* color, float pixelScale, RenderStats& stats) {
    const TextLayout& layout = text.Layout();
    const Font& font = text.GetFont();
    const float size = layout.FontSize();
    const Color tint = text.Tint();
    // Text mixes its colour from glyph and tint instead of DrawColor, so the group fade has to be
    // applied here.
    const float groupAlpha = CanvasGroup::AlphaAt(text.gameObject());
    if (font.IsFallback()) {
        // The fallback font has metrics but no outlines: its glyphs show as blocks.
        _batch.SetState(_textures.White(), BatchMode::Textured, BatchBlend::Alpha);
    } else {
        _batch.SetState(_atlas.Texture(), BatchMode::Coverage, BatchBlend::Alpha);
    }
    const float baselineDrop = font.Descent(size);
    for (const GlyphQuad& glyph : layout.Glyphs()) {
        if (glyph.quad.width <= 0.0f || glyph.quad.height <= 0.0f)
            continue;
        Color shade = color ? *color : glyph.color * tint;
        // Example: a glyph alpha of 0.8, a tint alpha of 0.5 and a group alpha of 0.5 give 0.2.
        // Outlines skip this, as their rim colour arrives final.
        if (!color)
            shade.a = glyph.color.a * tint.a * groupAlpha;
        if (shade.a <= 0.0f)
            continue;
        Rect box = glyph.quad;
        Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
        if (font.IsFallback()) {
            shade.a *= 0.6f;
        } else {
            // A font size of 20 at two pixels per unit looks up a 40 pixel glyph, which keeps
            // scaled text sharp.
            const GlyphAtlas::Glyph placed =
                _atlas.Find(font, glyph.codepoint, size * pixelScale, stats);
            if (placed.width <= 0.0f)
                continue;
            const float pen = glyph.cell.x;
            const float baseline = glyph.cell.y - baselineDrop;
            // At a scale of 2, a bitmap 30 pixels wide with a left offset of 3 becomes 15 units
            // wide, starting 1.5 units after the pen.
            box = Rect{pen + placed.left / pixelScale, baseline + placed.bottom / pixelScale,
                       placed.width / pixelScale, placed.height / pixelScale};
            uv = placed.uv;
        }
        _batch.Quad(Place(model, Vector2{box.XMin(), box.YMin()} + offset, {uv.XMin(), uv.YMin()}, shade),
                    Place(model, Vector2{box.XMax(), box.YMin()} + offset, {uv.XMax(), uv.YMin()}, shade),
                    Place(model, Vector2{box.XMax(), box.YMax()} + offset, {uv.XMax(), uv.YMax()}, shade),
                    Place(model, Vector2{box.XMin(), box.YMax()} + offset, {uv.XMin(), uv.YMax()}, shade));
    }
}

void UiPass::DrawImmediateGui(Engine& engine, int width, int height, RenderStats& stats) {
    const auto& commands = UiRuntime::Of(engine).Gui().Drawn();
    if (commands.empty())
        return;
    const CameraView view = CameraView::Pixels(width, height);
    const Font& font = FontLibrary::Of(engine).Get("");
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    _batch.Begin(view.viewProjection, &_atlas, stats);
    const Matrix4x4 identity = Matrix4x4::Identity;
    for (const GuiDrawCommand& command : commands) {
        // GUI rects count from the top left.
        const Rect rect{command.rect.x, static_cast<float>(height) - command.rect.y - command.rect.height,
                        command.rect.width, command.rect.height};
        if (command.kind != GuiDrawCommand::Kind::Label) {
            Color fill{0.0f, 0.0f, 0.0f, 0.5f};
            if (command.kind != GuiDrawCommand::Kind::Box)
                fill = command.active ? Color{0.18f, 0.18f, 0.2f, 0.9f}
                       : command.hover ? Color{0.42f, 0.42f, 0.46f, 0.9f}
                                       : Color{0.3f, 0.3f, 0.33f, 0.9f};
            _batch.SetState(_textures.White(), BatchMode::Textured, BatchBlend::Alpha);
            _batch.Quad(Place(identity, {rect.XMin(), rect.YMin()}, {}, fill),
                        Place(identity, {rect.XMax(), rect.YMin()}, {}, fill),
                        Place(identity, {rect.XMax(), rect.YMax()}, {}, fill),
                        Place(identity, {rect.XMin(), rect.YMax()}, {}, fill));
        }
        if (Texture2D* image = command.image.Get()) {
            _batch.SetState(_textures.Bind(image, stats), BatchMode::Textured, BatchBlend::Alpha);
            const Color tint = command.active ? Color{0.85f, 0.85f, 0.85f, 1.0f} : Color::White;
            _batch.Quad(Place(identity, {rect.XMin(), rect.YMin()}, {0.0f, 0.0f}, tint),
                        Place(identity, {rect.XMax(), rect.YMin()}, {1.0f, 0.0f}, tint),
                        Place(identity, {rect.XMax(), rect.YMax()}, {1.0f, 1.0f}, tint),
                        Place(identity, {rect.XMin(), rect.YMax()}, {0.0f, 1.0f}, tint));
        }
        if (command.text.empty() || font.IsFallback())
            continue;
        TextSettings settings;
        settings.fontSize = kGuiFontSize;
        settings.alignment = command.kind == GuiDrawCommand::Kind::Label  ? TextAnchor::UpperLeft
                             : command.kind == GuiDrawCommand::Kind::Box ? TextAnchor::UpperCenter
                                                                          : TextAnchor::MiddleCenter;
        const TextLayout layout = TextLayout::Build(font, TextMarkup::Parse(command.text, false),
                                                    settings, rect, Color::White);
        _batch.SetState(_atlas.Texture(), BatchMode::Coverage, BatchBlend::Alpha);
        for (const GlyphQuad& glyph : layout.Glyphs()) {
            if (glyph.quad.width <= 0.0f)
                continue;
            const GlyphAtlas::Glyph placed = _atlas.Find(font, glyph.codepoint, kGuiFontSize, stats);
            if (placed.width <= 0.0f)
                continue;
            const float left = glyph.cell.x + placed.left;
            const float bottom = glyph.cell.y - font.Descent(kGuiFontSize) + placed.bottom;
            const Rect& uv = placed.uv;
            _batch.Quad(Place(identity, {left, bottom}, {uv.XMin(), uv.YMin()}, glyph.color),
                        Place(identity, {left + placed.width, bottom}, {uv.XMax(), uv.YMin()}, glyph.color),
                        Place(identity, {left + placed.width, bottom + placed.height}, {uv.XMax(), uv.YMax()}, glyph.color),
                        Place(identity, {left, bottom + placed.height}, {uv.XMin(), uv.YMax()}, glyph.color));
        }
    }
    _batch.End();
}

}  // namespace blush
