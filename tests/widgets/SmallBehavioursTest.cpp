/*
 * Runs small interface behaviours in the simulated UI scene from UITest and compares what they
 * leave on screen with worked-out values. A typical test builds its objects under Root(), adds the
 * component inside a ConstructionScope when it needs settings, then advances frames of fixed
 * length and reads back text, sprites, colours, positions or active flags. Timed tests share one
 * running timeline, so every later check depends on the frames already spent. Several checks come
 * directly after setup or enabling, with no frame between, because the first state has to be there
 * at once.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/AnimationCurve.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITexture.h"
#include "support/UIFixture.h"
#include "widgets/HideGameObject.h"
#include "widgets/HideWarningMessage.h"
#include "widgets/NimbrelDroneHorizonalMove.h"
#include "widgets/NimbrelDroneRotate.h"
#include "widgets/NimbrelJoystickCalibration360.h"
#include "widgets/NimbrelJoystickCalibrationArrows.h"
#include "widgets/NimbrelLoadingIcon.h"
#include "widgets/NoDragScrollRect.h"
#include "widgets/RenderParticlesEffect.h"
#include "widgets/VersionNumberUpdate.h"

namespace nimbrel::testing {
namespace {

// One frame per physics step, so the step count is the frame count.
constexpr float STEP = 0.02f;

class SmallBehavioursTest : public UITest {
protected:
    // Rounds to the nearest whole frame, because a quotient such as 4.9 / 0.02 may land just under
    // 245 in floating point and a plain cast would then lose a frame.
    void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds / STEP)), STEP); }
    static float AnchoredX(Image* image) {
        return image->GetGameObject()->GetTransformAs<RectTransform>()->AnchoredPosition().x;
    }
};

// No frame runs before the check, so the label has to be filled in while the component is being
// added; the Text is added first so that it is there to be found.
TEST_F(SmallBehavioursTest, VersionLabelReadsPrefixAndVersion) {
    RectTransform* rect = MakeRect("Version", Root(), {300, 60});
    Text* text = rect->GetGameObject()->AddComponent<Text>();
    rect->GetGameObject()->AddComponent<VersionNumberUpdate>();
    EXPECT_EQ(text->GetText(), "v " + Application::Version());
}

TEST_F(SmallBehavioursTest, NoticesHideAfterTheirTime) {
    GameObject* warning = MakeRect("Warning", Root(), {10, 10})->GetGameObject();
    warning->AddComponent<HideWarningMessage>();
    GameObject* other = MakeRect("Other", Root(), {10, 10})->GetGameObject();
    other->AddComponent<HideGameObject>();
    struct Expect {
        float at;  // seconds since the start of the test
        bool warningShown, otherShown;
    };
    // Each limit is bracketed by 0.1 s, or five frames, on either side: the warning goes between
    // 4.9 and 5.1 s, the other object between 14.9 and 15.1 s.
    const Expect plan[] = {
        {4.9f, true, true}, {5.1f, false, true}, {14.9f, false, true}, {15.1f, false, false}};
    float now = 0;
    for (const Expect& e : plan) {
        SCOPED_TRACE(e.at);
        // Entries hold absolute times, so only the difference is run: from 4.9 to 5.1 is 0.2 s, or
        // 10 frames.
        Seconds(e.at - now);
        now = e.at;
        EXPECT_EQ(warning->ActiveSelf(), e.warningShown);
        EXPECT_EQ(other->ActiveSelf(), e.otherShown);
    }
    // Shown again, the notice stays another 5 s; the other object's count is spent and it hides at once.
    warning->SetActive(true);
    other->SetActive(true);
    // This frame also counts towards the warning's new 5 s, so the checks below fall at 4.82 s and
    // 5.12 s after it was shown again.
    Frames(1, STEP);
    EXPECT_FALSE(other->ActiveSelf());
    Seconds(4.8f);
    EXPECT_TRUE(warning->ActiveSelf());
    Seconds(0.3f);
    EXPECT_FALSE(warning->ActiveSelf());
}

TEST_F(SmallBehavioursTest, MenuPicturesMoveOnATriangleWaveOfTheGameClock) {
    Image* sliding = MakeImage("Sliding", Root(), {100, 100}, {30, 40});
    Image* rocking = MakeImage("Rocking", Root(), {100, 100});
    {
        ConstructionScope scope;
        sliding->GetGameObject()->AddComponent<NimbrelDroneHorizonalMove>()->SetImage(sliding);
        rocking->GetGameObject()->AddComponent<NimbrelDroneRotate>()->SetImage(rocking);
    }
    // Both waves must be at their low end when the test begins. Sliding climbs 50 units a second
    // from -70, giving -20 at 1 s and 30 at 2 s; rocking turns 7.5 degrees a second from -15,
    // giving -7.5 at 1 s and 15 at 4 s.
    struct Expect {
        float at, x, angle;
    };
    // Sliding: between 30 - 100 and 30, 2 s each way; rocking: -15..+15 degrees, 4 s each way.
    const Expect plan[] = {{1, -20, -7.5f}, {2, 30, 0}, {4, -70, 15}, {8, -70, -15}, {12, -70, 15}};
    float now = 0;
    for (const Expect& e : plan) {
        SCOPED_TRACE(e.at);
        Seconds(e.at - now);
        now = e.at;
        EXPECT_NEAR(AnchoredX(sliding), e.x, 0.01f);
        // The image was made with a y of 40, yet 0 is expected: the movement replaces the height
        // instead of keeping it.
        EXPECT_NEAR(sliding->GetGameObject()->GetTransformAs<RectTransform>()->AnchoredPosition().y, 0,
                    1e-4f);
        float z = rocking->GetTransform()->LocalEulerAngles().z;
        // Brings the reading into the signed range of the plan, so 352.5 is compared as -7.5.
        if (z > 180) z -= 360;
        EXPECT_NEAR(z, e.angle, 0.01f);
    }
}

TEST_F(SmallBehavioursTest, CalibrationIconTurnsTwentyDegreesPerSecond) {
    GameObject* icon = MakeRect("Icon", Root(), {10, 10})->GetGameObject();
    icon->AddComponent<NimbrelJoystickCalibration360>();
    Seconds(2);
    // Two seconds at 20 degrees each make 40, and the positive sign fixes the direction of the
    // turn.
    EXPECT_NEAR(icon->GetTransform()->LocalEulerAngles().z, 40, 0.05f);
}

TEST_F(SmallBehavioursTest, ArrowHintRestartsFromInvisibleAfterTheDelayOnEveryEnable) {
    Image* arrows = MakeImage("Arrows", Root(), {100, 50});
    GameObject* holder = MakeRect("Hint", Root(), {10, 10})->GetGameObject();
    const Color visible{1, 1, 1, 1}, invisible{1, 1, 1, 0};
    {
        ConstructionScope scope;
        holder->AddComponent<NimbrelJoystickCalibrationArrows>()->Configure(arrows, visible, invisible,
                                                                            AnimationCurve({{0, 0}, {1, 1}}));
    }
    // The second pass is what proves the restart: its first check follows SetActive(true) with no
    // frame between, so the half-faded colour of the first pass must already be gone.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(arrows->GetColor().a, 0.0f);
        // Within the 0.25 s delay nothing moves.
        Frames(10, STEP);
        EXPECT_EQ(arrows->GetColor().a, 0.0f);
        // 0.25 s of the 0.5 s pass: half way out, half faded in.
        Frames(3 + 12, STEP);
        // The delay ends between frames 12 and 13, and frame 25 is at 0.5 s, so 0.25 s of the fade
        // has run. The linear curve keeps that as 0.5. One frame is 0.04 of the pass, so the
        // tolerance lets the start slip by a single frame.
        EXPECT_NEAR(arrows->GetColor().a, 0.5f, 0.05f);
        EXPECT_NEAR(arrows->GetTransform()->LocalPosition().x, 0.25f, 0.03f);
        holder->SetActive(false);
        Frames(5, STEP);
        holder->SetActive(true);
    }
}

TEST_F(SmallBehavioursTest, LoadingIconCyclesItsSpritesAndNeverStallsWithoutAny) {
    Image* image = MakeImage("Loading", Root(), {64, 64});
    std::vector<std::shared_ptr<Sprite>> sprites;
    // Three separate sprites are needed because the checks compare shared pointers, which tests
    // identity and not colour.
    for (uint32_t colour : {0xff0000ffu, 0xff00ff00u, 0xffff0000u})
        sprites.push_back(Sprite::FromTexture(UITexture::Solid("s", 2, 2, colour)));
    NimbrelLoadingIcon* icon = nullptr;
    {
        ConstructionScope scope;
        icon = image->GetGameObject()->AddComponent<NimbrelLoadingIcon>();
        icon->Configure(image, sprites);
    }
    EXPECT_EQ(image->GetSprite(), sprites[0]);
    struct Expect {
        int frames;  // 0.05 s each
        int shown;
    };
    // The counts add up to 2, 3, 6, 9 and 12 frames, which fits a change on every third frame;
    // sprite 0 at frame 9 shows the wrap after the last one.
    const Expect plan[] = {{2, 0}, {1, 1}, {3, 2}, {3, 0}, {3, 1}};
    for (const Expect& e : plan) {
        Frames(e.frames, 0.05f);
        EXPECT_EQ(image->GetSprite(), sprites[static_cast<size_t>(e.shown)]);
    }
    // Disabled, the spin ends; enabled again it starts over from the first sprite.
    image->GetGameObject()->SetActive(false);
    EXPECT_FALSE(icon->IsSpinning());
    image->GetGameObject()->SetActive(true);
    EXPECT_EQ(image->GetSprite(), sprites[0]);

    Image* bare = MakeImage("Bare", Root(), {64, 64});
    NimbrelLoadingIcon* empty = nullptr;
    {
        ConstructionScope scope;
        empty = bare->GetGameObject()->AddComponent<NimbrelLoadingIcon>();
        // An empty list with zero seconds per sprite is the hardest case: a loop with nothing to
        // show and nothing to wait for would never hand the frame back. The spin has to end by
        // itself.
        empty->Configure(bare, {}, 0);
    }
    Frames(5, 0.05f);
    EXPECT_FALSE(empty->IsSpinning());
    // Zero seconds per sprite still gives each sprite a frame.
    empty->Configure(bare, sprites, 0);
    // The new settings must take effect on a component that is already active, and one frame is
    // enough to go from the first sprite to the second.
    Frames(1, 0.05f);
    EXPECT_EQ(bare->GetSprite(), sprites[1]);
}

TEST_F(SmallBehavioursTest, ParticlePictureOwnsItsRenderTarget) {
    GameObject* go = GameObject::Create("Particles Camera");
    Camera* camera = go->AddComponent<Camera>();
    RawImage* picture = MakeRect("Picture", Root(), {256, 256})->GetGameObject()->AddComponent<RawImage>();
    RenderParticlesEffect* effect = nullptr;
    {
        ConstructionScope scope;
        effect = go->AddComponent<RenderParticlesEffect>();
        // These fields are set before the scope closes, since the checks below expect a 128 by 64
        // target without running a frame.
        effect->targetImage = picture;
        effect->imageResolution = {128, 64};
    }
    std::shared_ptr<RenderTexture> target = effect->RenderTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->Width(), 128);
    EXPECT_EQ(target->Height(), 64);
    EXPECT_EQ(camera->TargetTexture(), target);
    EXPECT_EQ(picture->GetTexture(), target);
    // Only the component is destroyed; its object and the camera stay, so the camera can still be
    // asked for its target after the next frame.
    Destroy(effect);
    Frames(1);
    EXPECT_EQ(camera->TargetTexture(), nullptr);
    EXPECT_EQ(picture->GetTexture(), nullptr);
    // The test's own pointer must be the last one left, which shows that effect, camera and
    // picture have all let go of the target.
    EXPECT_EQ(target.use_count(), 1);
}

TEST_F(SmallBehavioursTest, NoDragScrollViewIgnoresDraggingButFollowsCode) {
    // The tag is a typed null pointer that only tells the generic lambda which view class to add;
    // it is not dereferenced.
    auto makeView = [this](const std::string& name, float x, auto* tag) {
        using View = std::remove_pointer_t<decltype(tag)>;
        RectTransform* viewport = MakeRect(name, Root(), {400, 400}, {x, 0});
        viewport->GetGameObject()->AddComponent<Image>();
        RectTransform* content = MakeRect("Content", viewport, {400, 1600});
        // Anchored and pivoted at the top edge, the content has y = 0 when scrolled to the top,
        // and y grows as it moves up.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 1600});
        content->SetAnchoredPosition({0, 0});
        View* view = viewport->GetGameObject()->AddComponent<View>();
        view->SetContent(content);
        view->SetViewport(viewport);
        view->SetHorizontal(false);
        view->SetMovementType(ScrollRect::MovementType::CLAMPED);
        return std::pair{view, content};
    };
    // The views are 400 wide and centred 1200 apart, so they do not overlap and each drag meets
    // just one of them.
    auto [plain, plainContent] = makeView("Plain", -600, static_cast<ScrollRect*>(nullptr));
    auto [fixed, fixedContent] = makeView("Fixed", 600, static_cast<NoDragScrollRect*>(nullptr));
    Frames(1);
    auto drag = [this](Component* view) {
        const Vector2 at = view->GetGameObject()->GetTransformAs<RectTransform>()->WorldRect().Center();
        Pointer(PointerPhase::DOWN, at);
        // The pull is split into ten moves of 30 units with a frame after each, so the view sees a
        // continuing drag and not one jump of 300.
        for (int i = 1; i <= 10; ++i) {
            Pointer(PointerPhase::MOVE, at + Vector2{0, 30.0f * i});
            Frames(1);
        }
        Pointer(PointerPhase::UP, at + Vector2{0, 300});
        Frames(5);
    };
    drag(plain);
    drag(fixed);
    EXPECT_GT(plainContent->AnchoredPosition().y, 100.0f);  // the drag reaches a normal view
    EXPECT_EQ(fixedContent->AnchoredPosition().y, 0.0f);
    fixed->SetVerticalNormalizedPosition(0);
    Frames(1);
    // Position 0 is the bottom end: 1600 of content less 400 of viewport leaves 1200 to scroll.
    EXPECT_NEAR(fixedContent->AnchoredPosition().y, 1200.0f, 0.5f);
}

}  // namespace
}  // namespace nimbrel::testing
