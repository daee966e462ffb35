#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/flow/EventManager.h"
#include "game/makeup/scoring/PrintChange.h"
#include "tests/game/support/LevelFixture.h"

namespace blush {
namespace {

const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// A level whose face regions have the given types, with the region manager, the measurement,
// two hair renderers (the back of the hair tinted in its second material, the bun in its only
// one) and the stage's end controller with the given lists.
class Stage {
public:
    Stage(const std::vector<std::string>& types, const std::string& renderers = R"(["/HairBack", "/Bun"])",
          const std::string& matIndexs = "[1, 0]")
        : project(Scene(types, renderers, matIndexs)), log(*project.engine) {
        project.assets.Write("materials/Skin.json", R"({"colors": {"_Color": [1, 1, 1, 1]}})");
        project.assets.Write("materials/Hair.json", R"({"colors": {"_Color": [1, 1, 1, 1]}})");
        project.EnterLevel();
    }

    // The colour of material `slot` of the renderer on root object `name`.
    Color Tint(const char* name, int slot) {
        Renderer& renderer = *project.engine->Find(name)->GetComponent<Renderer>();
        return renderer.materials()[static_cast<std::size_t>(slot)]->color();
    }
    EventManager& Hub() { return *EventManager::Instance(); }
    void Measured(Color32 color) { PrintChange::Instance()->SetColor(color); }

