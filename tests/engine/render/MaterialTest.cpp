/*
 * Checks Material as a store of named properties, first built in code and then loaded from JSON
 * files. The in-code tests cover reading back, absent names, destroyed textures and copies. The
 * file tests write assets into a temporary folder, load them through an engine that has the render
 * loaders installed, and use the captured log to tell clean loads from partly rejected ones.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/AssetFolder.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

using test::ExpectNear;

TEST(Materials, PropertiesRoundTripByNameAndThroughTheShortcuts) {
    Engine engine(test::QuietOptions());
    Material material("Unlit/Skin");
    EXPECT_EQ(material.Shader(), "Unlit/Skin");
    EXPECT_TRUE(material.HasProperty("_Color"));
    EXPECT_EQ(material.color(), Color::White);

    auto texture = std::make_unique<Texture2D>(4, 4);
    const std::uint64_t before = material.Version();
    material.SetColor(Color{0.9f, 0.6f, 0.5f, 1.0f});
    material.SetColor("_BlushTint", Color::Red);
    material.SetFloat("_Glossiness", 0.25f);
    material.SetMainTexture(texture.get());
    // Four setters ran since the version was read, but the test asks just for growth, not for one
    // step per call.
    EXPECT_GT(material.Version(), before);

    EXPECT_EQ(material.GetColor("_Color"), (Color{0.9f, 0.6f, 0.5f, 1.0f}));
    EXPECT_EQ(material.GetColor("_BlushTint"), Color::Red);
    EXPECT_FLOAT_EQ(material.GetFloat("_Glossiness"), 0.25f);
    EXPECT_EQ(material.GetTexture("_MainTex"), texture.get());
    EXPECT_EQ(material.mainTexture(), texture.get());
    for (const char* name : {"_BlushTint", "_Glossiness", "_MainTex"})
        EXPECT_TRUE(material.HasProperty(name)) << name;

    // Absent properties read as nothing.
    EXPECT_FALSE(material.HasProperty("_Missing"));
    // Absent colours read as Clear, not as the White that a fresh material has for _Color, so a
    // caller that must tell absent from clear needs HasProperty.
    EXPECT_EQ(material.GetColor("_Missing"), Color::Clear);
    EXPECT_EQ(material.GetFloat("_Missing"), 0.0f);
    EXPECT_EQ(material.GetTexture("_Missing"), nullptr);

    // A destroyed texture is no longer returned; setting none removes the property.
    texture.reset();
    // The material still holds the property here, but its texture died with the reset above, so
    // the getter has to notice that rather than hand back a dangling pointer.
    EXPECT_EQ(material.mainTexture(), nullptr);
    material.SetMainTexture(nullptr);
    EXPECT_FALSE(material.HasProperty("_MainTex"));
}

TEST(Materials, ACopyIsIndependentOfItsOriginal) {
    Engine engine(test::QuietOptions());
    Material original;
    original.SetName("Lips");
    original.SetColor(Color::Red);
    original.SetFloat("_Shine", 1.0f);
    Material copy(original);
    EXPECT_EQ(copy.Name(), "Lips");
    // A copy takes over the name but gets an identity of its own.
    EXPECT_NE(copy.InstanceId(), original.InstanceId());
    EXPECT_EQ(copy.color(), Color::Red);

    copy.SetColor(Color::Blue);
    copy.SetFloat("_Shine", 0.0f);
    copy.SetShader("Other");
    EXPECT_EQ(original.color(), Color::Red);
    EXPECT_EQ(original.GetFloat("_Shine"), 1.0f);
    EXPECT_EQ(original.Shader(), Material::kDefaultShader);
}

class MaterialFiles : public ::testing::Test {
protected:
    // The engine takes the assets folder from its options, so the path is set before it is built.
    // The loaders and the log capture both need the finished engine.
    MaterialFiles() {
        assets.Write("textures/Skin.png",
                     std::string(test::kTinyPng.begin(), test::kTinyPng.end()));
        EngineOptions options = test::QuietOptions();
        options.assetsFolder = assets.Path();
        engine = std::make_unique<Engine>(options);
        InstallRenderLoaders(*engine);
        log = std::make_unique<test::LogCapture>(*engine);
    }

    // Members are destroyed in reverse order: the log capture goes before the engine it listens
    // to, and the engine before its folder.
    test::AssetFolder assets;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<test::LogCapture> log;
};

TEST_F(MaterialFiles, LoadShaderColoursNumbersAndTextures) {
    assets.Write("materials/Face.json", R"({"shader": "Makeup/Skin",
        "colors": {"_Color": [1, 0.5, 0.25], "_Rim": "#FF000080"},
        "floats": {"_Glossiness": 0.75},
        "textures": {"_MainTex": "Skin"}})");
    const Ref<Material> face = engine->Loaded().Load<Material>("Face");
    ASSERT_TRUE(face);
    EXPECT_EQ(log->lines.size(), 0u);
    EXPECT_EQ(face->Name(), "Face");
    EXPECT_EQ(face->Shader(), "Makeup/Skin");
    EXPECT_EQ(face->color(), (Color{1.0f, 0.5f, 0.25f, 1.0f}));
    // The last hex pair is alpha: 0x80 is 128, so 128 / 255. The three-number array above leaves
    // alpha out and gets 1.
    ExpectNear(face->GetColor("_Rim"), {1.0f, 0.0f, 0.0f, 128.0f / 255.0f});
    EXPECT_FLOAT_EQ(face->GetFloat("_Glossiness"), 0.75f);
    // Loading the texture by name again gives the same object, so the material shares the loaded
    // texture instead of owning a second one.
    EXPECT_EQ(face->mainTexture(), engine->Loaded().Load<Texture2D>("Skin").Get());
}

TEST_F(MaterialFiles, BadEntriesAreLoggedAndSkipped) {
    assets.Write("materials/Bad.json", R"({"colors": {"_Color": "nope", "_Tint": [0, 1, 0]},
        "floats": {"_Shine": "high", "_Metal": 0.5},
        "textures": {"_MainTex": "Missing", "_Mask": 3}})");
    const Ref<Material> bad = engine->Loaded().Load<Material>("Bad");
    ASSERT_TRUE(bad);
    // The four are _Color, _Shine, _MainTex and _Mask; _Tint and _Metal sit beside them and still
    // load.
    EXPECT_EQ(log->Count(LogType::Error), 4);
    EXPECT_TRUE(log->Contains(LogType::Error, "materials/Bad.json"));
    EXPECT_TRUE(log->Contains(LogType::Error, "Material.colors._Color"));
    EXPECT_TRUE(log->Contains(LogType::Error, "Missing texture file"));
    EXPECT_EQ(bad->Shader(), Material::kDefaultShader);
    EXPECT_EQ(bad->color(), Color::White);  // kept from a fresh material
    EXPECT_EQ(bad->GetColor("_Tint"), Color::Green);
    EXPECT_FALSE(bad->HasProperty("_Shine"));
    EXPECT_FLOAT_EQ(bad->GetFloat("_Metal"), 0.5f);
    EXPECT_FALSE(bad->HasProperty("_MainTex"));
    EXPECT_FALSE(bad->HasProperty("_Mask"));

    assets.Write("materials/List.json", "[1, 2]");
    EXPECT_FALSE(engine->Loaded().Load<Material>("List"));
    EXPECT_FALSE(engine->Loaded().Load<Material>("Absent"));
    // Two more than before: one for a file whose root is an array, one for a file that does not
    // exist. Both give an empty Ref, whereas bad entries alone still gave a material.
    EXPECT_EQ(log->Count(LogType::Error), 6);
}

}  // namespace
}  // namespace blush
