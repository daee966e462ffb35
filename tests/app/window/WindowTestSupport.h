#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/window/PlayCommand.h"
#include "app/window/WindowHost.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/app/window/XvfbDisplay.h"
#include "tests/support/Recorder.h"
#include "tests/support/TempFolder.h"

namespace blush::test {

// The fixture scene's screen, small enough for the software renderer.
inline constexpr int kFrameWidth = 360;
inline constexpr int kFrameHeight = 640;
// Where the fixture's UI image and text lie, in screen pixels (origin bottom left).
inline constexpr Rect kImageRect{20.0f, 20.0f, 80.0f, 60.0f};
inline constexpr Rect kTextRect{20.0f, 540.0f, 320.0f, 70.0f};
inline const Color kImageColor{0.0f, 0.0f, 1.0f, 1.0f};

// Settings of a test window of exactly `width` x `height` pixels, whatever the desktop's size.
inline WindowSettings TestWindowSettings(int width = kFrameWidth, int height = kFrameHeight) {
    WindowSettings settings;
    settings.width = width;
    settings.height = height;
    settings.fitToDesktop = false;
    return settings;
}

// Opens `host`'s window (on the test display) and keeps the GL driver's libraries loaded for the
// leak check at exit; false with the reason in `error`.
inline bool OpenTestWindow(WindowHost& host, const WindowSettings& settings, WindowMode mode, std::string& error) {
    if (!host.Open(settings, mode, error)) return false;
    XvfbDisplay::KeepLibrariesLoaded();
    return true;
}

// A camera 3 units in front of a lit sphere (radius 0.5) with a red material, over black,
// and an overlay canvas with a blue image and a white text. The assets it makes live as long
// as the scene object.
struct FixtureScene {
    std::unique_ptr<Mesh> sphereMesh = MeshBuilder::Sphere(0.5f, 48, 24);
    std::unique_ptr<Material> material = std::make_unique<Material>("Standard");
    std::unique_ptr<Texture2D> texture;
    MeshRenderer* sphere = nullptr;
    Camera* camera = nullptr;
    Image* image = nullptr;
    Text* text = nullptr;

    explicit FixtureScene(Engine& engine) {
        engine.MakeCurrent();
        GameObject* eye = GameObject::Create("Main Camera");
        eye->SetTag("MainCamera");
        eye->transform().SetPosition({0.0f, 0.0f, -3.0f});
        camera = eye->AddComponent<Camera>();
        camera->SetFieldOfView(40.0f);
        camera->SetBackgroundColor(Color::Black);

        material->SetColor(Color::Red);
        GameObject* ball = GameObject::Create("Sphere");
        ball->AddComponent<MeshFilter>()->SetSharedMesh(sphereMesh.get());
        sphere = ball->AddComponent<MeshRenderer>();
        sphere->SetSharedMaterial(material.get());

        RectTransform& canvasRect = RectTransform::Create("Canvas");
        canvasRect.gameObject().AddComponent<Canvas>();
        image = Box("Image", kImageRect, canvasRect).gameObject().AddComponent<Image>();
        image->color = kImageColor;
        text = Box("Text", kTextRect, canvasRect).gameObject().AddComponent<Text>();
        text->text = "Hello";
        text->fontSize = 48;
        text->color = Color::White;
    }

    // A texture of one colour in the sphere's main slot (the material turns white).
    Texture2D& Texture(Color32 fill) {
        texture = std::make_unique<Texture2D>(64, 64);
        Fill(fill);
        material->SetColor(Color::White);
        material->SetMainTexture(texture.get());
        return *texture;
    }
    void Fill(Color32 fill) {
        std::vector<Color32> texels(64 * 64, fill);
        texture->SetPixels32(texels);
        texture->Apply();
    }

    static RectTransform& Box(const std::string& name, const Rect& rect, RectTransform& parent) {
        RectTransform& box = RectTransform::Create(name, parent);
        box.SetAnchors(Vector2::Zero, Vector2::Zero);
        box.SetPivot(Vector2::Zero);
        box.SetSizeDelta(rect.Size());
        box.SetAnchoredPosition(rect.Position());
        return box;
    }
};

// A frame read back from the window: pixels with rows from the bottom.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;

    Color32 At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
    static int Brightness(Color32 pixel) { return pixel.r + pixel.g + pixel.b; }
};

inline Frame ReadFrame(const WindowHost& host) {
    Frame frame;
    frame.pixels = host.LastFrame(frame.width, frame.height);
    return frame;
}

// The fixture's sphere on screen: its centre and radius in pixels (vertical field of view 40°,
// 3 units away, radius 0.5).
inline constexpr float kSphereCentreX = kFrameWidth / 2.0f;
inline constexpr float kSphereCentreY = kFrameHeight / 2.0f;
inline constexpr float kSphereRadiusPixels = 148.0f;

// Plays `script` in a width x height window from scene `scene` (blush play --script, with
// `extra` options) and reads its closing screenshot into `image`; false with the reason in
// `error`. Needs a started test display.
inline bool ShootScript(const std::string& scene, const std::string& script, int width, int height,
                        const std::vector<std::string>& extra, Texture2D& image, std::string& error) {
    TempFolder folder;
    const auto scriptFile = folder.Path() / "script.txt";
    const auto shot = folder.Path() / "shot.png";
    std::ofstream(scriptFile) << script;
    std::vector<std::string> args{"--size", std::to_string(width) + "x" + std::to_string(height)};
    args.insert(args.end(), extra.begin(), extra.end());
    args.insert(args.end(), {"--script", scriptFile.string(), "--screenshot", shot.string()});
    std::ostringstream out, err;
    const int code = RunPlay(args, out, err, [scene](Engine& engine) {
        XvfbDisplay::KeepLibrariesLoaded();
        engine.Scenes().LoadScene(scene);
    });
    if (code != kPlaySucceeded) {
        error = "blush play exited " + std::to_string(code) + ": " + err.str();
        return false;
    }
    std::ifstream in(shot, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    if (!image.LoadImage(bytes) || image.Width() != width) {
        error = "the screenshot could not be read at its size";
        return false;
    }
    return true;
}

}  // namespace blush::test