    test::LevelProject project;
    test::LogCapture log;

private:
    static std::string Scene(const std::vector<std::string>& types, const std::string& renderers,
                             const std::string& matIndexs) {
        std::string regions;
        for (const std::string& type : types) regions += std::string(regions.empty() ? "" : ", ") + R"({"Type": ")" + type + "\"}";
        return R"({"name": "Regions", "components": [{"type": "CharPositionManager", "fields": {"_paintableObjects": [)" +
               regions + R"(]}}]},
          {"name": "Measure", "components": [{"type": "PrintChange"}]},
          {"name": "HairBack", "components": [{"type": "MeshFilter", "fields": {"mesh": "Cube"}},
                                              {"type": "MeshRenderer", "fields": {"materials": ["Skin", "Hair"]}}]},
          {"name": "Bun", "components": [{"type": "MeshFilter", "fields": {"mesh": "Cube"}},
                                         {"type": "MeshRenderer", "fields": {"materials": ["Hair"]}}]},
          {"name": "Fringe", "components": [{"type": "MeshFilter", "fields": {"mesh": "Cube"}},
                                            {"type": "MeshRenderer", "fields": {"materials": ["Hair"]}}]},
          {"name": "Stage", "components": [{"type": "StageEndController", "fields": {"_renderers": )" +
               renderers + R"(, "_matIndexs": )" + matIndexs + "}}]}";
    }
};

// One event of the level's progress, and whether the hair is tinted right after it.
struct Step {
    int enteredRegion;  // the region index ChangeCharPosition carries; -1: EndGameStart
    bool tinted;
};

struct HairCase {
    const char* name;
    std::vector<std::string> types;
    std::vector<Step> steps;
};

void PrintTo(const HairCase& c, std::ostream* out) {
    *out << c.name;
}

class HairTint : public ::testing::TestWithParam<HairCase> {};

TEST_P(HairTint, FollowsTheFinishedHairRegionAndNothingElse) {
    Stage stage(GetParam().types);
    const Color32 measured{40, 80, 120, 0};
    stage.Measured(measured);
    for (const Step& step : GetParam().steps) {
        if (step.enteredRegion >= 0) {
            stage.Hub().InvokeChangeCharPosition(static_cast<CharPosition>(step.enteredRegion));
        } else {
            stage.Hub().InvokeEndGameStart();
        }
        const Color expected = step.tinted ? Color32{40, 80, 120, 255}.ToColor() : kWhite;
        EXPECT_EQ(stage.Tint("HairBack", 1), expected) << "after entering " << step.enteredRegion;
        EXPECT_EQ(stage.Tint("Bun", 0), expected) << "after entering " << step.enteredRegion;
        EXPECT_EQ(stage.Tint("HairBack", 0), kWhite);
        EXPECT_EQ(stage.Tint("Fringe", 0), kWhite);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, HairTint,
    ::testing::Values(HairCase{"HairInTheMiddle", {"Lips", "Hair", "Eyes"}, {{1, false}, {2, true}, {-1, true}}},
                      HairCase{"HairFirst", {"Hair", "Lips"}, {{1, true}}},
                      HairCase{"HairLast", {"Lips", "Eyes", "Hair"}, {{1, false}, {2, false}, {-1, true}}},
                      HairCase{"NoHair", {"Lips", "Cheek", "Eyes", "Nails"}, {{1, false}, {2, false}, {3, false}, {-1, false}}}),
    [](const ::testing::TestParamInfo<HairCase>& param) { return std::string(param.param.name); });

TEST(StageEndController, TakesTheMeasurementOfThatMomentMadeOpaque) {
    Stage stage({"Lips", "Hair", "Eyes"});
    stage.Measured({200, 10, 0, 0});
    stage.Hub().InvokeChangeCharPosition(CharPosition::Cheek);
    stage.Measured({9, 99, 199, 0});
    stage.Hub().InvokeChangeCharPosition(CharPosition::Eyes);
    EXPECT_EQ(stage.Tint("Bun", 0), (Color32{9, 99, 199, 255}.ToColor()));
}

// Lists of different lengths, each tinted twice: what gets the colour, and the one error.
struct LengthCase {
    const char* name;
    const char* renderers;
    const char* matIndexs;
    bool bunTinted;
    bool fringeTinted;
    const char* error;
};

void PrintTo(const LengthCase& c, std::ostream* out) {
    *out << c.name;
}

class MismatchedLists : public ::testing::TestWithParam<LengthCase> {};

TEST_P(MismatchedLists, TintOnlyTheIndicesBothListsHaveAndAreLoggedOnce) {
    const LengthCase& c = GetParam();
    Stage stage({"Hair", "Hair", "Lips"}, c.renderers, c.matIndexs);
    stage.Measured({40, 80, 120, 0});
    stage.Hub().InvokeChangeCharPosition(CharPosition::Cheek);
    stage.Hub().InvokeChangeCharPosition(CharPosition::Eyes);
    const Color tint = Color32{40, 80, 120, 255}.ToColor();
    EXPECT_EQ(stage.Tint("HairBack", 1), tint);
    EXPECT_EQ(stage.Tint("HairBack", 0), kWhite);
    EXPECT_EQ(stage.Tint("Bun", 0), c.bunTinted ? tint : kWhite);
    EXPECT_EQ(stage.Tint("Fringe", 0), c.fringeTinted ? tint : kWhite);
    int errors = 0;
    for (const LogMessage& line : stage.log.lines) {
        if (line.type == LogType::Error && line.text.find("StageEndController") != std::string::npos) {
            ++errors;
            EXPECT_NE(line.text.find(c.error), std::string::npos) << line.text;
        }
    }
    EXPECT_EQ(errors, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, MismatchedLists,
    ::testing::Values(
        LengthCase{"MoreRenderers", R"(["/HairBack", "/Bun", "/Fringe"])", "[1, 0]", true, false,
                   "_renderers has 3 entries but _matIndexs has 2; only the first 2 renderers are tinted"},
        LengthCase{"MoreIndices", R"(["/HairBack"])", "[1, 0, 0]", false, false,
                   "_renderers has 1 entries but _matIndexs has 3; only the first 1 renderers are tinted"}),
    [](const ::testing::TestParamInfo<LengthCase>& param) { return std::string(param.param.name); });

TEST(StageEndController, AMaterialIndexTheRendererHasNotIsLoggedAndSkipped) {
    Stage stage({"Lips", "Hair"}, R"(["/Bun", "/HairBack"])", "[3, 1]");
    stage.Hub().InvokeEndGameStart();
    EXPECT_EQ(stage.Tint("Bun", 0), kWhite);
    EXPECT_EQ(stage.Tint("HairBack", 1), (Color32{0, 0, 0, 255}.ToColor()));
    EXPECT_TRUE(stage.log.Contains(LogType::Error, "renderer \"Bun\" has no material 3; skipped"));
}

}  // namespace
}  // namespace blush
