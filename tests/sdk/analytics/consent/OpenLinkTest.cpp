/*
 * Checks that links open only when they are web addresses, both for the single-link OpenUrl
 * component and for OpenHyperlinks, which works on the link tags of a rich text. Each test builds
 * its own engine or UI scene, triggers a link by call, by message or by a simulated tap, and then
 * reads what the recording opener received. Refused links are followed through the captured log,
 * which has to be set up before the action it observes.
 */
#include <gtest/gtest.h>

#include "engine/platform/UrlOpener.h"
#include "engine/ui/Text.h"
#include "sdk/analytics/consent/OpenHyperlinks.h"
#include "sdk/analytics/consent/OpenUrl.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace blush {
namespace {

using test::UiScene;

// The cast is to a reference, so an engine with another kind of opener throws std::bad_cast
// instead of handing back a null that a test might miss.
RecordingUrlOpener& Opened(Engine& engine) {
    return dynamic_cast<RecordingUrlOpener&>(engine.Urls());
}

struct LinkCase {
    const char* link;
    bool opened;
};

// The accepted rows show that the scheme is compared without regard to case and that a query and
// fragment are allowed. The refused rows cover other schemes, a missing scheme, a scheme with no
// host, a space inside the path and an empty link.
const LinkCase kLinkCases[] = {
    {"https://pelluce.example/privacy", true},
    {"http://pelluce.example/privacy?lang=en#top", true},
    {"HTTPS://pelluce.example", true},
    {"mailto:privacy@pelluce.example", false},
    {"javascript:alert(1)", false},
    {"file:///etc/passwd", false},
    {"ftp://pelluce.example/terms", false},
    {"intent://pelluce.example#Intent;end", false},
    {"pelluce.example/privacy", false},
    {"https://", false},
    {"https://pelluce.example/a b", false},
    {"", false},
};

class OpenUrlLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(OpenUrlLink, OpensOnlyWebAddressesAndLogsTheRest) {
    Engine engine(test::QuietOptions());
    test::LogCapture logs(engine);
    auto* opener = GameObject::Create("Privacy")->AddComponent<OpenUrl>();
    opener->link = GetParam().link;

    EXPECT_EQ(opener->OpenLink(), GetParam().opened);
    if (GetParam().opened) {
        // Comparing whole vectors proves that there was exactly one call and that the link arrived
        // unchanged, so the upper-case scheme is not rewritten.
        EXPECT_EQ(Opened(engine).Opened(), std::vector<std::string>{GetParam().link});
        EXPECT_EQ(logs.Count(LogType::Error), 0);
    } else {
        EXPECT_TRUE(Opened(engine).Opened().empty());
        EXPECT_TRUE(logs.Contains(LogType::Error, "OpenUrl on 'Privacy': ignored the link"));
        EXPECT_EQ(logs.Count(LogType::Error), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenUrlLink, ::testing::ValuesIn(kLinkCases));

TEST(OpenUrl, OpenLinkIsCallableByName) {
    Engine engine(test::QuietOptions());
    auto* opener = GameObject::Create("Privacy")->AddComponent<OpenUrl>();
    opener->link = "https://pelluce.example/privacy";
    // The method name is matched as text at run time, so renaming OpenLink breaks such callers
    // without a compile error.
    EXPECT_TRUE(opener->gameObject().SendMessage("OpenLink"));
    EXPECT_EQ(Opened(engine).Opened().size(), 1u);
}

// A rich text with a web link and a mail link, and the screen point of each shown character.
struct LinkedText {
    // The Text goes on before OpenHyperlinks, which expects one on the same object.
    explicit LinkedText(UiScene& scene) {
        RectTransform& box = scene.Box("Policy", kRect);
        text = box.gameObject().AddComponent<Text>();
        text->fontSize = 20;
        text->text = "See the <link=\"https://pelluce.example/privacy\">policy</link> or "
                     "<link=\"mailto:privacy@pelluce.example\">mail</link> us";
        hyperlinks = box.gameObject().AddComponent<OpenHyperlinks>();
    }
    // The tags are not part of the shown text, so the index of a character there is also the index
    // of its glyph. In "See the policy or mail us" the first y is at 13 and the first m at 18.
    // Only the first match is used, so a test must pick a character whose first occurrence lies in
    // the wanted word; an absent one makes at() throw.
    Vector2 PointOf(char32_t character) const {
        const std::u32string& shown = text->Shown().text;
        const std::size_t index = shown.find(character);
        const Rect cell = text->Glyphs().at(index).cell;
        // The box's pivot is its lower-left corner.
        return {kRect.x + cell.Center().x, kRect.y + cell.Center().y};
    }

    static constexpr Rect kRect{50, 300, 600, 60};
    Text* text = nullptr;
    OpenHyperlinks* hyperlinks = nullptr;
};

TEST(OpenHyperlinks, AClickOnAWebLinkOpensItsAddress) {
    UiScene scene;
    LinkedText linked(scene);
    scene.Tap(linked.PointOf(U'y'));  // "policy"
    EXPECT_EQ(Opened(scene.engine).Opened(), std::vector<std::string>{"https://pelluce.example/privacy"});
}

TEST(OpenHyperlinks, AClickOnALinkOfAnotherSchemeIsLoggedAndIgnored) {
    UiScene scene;
    test::LogCapture logs(scene.engine);
    LinkedText linked(scene);
    scene.Tap(linked.PointOf(U'm'));  // "mail"
    EXPECT_TRUE(Opened(scene.engine).Opened().empty());
    EXPECT_TRUE(logs.Contains(LogType::Error, "OpenHyperlinks on 'Policy': ignored the link 'mailto:"));
}

TEST(OpenHyperlinks, AClickBesideTheLinksDoesNothing) {
    UiScene scene;
    test::LogCapture logs(scene.engine);
    LinkedText linked(scene);
    scene.Tap(linked.PointOf(U'S'));  // "See"
    EXPECT_TRUE(Opened(scene.engine).Opened().empty());
    EXPECT_EQ(logs.Count(LogType::Error), 0);
}

TEST(OpenHyperlinks, WithoutATextItLogsOnceAndOpensNothing) {
    UiScene scene;
    test::LogCapture logs(scene.engine);
    RectTransform& box = scene.Box("Plain", {0, 0, 200, 100});
    box.gameObject().AddComponent<Image>();
    auto* hyperlinks = box.gameObject().AddComponent<OpenHyperlinks>();
    scene.Tap({100, 50});
    // The second tap is what shows that the error is logged once and not again for each click.
    scene.Tap({100, 50});
    EXPECT_EQ(hyperlinks->TextComponent(), nullptr);
    EXPECT_EQ(logs.Count(LogType::Error), 1);
    EXPECT_TRUE(logs.Contains(LogType::Error, "expected a Text on the same object"));
}

}  // namespace
}  // namespace blush
