/*
 * Checks text measuring, wrapping, truncation, alignment, best fit, link lookup and the fallback
 * for a missing font. The tests change public fields of a Text and then ask for its width, layout
 * or glyphs with no engine step in between, so those queries must reflect the current fields.
 * Expectations compare measurements with each other or with the font's own line height, not with
 * fixed glyph widths.
 */
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include "engine/ui/Font.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace blush {
namespace {

using test::UiScene;

// The box's pivot is its lower-left corner, so glyph cells are measured from there. The scene's
// engine holds the object, and the reference is good only while the scene lives.
Text& MakeText(UiScene& scene, const Rect& rect, const std::string& content, int size = 20) {
    auto* text = scene.Box("Text", rect).gameObject().AddComponent<Text>();
    text->text = content;
    text->fontSize = size;
    return *text;
}

TEST(Text, WidthsComeFromTheFontsRealMetrics) {
    UiScene scene;
    Text& text = MakeText(scene, {0, 0, 600, 100}, "");
    const auto width = [&](const char* content) {
        text.text = content;
        return text.PreferredWidth();
    };
    EXPECT_FALSE(text.GetFont().IsFallback());
    EXPECT_LT(width("iiii"), width("WWWW"));  // a fixed-width metric would make these equal
    EXPECT_LT(width("Hello"), width("Hello world"));
    // With a line break the preferred width is that of the widest line.
    EXPECT_FLOAT_EQ(width("Hello\nHello world"), width("Hello world"));

    text.text = "AVA";
    const auto& glyphs = text.Glyphs();
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_LT(glyphs[0].cell.x, glyphs[1].cell.x);
    EXPECT_GT(glyphs[1].quad.width, 0.0f);
    EXPECT_EQ(glyphs[2].codepoint, U'A');
}

TEST(Text, WrapsAtSpacesAndStacksLinesByLineSpacing) {
    UiScene scene;
    Text& text = MakeText(scene, {0, 0, 600, 400}, "alpha beta gamma");
    const float oneLine = text.PreferredWidth();
    // 70% of the unwrapped width is too narrow for all three words but wide enough for two lines.
    // The width must be measured before this change.
    text.GetRectTransform()->SetSizeDelta({oneLine * 0.7f, 400});
    EXPECT_EQ(text.Layout().LineCount(), 2);
    EXPECT_EQ(text.Glyphs().back().line, 1);

    const Font& font = text.GetFont();
    text.lineSpacing = 1.5f;
    const auto& glyphs = text.Glyphs();
    // Line numbers start at 0 and y points up, so the first line's cells have the larger y. At
    // size 20 the drop is the line height times 1.5.
    const float drop = glyphs.front().cell.y - glyphs.back().cell.y;
    EXPECT_NEAR(drop, font.LineHeight(20) * 1.5f, 1e-3f);
}

TEST(Text, TruncatesLinesThatDoNotFit) {
    UiScene scene;
    Text& text = MakeText(scene, {0, 0, 600, 30}, "one\ntwo\nthree");
    // A height of 30 holds one line at size 20 but not two. LineCount counts the lines kept, and
    // Fits tells that some were dropped.
    EXPECT_EQ(text.Layout().LineCount(), 1);
    EXPECT_FALSE(text.Layout().Fits());
    text.verticalOverflow = VerticalWrapMode::Overflow;
    EXPECT_EQ(text.Layout().LineCount(), 3);
}

TEST(Text, CentredAlignmentCentresTheLine) {
    UiScene scene;
    Text& text = MakeText(scene, {0, 0, 400, 100}, "centre");
    text.alignment = TextAnchor::MiddleCenter;
    const auto& glyphs = text.Glyphs();
    const float left = glyphs.front().cell.XMin();
    const float right = glyphs.back().cell.XMax();
    EXPECT_NEAR((left + right) * 0.5f, text.GetRectTransform()->GetRect().Center().x, 1e-3f);
}

TEST(Text, BestFitPicksTheLargestSizeThatFits) {
    UiScene scene;
    Text& text = MakeText(scene, {0, 0, 200, 60}, "A rather long sentence to squeeze in");
    text.resizeTextForBestFit = true;
    text.resizeTextMinSize = 8;
    text.resizeTextMaxSize = 40;
    const int used = text.FontSizeUsed();
    EXPECT_LT(used, 40);
    EXPECT_GT(used, 8);
    EXPECT_TRUE(text.Layout().Fits());

    // The same text one size larger must overflow the same box, which proves that the chosen size
    // is the largest that fits and not just one that does.
    Text& check = MakeText(scene, {0, 0, 200, 60}, text.text, used + 1);
    EXPECT_FALSE(check.Layout().Fits());

    // With ample room the size stops at resizeTextMaxSize.
    text.GetRectTransform()->SetSizeDelta({2000, 400});
    EXPECT_EQ(text.FontSizeUsed(), 40);
}

TEST(Text, LinkAtFindsTheLinkUnderAPoint) {
    UiScene scene;
    Text& text = MakeText(scene, {100, 100, 500, 50}, "Read the <link=\"terms\">terms</link> now");
    EXPECT_EQ(text.Shown().text, U"Read the terms now");
    const auto& glyphs = text.Glyphs();
    const auto screenOf = [&](int index) {
        const Rect cell = glyphs[static_cast<std::size_t>(index)].cell;
        // The box's pivot is its lower-left corner: local (0, 0) is screen (100, 100).
        return Vector2{100.0f + cell.Center().x, 100.0f + cell.Center().y};
    };
    EXPECT_EQ(text.LinkAt(screenOf(10)), "terms");  // the 'r' of "terms"
    EXPECT_EQ(text.LinkAt(screenOf(1)), "");        // "Read"
    EXPECT_EQ(text.LinkAt({10, 10}), "");

    // Without rich text the tag is plain characters, so no point yields a link.
    text.richText = false;
    EXPECT_EQ(text.LinkAt(screenOf(10)), "");
}

TEST(Text, AMissingFontLogsOnceAndFallsBackToFixedWidth) {
    UiScene scene;
    test::LogCapture logs(scene.engine);
    Text& text = MakeText(scene, {0, 0, 400, 100}, "iiWW");
    text.font = "NoSuchFont";
    EXPECT_EQ(text.Glyphs().size(), 4u);
    Text& other = MakeText(scene, {0, 0, 400, 100}, "x");
    other.font = "NoSuchFont";
    // Asking for glyphs makes each text look up its font. Two texts share the missing name, yet
    // only one error may be logged.
    EXPECT_EQ(other.Glyphs().size(), 1u);

    EXPECT_TRUE(text.GetFont().IsFallback());
    EXPECT_EQ(logs.Count(LogType::Error), 1);
    const auto& glyphs = text.Glyphs();
    // An 'i' and a 'W' are equally wide only in the fixed-width fallback.
    EXPECT_FLOAT_EQ(glyphs[0].cell.width, glyphs[3].cell.width);
}

}  // namespace
}  // namespace blush
