/*
 * Checks where a vertical layout group puts its rows and how a content size fitter resizes a rect.
 * Most tests build the same Column, change a setting, step the engine so that layout runs, and
 * then read the edges of the rows. Positions are in screen units with y pointing up, so stacking
 * downward means falling y values.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include <gtest/gtest.h>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace blush {
namespace {

using test::UiScene;

// A 200 x 300 column at the screen's lower-left corner with three rows 20, 30 and 40 high.
struct Column {
    explicit Column(UiScene& scene) : rect(scene.Box("Column", {0, 0, 200, 300})) {
        group = rect.gameObject().AddComponent<VerticalLayoutGroup>();
        group->padding = RectOffset{5, 5, 10, 10};
        group->spacing = 4;
        // The rows need 20 + 30 + 40 plus two gaps of 4, or 98, and 118 with padding. The other
        // 182 of the 300 must stay empty; sharing it out would change the row heights the tests
        // rely on.
        group->childForceExpandHeight = false;
        for (float height : {20.0f, 30.0f, 40.0f}) {
            RectTransform& row = RectTransform::Create("Row", rect);
            row.gameObject().AddComponent<LayoutElement>()->preferredHeight = height;
            rows.push_back(&row);
        }
    }
    // Screen y of the top and bottom edges of a row.
    static float Top(const RectTransform& row) { return row.GetWorldCorners()[1].y; }
    static float Bottom(const RectTransform& row) { return row.GetWorldCorners()[0].y; }

    RectTransform& rect;
    VerticalLayoutGroup* group;
    std::vector<RectTransform*> rows;
};

TEST(VerticalLayoutGroup, StacksChildrenDownFromTheTopWithSpacing) {
    UiScene scene;
    Column column(scene);
    scene.engine.Step();
    // Going down from 300: padding 10 gives 290, row 20 gives 270, gap 4 gives 266, row 30 and a
    // gap give 232, row 40 gives 192.
    EXPECT_FLOAT_EQ(Column::Top(*column.rows[0]), 290);
    EXPECT_FLOAT_EQ(Column::Bottom(*column.rows[0]), 270);
    EXPECT_FLOAT_EQ(Column::Top(*column.rows[1]), 266);
    EXPECT_FLOAT_EQ(Column::Top(*column.rows[2]), 232);
    EXPECT_FLOAT_EQ(Column::Bottom(*column.rows[2]), 192);
    // Widths fill the padded column.
    EXPECT_FLOAT_EQ(column.rows[1]->GetRect().width, 190);
    EXPECT_FLOAT_EQ(column.rows[1]->GetWorldCorners()[0].x, 5);
}

TEST(VerticalLayoutGroup, ReverseArrangementStacksUpwardFromTheBottom) {
    UiScene scene;
    Column column(scene);
    column.group->reverseArrangement = true;
    // Moves the spare height above the rows, so the stack starts at the bottom padding: 10 + 20 +
    // 4 = 34, then 34 + 30 + 4 = 68.
    column.group->childAlignment = TextAnchor::LowerLeft;
    scene.engine.Step();
    EXPECT_FLOAT_EQ(Column::Bottom(*column.rows[0]), 10);
    EXPECT_FLOAT_EQ(Column::Bottom(*column.rows[1]), 34);
    EXPECT_FLOAT_EQ(Column::Bottom(*column.rows[2]), 68);
    EXPECT_FLOAT_EQ(Column::Top(*column.rows[2]), 108);
}

TEST(VerticalLayoutGroup, SkipsInactiveChildrenAndStopsWhenDisabled) {
    UiScene scene;
    Column column(scene);
    column.rows[0]->gameObject().SetActive(false);
    scene.engine.Step();
    // An inactive row takes up neither height nor spacing, so the second row moves up to the first
    // place.
    EXPECT_FLOAT_EQ(Column::Top(*column.rows[1]), 290);

    // Disabled before the first row returns: a group still at work would push the second row down
    // to 266 in the next step.
    column.group->SetEnabled(false);
    column.rows[0]->gameObject().SetActive(true);
    scene.engine.Step();
    EXPECT_FLOAT_EQ(Column::Top(*column.rows[1]), 290);
}

TEST(ContentSizeFitter, FitsTheColumnToItsPreferredHeight) {
    UiScene scene;
    Column column(scene);
    column.rect.gameObject().AddComponent<ContentSizeFitter>()->verticalFit =
        FitMode::PreferredSize;
    // One step has to do both jobs: set the height to 118, then place the rows against that new
    // height and not the old 300.
    scene.engine.Step();
    EXPECT_FLOAT_EQ(column.rect.GetRect().height, 10 + 20 + 4 + 30 + 4 + 40 + 10);
    // The rows are placed in the fitted rect, which keeps its bottom edge (pivot at the bottom).
    EXPECT_FLOAT_EQ(Column::Top(*column.rows[0]), 108);
}

TEST(ContentSizeFitter, GrowsATextRectWithItsLines) {
    UiScene scene;
    RectTransform& box = scene.Box("Label", {0, 0, 120, 10});
    auto* text = box.gameObject().AddComponent<Text>();
    text->text = "one";
    box.gameObject().AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    scene.engine.Step();
    // Kept as a number, since the rect changes with the next text. Being above the initial 10
    // shows that the fitter set it.
    const float oneLine = box.GetRect().height;
    EXPECT_GT(oneLine, 10);

    // The width stays at 120 because just the vertical fit is set, so the longer text has to wrap
    // and grow in height.
    text->text = "one two three four five six seven";
    scene.engine.Step();
    EXPECT_GT(box.GetRect().height, oneLine * 2);
    EXPECT_TRUE(text->Layout().Fits());
}

}  // namespace
}  // namespace blush
