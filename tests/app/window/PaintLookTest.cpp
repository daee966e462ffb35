#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/window/WindowHost.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/math/TextForm.h"
#include "game/makeup/pots/Splash.h"
#include "tests/app/window/WindowTestSupport.h"
#include "tests/app/window/XvfbDisplay.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

using test::Frame;

// The game's own paint and hint content drawn by the window on a virtual display.
class PaintLook : public ::testing::Test {
protected:
    void SetUp() override {
        if (!display.Started()) GTEST_SKIP() << "no virtual display for the window: " << display.Problem();
        engine.MakeCurrent();
        GameObject* eye = GameObject::Create("Main Camera");
        eye->SetTag("MainCamera");
        camera = eye->AddComponent<Camera>();
        camera->SetFieldOfView(40.0f);
        camera->SetClipPlanes(0.01f, 10.0f);
        camera->SetBackgroundColor(Color::Black);
        WindowSettings settings = test::TestWindowSettings();
        std::string error;
        ASSERT_TRUE(test::OpenTestWindow(host, settings, WindowMode::Scripted, error)) << error;
    }

    template <class T>
    T& Asset(const char* name) {
        T* asset = engine.Loaded().Load<T>(name).Get();
        EXPECT_NE(asset, nullptr) << name;
        return *asset;
    }

    MeshRenderer& Draw(const char* name, Mesh& mesh, std::vector<Ref<Material>> materials) {
        GameObject* object = GameObject::Create(name);
        object->AddComponent<MeshFilter>()->SetSharedMesh(&mesh);
        MeshRenderer* renderer = object->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterials(std::move(materials));
        return *renderer;
    }

    Frame Shot() {
        engine.Step();
        return test::ReadFrame(host);
    }

    test::XvfbDisplay display;
    Engine engine{test::QuietOptions()};
    Camera* camera = nullptr;
    WindowHost host{engine};
};

// The shipped blob's radius (meshes/Splat).
constexpr float kBlobRadius = 0.0025f;

Color32 Average(const Frame& frame, const std::vector<std::pair<int, int>>& pixels) {
    int r = 0, g = 0, b = 0;
    for (const auto& [x, y] : pixels) {
        const Color32 pixel = frame.At(x, y);
        r += pixel.r;
        g += pixel.g;
        b += pixel.b;
    }
    const int n = std::max<int>(1, static_cast<int>(pixels.size()));
    return Color32{static_cast<std::uint8_t>(r / n), static_cast<std::uint8_t>(g / n), static_cast<std::uint8_t>(b / n), 255};
}

