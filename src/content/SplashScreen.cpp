/*
 * Builds the objects of the splash screen once and wires them to the controller that runs them.
 * The children are created back to front: video, shade, then the texts and the loading indicator.
 * The controller is added last, when the objects it needs exist, and receives them as plain
 * pointers together with scene names, blink settings and localisation terms. Nothing here advances
 * the start-up; that is left to the components.
 */
#include "content/SplashScreen.h"

#include <memory>
#include <string>
#include <vector>

#include "content/ContentNames.h"
#include "content/SplashAnimation.h"
#include "content/UiBuilders.h"
#include "core/SimDataDownloader.h"
#include "engine/core/AssetPath.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Localize.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "screens/SplashScreenController.h"
#include "widgets/LoadingAnimation.h"

namespace nimbrel {
namespace {

// Must match the sprite files loaded below, numbered from loading_0 to loading_7.
constexpr int LOADING_FRAMES = 8;
constexpr float TITLE_FONT_SIZE = 150;
constexpr float TAGLINE_FONT_SIZE = 46;
constexpr float PROGRESS_FONT_SIZE = 44;
constexpr float ANY_KEY_FONT_SIZE = 52;
constexpr Color TITLE_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color TAGLINE_COLOR{1.0f, 0.62f, 0.25f, 1.0f};
constexpr Color PROGRESS_COLOR{0.80f, 0.86f, 0.93f, 1.0f};
constexpr Color ANY_KEY_FULL{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color ANY_KEY_HALF{1.0f, 1.0f, 1.0f, 0.35f};
constexpr Color SHADE_COLOR{0.0f, 0.0f, 0.0f, 0.45f};

Text* AddText(RectTransform* rect, const std::string& text, float fontSize, Color color) {
    Text* label = UiBuilders::AddText(rect, fontSize, TextAnchor::MIDDLE_CENTER, color);
    label->SetText(text);
    return label;
}

// Up and down in one period: fully visible, half visible, fully visible again.
AnimationCurve BlinkCurve() {
    AnimationCurve curve;
    // The curve value is the blend from the full to the half-visible colour, so it starts and ends
    // at 0. The equal ends let the blink repeat without a jump.
    curve.AddKey(0.0f, 0.0f);
    curve.AddKey(0.5f, 1.0f);
    curve.AddKey(1.0f, 0.0f);
    for (int i = 0; i < curve.Length(); ++i) curve.SmoothTangents(i, 0.0f);
    return curve;
}

}  // namespace

void BuildSplashScreen(RectTransform* screen, const SimDataServer& data) {
    // The downloader gets an object of its own, created without the screen as its parent.
    GameObject::Create("SimDataDownloader")->AddComponent<SimDataDownloader>(data);

    GameObject* videoObject = GameObject::CreateWith<RectTransform>("Splash Video", screen);
    videoObject->GetTransformAs<RectTransform>()->StretchToParent();
    auto* video = videoObject->AddComponent<RawImage>();
    // The video fills the screen, so as a raycast target it would take touches anywhere on it; the
    // shade and the spinner are switched off in the same way.
    video->SetRaycastTarget(false);
    auto* player = videoObject->AddComponent<VideoPlayer>();
    player->SetTargetImage(video);
    // No reference to the clip is kept here, so its lifetime is in the player's hands.
    player->SetClip(std::make_shared<SplashAnimation>());

    // A band of shade under the texts keeps them readable over any frame.
    GameObject* shade = GameObject::CreateWith<RectTransform>("Shade", screen);
    auto* shadeRect = shade->GetTransformAs<RectTransform>();
    // Anchored along the whole bottom edge, a width delta of 0 means as wide as the screen. With
    // the pivot at the bottom, the band rises 340 units from the edge.
    shadeRect->SetAnchors({0, 0}, {1, 0});
    shadeRect->SetPivot({0.5f, 0});
    shadeRect->SetSizeDelta({0, 340});
    Image* shadeImage = shade->AddComponent<Image>();
    shadeImage->SetColor(SHADE_COLOR);
    shadeImage->SetRaycastTarget(false);

    // The title and the tagline are fixed strings without a Localize component, so they read the
    // same in each language.
    AddText(UiBuilders::CreateRect("Title", screen, {1800, 200}, {0, 320}), "NIMBREL", TITLE_FONT_SIZE,
            TITLE_COLOR);
    AddText(UiBuilders::CreateRect("Tagline", screen, {1800, 80}, {0, 205}), "FPV DRONE SIMULATOR",
            TAGLINE_FONT_SIZE, TAGLINE_COLOR);

    RectTransform* spinner = UiBuilders::CreateRect("Loading Animation", screen, {96, 96}, {0, -300});
    Image* spinnerImage = spinner->GetGameObject()->AddComponent<Image>();
    spinnerImage->SetRaycastTarget(false);
    // The order of the vector is the order of the animation, so the sprites are loaded by rising
    // number.
    std::vector<std::shared_ptr<Sprite>> frames;
    for (int i = 0; i < LOADING_FRAMES; ++i)
        frames.push_back(Sprite::LoadPng(AssetPath("sprites/loading_" + std::to_string(i) + ".png")));
    spinner->GetGameObject()->AddComponent<LoadingAnimation>()->SetFrames(spinnerImage, std::move(frames));

    // This line and the invitation below sit only 10 units apart, so showing both at once would
    // print one over the other. Both start empty.
    Text* progress = AddText(UiBuilders::CreateRect("Loading Progress", screen, {2000, 80}, {0, -410}), "",
                             PROGRESS_FONT_SIZE, PROGRESS_COLOR);
    RectTransform* anyKeyRect = UiBuilders::CreateRect("Any Key", screen, {2000, 90}, {0, -400});
    Text* anyKey = AddText(anyKeyRect, "", ANY_KEY_FONT_SIZE, ANY_KEY_FULL);
    // The invitation has its own Localize, while the progress line has none and is handed over as
    // a bare text.
    auto* localizeAnyKey = anyKeyRect->GetGameObject()->AddComponent<Localize>();

    auto* controller = screen->GetGameObject()->AddComponent<SplashScreenController>();
    controller->SetLoadingAnimation(spinner->GetGameObject());
    controller->SetTexts(anyKey, localizeAnyKey, progress);
    controller->SetSceneNames(SceneNames::SPLASH, SceneNames::BACKGROUND, SceneNames::MENU);
    // Full comes first because the blink curve starts at 0; swapped colours would begin the blink
    // at half visibility.
    controller->SetBlinkColors(ANY_KEY_FULL, ANY_KEY_HALF);
    controller->SetBlinkCurve(BlinkCurve());
    // The terms are told apart by position alone. Two swapped strings would still compile and show
    // the wrong message.
    controller->SetTerms("Splash Screen/Touch The Screen", "Splash Screen/Downloading Sim Data",
                         "Splash Screen/Initializing Background", "Splash Screen/Initializing Menu",
                         "Splash Screen/Generating Buttons", "Splash Screen/Verifying Data",
                         "User Display Notification/Failed To Download");
    controller->SetFailureTerms("Splash Screen/Failed No Network", "Splash Screen/Failed Server Error",
                                "Splash Screen/Failed Refused Package",
                                "User Display Notification/Update Failed");
    controller->SetVideoPlayer(player);
}

}  // namespace nimbrel
