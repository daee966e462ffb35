/*
 * Checks that the consent prompt copies its content into the texts, canvas and link opener it
 * refers to, and that it records the user's acceptance. A helper builds a complete prompt in code,
 * and each test then removes or changes one part to see how the remaining steps behave. An engine
 * must exist before the helper is constructed, because it creates game objects straight away.
 */
#include "sdk/analytics/consent/GDPRPromt.h"

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "sdk/analytics/consent/GDPRContent.h"
#include "sdk/analytics/consent/OpenUrl.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

// All six texts differ, so one that lands in the wrong field makes a comparison fail.
const GDPRContent kContent{"We care about your data.", "Personalised ads", "Analytics", "Privacy policy",
                           "Read how we use your data.", "https://pelluce.example/privacy"};

// Holds plain pointers to the objects it creates and frees none of them, so a test must declare it
// after the engine and use it only while that engine lives.
struct Prompt {
    Prompt() {
        GameObject* cameraObject = GameObject::Create("Main Camera");
        // The tag is what makes this the main camera; without it Setup does not find one.
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<Camera>();
        GameObject* root = GameObject::Create("Prompt");
        prompt = root->AddComponent<GDPRPromt>();
        canvas = root->AddComponent<Canvas>();
        canvas->renderMode = RenderMode::ScreenSpaceCamera;
        prompt->canvas = canvas;
        for (Ref<Text>* field : {&prompt->header, &prompt->header_content, &prompt->adversting_btn,
                                 &prompt->analytics_btn, &prompt->privacy_btn, &prompt->privacy_content}) {
            *field = GameObject::Create("Text")->AddComponent<Text>();
        }
        opener = GameObject::Create("Privacy")->AddComponent<OpenUrl>();
        prompt->openUrl = opener;
    }

    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
    GDPRPromt* prompt = nullptr;
    OpenUrl* opener = nullptr;
};

TEST(GDPRPromt, SetupFillsTheTextsPointsTheCanvasAtTheMainCameraAndSetsThePrivacyLink) {
    Engine engine(test::QuietOptions());
    Prompt p;
    p.prompt->Setup(kContent);
    EXPECT_EQ(p.canvas->worldCamera.Get(), p.camera);
    // The title is fixed text in the prompt; the content supplies only the paragraph below it.
    EXPECT_EQ(p.prompt->header->text, "Thanks you for downloading Blush");
    EXPECT_EQ(p.prompt->header_content->text, kContent.header_content);
    EXPECT_EQ(p.prompt->adversting_btn->text, kContent.advertising_btn);
    EXPECT_EQ(p.prompt->analytics_btn->text, kContent.analytics_btn);
    EXPECT_EQ(p.prompt->privacy_btn->text, kContent.privacy_btn);
    EXPECT_EQ(p.prompt->privacy_content->text, kContent.privacy_content);
    EXPECT_EQ(p.opener->link, kContent.privacy_link);
}

TEST(GDPRPromt, UnsetReferencesAreLoggedAndTheOtherStepsStillRun) {
    Engine engine(test::QuietOptions());
    test::LogCapture logs(engine);
    Prompt p;
    // The three references removed here are of different kinds, a canvas, a text and a link
    // opener, and each must produce its own error naming the field.
    p.prompt->canvas = nullptr;
    p.prompt->analytics_btn = nullptr;
    p.prompt->openUrl = nullptr;
    p.prompt->Setup(kContent);
    EXPECT_TRUE(logs.Contains(LogType::Error, "'canvas' is not set"));
    EXPECT_TRUE(logs.Contains(LogType::Error, "'analytics_btn' is not set"));
    EXPECT_TRUE(logs.Contains(LogType::Error, "'openUrl' is not set"));
    EXPECT_EQ(p.prompt->privacy_content->text, kContent.privacy_content);
    // The opener object still exists, but the prompt no longer refers to it, so its link stays
    // empty.
    EXPECT_EQ(p.opener->link, "");
}

TEST(GDPRPromt, WithoutAMainCameraTheCanvasIsKeptWithAWarning) {
    Engine engine(test::QuietOptions());
    test::LogCapture logs(engine);
    Prompt p;
    // The camera object stays in the scene; changing its tag is enough to leave the engine without
    // a main camera.
    p.camera->gameObject().SetTag("Untagged");
    p.prompt->Setup(kContent);
    EXPECT_EQ(p.canvas->worldCamera.Get(), nullptr);
    EXPECT_TRUE(logs.Contains(LogType::Warning, "no main camera"));
    // The missing camera affects only the canvas, and the texts are still filled.
    EXPECT_EQ(p.prompt->header_content->text, kContent.header_content);
}

TEST(GDPRPromt, ThePlayButtonRecordsTheAcceptanceBeforeItsListenersRun) {
    Engine engine(test::QuietOptions());
    Prompt p;
    EXPECT_FALSE(p.prompt->IsAcceptGDPR());
    std::vector<bool> seen;
    // The listener stores the state it sees while it runs. A stored true therefore proves that the
    // acceptance was set first, which checking after the call could not show.
    p.prompt->OnPlayButtonPressed.Add([&] { seen.push_back(p.prompt->IsAcceptGDPR()); });
    // The method is called by name, as the play button's onClick entry in a scene does.
    EXPECT_TRUE(p.prompt->gameObject().SendMessage("PlayButtonPressed"));
    EXPECT_TRUE(p.prompt->IsAcceptGDPR());
    EXPECT_EQ(seen, std::vector<bool>{true});
}

}  // namespace
}  // namespace blush
