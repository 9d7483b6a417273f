// The lesson panel and the training group of the in-flight display through a real training: the panel is
// filled by each lesson, its Proceed button moves the lesson on, and the objectives follow what the pilot
// does.
#include <gtest/gtest.h>

#include "content/TrainingContent.h"
#include "content/TrainingPanelContent.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/IngameScreen.h"
#include "screens/ObjectiveMarks.h"
#include "screens/TrainingMenuView.h"
#include "support/UIFixture.h"
#include "training/ArmTraining.h"
#include "training/BasicsTraining.h"
#include "training/ThrottleTraining.h"
#include "training/TrainingFlightFixture.h"
#include "widgets/NimbrelButton.h"

namespace nimbrel::testing {
namespace {

class TrainingDisplayTest : public TrainingFlightTest {
protected:
    static GameObject* Named(Component* under, const std::string& name) {
        for (Transform* t : under->GetGameObject()->GetComponentsInChildren<Transform>(true))
            if (t->GetGameObject()->Name() == name) return t->GetGameObject();
        return nullptr;
    }
    std::string PanelText(const std::string& name) const {
        return Named(Panel(), name)->GetComponent<Text>()->GetText();
    }
    int Pictures(const std::string& area) const { return Named(Panel(), area)->GetTransform()->ChildCount(); }
    std::string Picture(const std::string& area) const {
        return Named(Panel(), area)->GetTransform()->GetChild(0)->GetGameObject()->Name();
    }
    TrainingMenuView* Panel() const { return FindObjectOfType<TrainingMenuView>(true); }
    IngameScreen* Hud() const { return IngameScreen::Instance(); }
    bool Shown(const std::string& name) const { return Named(Hud(), name)->ActiveInHierarchy(); }
    // Presses the panel's own button and waits for what it started.
    void PressProceed() {
        Named(Panel(), "Proceed")->GetComponent<NimbrelButton>()->Click();
        Frames(30);
        RunWhile([&] { return Menu->IsTransitionInProgress() || Spawner->IsRepositioning(); });
    }
};

TEST_F(TrainingDisplayTest, ThePanelShowsEachLessonAndItsProceedButtonMovesItOn) {
    StartTraining();
    ASSERT_NE(Lesson<BasicsTraining>(), nullptr);
    EXPECT_EQ(PanelText("Title"), LocalizationManager::Translate("Training Menu/Basics Title"));
    EXPECT_EQ(PanelText("Text Area 1"), LocalizationManager::Translate("Training Menu/Basic Description"));
    EXPECT_EQ(PanelText("Text Area 2"), "") << "a lesson with one description leaves area 2 empty";
    // With no second description, area 1 shows the device picture; area 2 the drone.
    EXPECT_EQ(Pictures("Image Area 1"), 1);
    EXPECT_EQ(Pictures("Image Area 2"), 1);

    PressProceed();
    AwaitPanel();
    ASSERT_NE(Lesson<ArmTraining>(), nullptr) << "Proceed ended the text lesson";
    EXPECT_EQ(PanelText("Title"), LocalizationManager::Translate("Training Menu/Arm Title"));
    // The first lesson's pictures went with it: the on-screen sticks with the arm button lit, and the arm
    // switch with what it does.
    ASSERT_EQ(Pictures("Image Area 1"), 1);
    ASSERT_EQ(Pictures("Image Area 2"), 1);
    EXPECT_EQ(Picture("Image Area 1"), "Training Picture Mobile Arm");
    EXPECT_EQ(Picture("Image Area 2"), "Training Picture Drone Arm");

    // Proceed starts the flying part: the display shows the arming objective.
    PressProceed();
    EXPECT_EQ(Menu->CurrentMenuUIState(), S::IN_GAME_SCREEN);
    EXPECT_TRUE(Shown("Training"));
    EXPECT_TRUE(Shown("Arm Objective"));
    EXPECT_FALSE(Shown("FPS")) << "the training layout";
    EXPECT_EQ(Named(Hud(), "Instructions")
                  ->GetTransform()
                  ->Find("Text")
                  ->GetGameObject()
                  ->GetComponent<Text>()
                  ->GetText(),
              LocalizationManager::Translate("Training Menu/Arm Instructions"));
    Image* armed =
        Named(Hud(), "Arm Objective")->GetTransform()->GetChild(0)->GetGameObject()->GetComponent<Image>();
    Image* disarmed =
        Named(Hud(), "Arm Objective")->GetTransform()->GetChild(2)->GetGameObject()->GetComponent<Image>();
    EXPECT_EQ(armed->GetColor(), ObjectiveMarks::MARK_INCOMPLETE);
    Sticks->SetArmedStatus(true, false);
    Frames(2);
    EXPECT_EQ(armed->GetColor(), ObjectiveMarks::MARK_COMPLETE);
    EXPECT_EQ(disarmed->GetColor(), ObjectiveMarks::MARK_INCOMPLETE);
    // The lesson resets its marks as it ends, so the tick is looked at as it is announced.
    Color disarmedOnTick{};
    ArmTraining::OnArmTrainingDisarmComplete.Add(this, [&] { disarmedOnTick = disarmed->GetColor(); });
    Sticks->SetArmedStatus(false, false);
    Frames(2);
    ArmTraining::OnArmTrainingDisarmComplete.Remove(this);
    EXPECT_EQ(disarmedOnTick, ObjectiveMarks::MARK_COMPLETE);

    // The next lesson's panel, then its objective: the band, the marker at the drone's height, the counter.
    AwaitPanel();
    ASSERT_NE(Lesson<ThrottleTraining>(), nullptr);
    EXPECT_FALSE(Shown("Arm Objective")) << "the arming lesson hid its panel at its end";
    PressProceed();
    EXPECT_TRUE(Shown("Throttle Objective"));
    EXPECT_EQ(Named(Hud(), "Throttle Objective")
                  ->GetTransform()
                  ->Find("Value")
                  ->GetGameObject()
                  ->GetComponent<Text>()
                  ->GetText(),
              "10");
    EXPECT_GT(Named(Hud(), "Band")->GetTransform()->LocalScale().y, 1.0f);
    Frames(3);
    EXPECT_NEAR(Named(Hud(), "Altitude Marker")->GetTransformAs<RectTransform>()->AnchoredPosition().y,
                Body()->Position().y, 0.5f);
}

// Clearing the panel takes every picture out of both areas, however many a lesson showed.
class LessonPanelTest : public UITest {};

TEST_F(LessonPanelTest, ClearingRemovesEveryPictureOfBothAreas) {
    RegisterContent();
    TrainingMenuView* view = TrainingPanelContent::Build(Root());
    Transform* panel = Root()->Find("Lesson Panel");
    ASSERT_NE(panel, nullptr);
    const std::string picture = TrainingContent::LessonPictures("Lesson Throttle").Mobile;
    for (int count : {1, 2, 3}) {
        SCOPED_TRACE(count);
        for (int i = 0; i < count; ++i) {
            TrainingBase::OnImageArea1Update.Invoke(picture);
            TrainingBase::OnImageArea2Update.Invoke(picture);
        }
        ASSERT_EQ(panel->Find("Image Area 1")->ChildCount(), count);
        ASSERT_EQ(panel->Find("Image Area 2")->ChildCount(), count);
        TrainingBase::OnClearUI.Invoke();
        EXPECT_EQ(panel->Find("Image Area 1")->ChildCount(), 0);
        EXPECT_EQ(panel->Find("Image Area 2")->ChildCount(), 0);
        // A picture shown in the same frame stays.
        TrainingBase::OnImageArea1Update.Invoke(picture);
        Frames(1);
        EXPECT_EQ(panel->Find("Image Area 1")->ChildCount(), 1);
        TrainingBase::OnClearUI.Invoke();
        Frames(1);
    }
    EXPECT_NE(view, nullptr);
}

// Closing the panel lets go of the Proceed button it hooked, even when it was handed another meanwhile: the
// old button must not move a lesson on from a closed (or destroyed) panel.
TEST_F(LessonPanelTest, ClosingLetsGoOfTheProceedButtonItHooked) {
    RegisterContent();
    TrainingMenuView* view = nullptr;
    {
        // As a scene builds it: the panel is enabled once it is wired.
        ConstructionScope scope;
        view = TrainingPanelContent::Build(Root());
    }
    NimbrelButton* proceed = nullptr;
    for (NimbrelButton* button : view->GetGameObject()->GetComponentsInChildren<NimbrelButton>(true))
        if (button->GetGameObject()->Name() == "Proceed") proceed = button;
    ASSERT_NE(proceed, nullptr);
    int proceeded = 0;
    TrainingMenuView::OnProceedClicked.Add(this, [&] { ++proceeded; });
    proceed->OnClickAnimated.Invoke(proceed);
    EXPECT_EQ(proceeded, 1);
    view->SetElements(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    view->SetEnabled(false);
    proceed->OnClickAnimated.Invoke(proceed);
    EXPECT_EQ(proceeded, 1);
    TrainingMenuView::OnProceedClicked.Remove(this);
}

}  // namespace
}  // namespace nimbrel::testing
