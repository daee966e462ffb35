#include "engine/platform/UrlOpener.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace blush {
namespace {

TEST(UrlOpener, OnlyWebUrlsWithAHostAreOpenable) {
    struct Case {
        std::string url;
        bool openable;
    };
    const std::vector<Case> cases = {
        {"https://example.com", true},
        {"http://example.com/", true},
        {"HTTPS://Example.com/a?b=c", true},
        {"hTTp://x", true},
        {"https://example.com/path?q=1&r=%20#frag", true},
        {"https://user:secret@example.com:8443/x", true},
        {"http://127.0.0.1:8080", true},
        {"http://[::1]:8080/", true},
        {"https://\xe4\xbe\x8b\xe3\x81\x88.jp/", true},
        {"https://example.com/" + std::string(kMaxOpenableUrlLength - 20, 'a'), true},
        {"https://example.com/" + std::string(kMaxOpenableUrlLength - 19, 'a'), false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"-https://x", false},
        {"https://", false},
        {"https:///path", false},
        {"https://@", false},
        {"https://:443/", false},
        {"https://[]/", false},
        {"https://host:port/", false},
        {"http://exa mple.com", false},
        {"https://example.com/a b", false},
        {" https://example.com", false},
        {"https://example.com/\n", false},
        {"https://example.com/\t", false},
        {"https://example.com/\x7f", false},
        {std::string("https://example.com/\0x", 22), false},
        {"https://good.com\\@evil.com", false},
        {"ftp://example.com", false},
        {"https:/example.com", false},
        {"httpss://example.com", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsOpenableUrl(c.url), c.openable) << testing::PrintToString(c.url);
    }
}

class UrlOpenerTest : public ::testing::Test {
protected:
    UrlOpenerTest() {
        log.SetEcho(nullptr);
        subscription = log.AddListener([this](const LogMessage& line) {
            if (line.type == LogType::Error)
                errors.push_back(line.text);
        });
    }
    Logger log;
    std::vector<std::string> errors;
    Subscription subscription;
};

TEST_F(UrlOpenerTest, RecordingOpenerKeepsAcceptedUrlsOnly) {
    RecordingUrlOpener opener(log);
    UrlOpener& asOpener = opener;
    EXPECT_TRUE(asOpener.Open("https://example.com/privacy"));
    EXPECT_FALSE(asOpener.Open("javascript:alert(1)"));
    EXPECT_TRUE(asOpener.Open("http://localhost:8080/store"));
    EXPECT_EQ(opener.Opened(), (std::vector<std::string>{"https://example.com/privacy",
                                                         "http://localhost:8080/store"}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("javascript:alert(1)"), std::string::npos) << errors[0];
}

TEST_F(UrlOpenerTest, SystemOpenerStartsTheProgramOnlyForAcceptedUrls) {
    // `true` stands in for the desktop's handler: it runs, ignores its argument and exits.
    SystemUrlOpener opener(log, "true");
    EXPECT_TRUE(opener.Open("https://example.com/privacy"));
    EXPECT_TRUE(errors.empty());

    SystemUrlOpener missing(log, "blush-no-such-program");
    EXPECT_FALSE(missing.Open("-https://x"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("refused"), std::string::npos) << errors[0];

    EXPECT_FALSE(missing.Open("https://example.com/"));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[1].find("blush-no-such-program"), std::string::npos) << errors[1];
}

}  // namespace
}  // namespace blush