int MostApart(Color32 a, Color32 b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// A paint blob as the game makes one, on a patch of skin 10 cm before the camera, is lit like
// that skin: its pixels show what the skin would in the pot's colour, not a colour washed out by
// the emission the game also gives it, and not a shaded bead.
TEST_F(PaintLook, ABlobShowsItsPotsColourLitAsTheSkinBeneathItIs) {
    const float distance = 0.1f;
    std::unique_ptr<Mesh> patch = MeshBuilder::Plane(0.05f, 0.05f, 4);
    Material skin("Makeup/Skin");
    skin.SetColor(Color{0.96f, 0.8f, 0.69f, 1.0f});
    MeshRenderer& face = Draw("Skin", *patch, {&skin});
    // Facing the camera: the plane's +y turned towards -z.
    face.transform().SetPosition({0.0f, 0.0f, distance});
    face.transform().SetEulerAngles({-90.0f, 0.0f, 0.0f});

    // The blob's holder is turned as the level's Makeup object is, so its +y comes towards the
    // camera; the blob sits on the skin, lifted by ten blobs' worth.
    GameObject* holder = GameObject::Create("ModelHolder");
    holder->transform().SetEulerAngles({-90.0f, 0.0f, 0.0f});
    Mesh& splat = Asset<Mesh>("Splat");

    const std::array<const char*, 6> pots{"PaintCherry", "PaintCoral", "PaintHoney", "PaintMint", "PaintOcean", "PaintPlum"};
    for (const char* pot : pots) {
        SCOPED_TRACE(pot);
        Material& paint = Asset<Material>(pot);
        MeshRenderer& blob = Draw("Blob", splat, {&paint});
        blob.transform().SetParent(&holder->transform(), false);
        blob.transform().SetPosition({0.0f, 0.0f, distance});
        blob.transform().SetLocalEulerAngles({90.0f, 37.0f, 0.0f});
        blob.transform().SetLocalPosition(blob.transform().LocalPosition() + Vector3{0.0f, 10 * 0.0005f, 0.0f});
        // What Splash::SetColor writes: the colour, and the same colour as emission.
        const Color colour = paint.color();
        blob.material()->SetColor(colour);
        blob.material()->SetColor(Splash::kEmissionColor, colour);

        // The pixels inside the blob's disc, short of its edge.
        const Vector3 centre = camera->WorldToScreenPoint(blob.transform().Position());
        const Vector3 rim = camera->WorldToScreenPoint(blob.transform().Position() + Vector3{kBlobRadius, 0.0f, 0.0f});
        const float inner = 0.9f * (rim.x - centre.x);
        ASSERT_GT(inner, 6.0f);
        std::vector<std::pair<int, int>> disc;
        for (int y = static_cast<int>(centre.y - inner); y <= static_cast<int>(centre.y + inner); ++y) {
            for (int x = static_cast<int>(centre.x - inner); x <= static_cast<int>(centre.x + inner); ++x) {
                if ((x - centre.x) * (x - centre.x) + (y - centre.y) * (y - centre.y) <= inner * inner) disc.emplace_back(x, y);
            }
        }
        const Frame withBlob = Shot();
        const Color32 shown = Average(withBlob, disc);

        // The reference: the same skin in the pot's colour, without the blob.
        blob.GetGameObject()->SetActive(false);
        skin.SetColor(colour);
        const Frame litSkin = Shot();
        const Color32 lit = Average(litSkin, disc);
        // Flat paint: no part of the disc shaded as a bead's rim would be.
        int farthest = 0;
        for (const auto& [x, y] : disc) farthest = std::max(farthest, MostApart(withBlob.At(x, y), litSkin.At(x, y)));
        skin.SetColor(Color{0.96f, 0.8f, 0.69f, 1.0f});
        const Color32 bare = Average(Shot(), disc);
        engine.Destroy(blob.GetGameObject());

        EXPECT_LE(MostApart(shown, lit), 25) << "blob " << ToText(shown) << ", lit skin " << ToText(lit);
        EXPECT_LE(farthest, 25);
        EXPECT_GT(MostApart(lit, bare), 40) << "the pot's colour is not the skin's";
    }
}

// The hint overlay at the top of its blink, over lips painted in the target colour: most of the
// region must look unlike that paint (stripes of the colour between pale ones), so that a shade
// that is not the target never looks as if it were. With its alpha at 0 it shows nothing.
TEST_F(PaintLook, AtTheTopOfItsBlinkTheHintLooksLikeNoPaint) {
    Mesh& head = Asset<Mesh>("Head");
    Mesh& lipsMesh = Asset<Mesh>("LipsRegion");
    Texture2D& mask = Asset<Texture2D>("LipsMask");
    MeshRenderer& face = Draw("Head", head, {&Asset<Material>("FaceSkin")});
    MeshRenderer& lips = Draw("Lips", lipsMesh, {&Asset<Material>("LipsPaint"), &Asset<Material>("LipsHint")});
    lips.transform().SetParent(&face.transform(), false);
    camera->transform().SetPosition({0.0f, 0.085f, 0.36f});
    camera->transform().SetEulerAngles({0.0f, 180.0f, 0.0f});

    // The lips painted all over in one colour, as the brush leaves them through the mask.
    Texture2D painted(mask.Width(), mask.Height());
    const auto paint = [&](Color32 colour) {
        std::vector<Color32> texels = mask.GetPixels32();
        for (Color32& texel : texels) {
            if (texel.a != 0) texel = colour;
        }
        painted.SetPixels32(texels);
        painted.Apply();
    };
    lips.materials()[0]->SetMainTexture(&painted);
    Material& hint = *lips.materials()[1];

    const std::array<Color, 3> targets{Color{0.8f, 0.13f, 0.26f, 1.0f}, Color{0.22f, 0.56f, 0.68f, 1.0f},
                                       Color{0.58f, 0.45f, 0.76f, 1.0f}};
    for (const Color& target : targets) {
        SCOPED_TRACE(ToText(target));
        hint.SetColor(Color{target.r, target.g, target.b, 0.0f});
        paint(Color32{0, 0, 0, 255});
        const Frame black = Shot();
        paint(target.ToColor32());
        const Frame painting = Shot();
        // The region: where black paint and the target's differ.
        std::vector<std::pair<int, int>> region;
        for (int y = 0; y < painting.height; ++y) {
            for (int x = 0; x < painting.width; ++x) {
                if (MostApart(painting.At(x, y), black.At(x, y)) > 30) region.emplace_back(x, y);
            }
        }
        ASSERT_GT(region.size(), 1000u);

        hint.SetColor(Color{target.r, target.g, target.b, 0.9f});  // the top of the blink
        const Frame peak = Shot();
        hint.SetColor(Color{target.r, target.g, target.b, 0.0f});
        const Frame hidden = Shot();
        std::size_t unlike = 0, changedHidden = 0;
        for (const auto& [x, y] : region) {
            unlike += MostApart(peak.At(x, y), painting.At(x, y)) > 40 ? 1 : 0;
            changedHidden += MostApart(hidden.At(x, y), painting.At(x, y)) > 2 ? 1 : 0;
        }
        EXPECT_GE(2 * unlike, region.size()) << unlike << " of " << region.size() << " pixels";
        EXPECT_EQ(changedHidden, 0u);
    }
}

}  // namespace
}  // namespace blush
