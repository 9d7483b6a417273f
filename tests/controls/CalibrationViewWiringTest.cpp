// The calibration view lets go of the very buttons it listened to, even when it was handed others meanwhile.
#include <gtest/gtest.h>

#include "controls/JoystickCalibrationView.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"
#include "widgets/NimbrelButton.h"

namespace nimbrel::testing {
namespace {

using CalibrationViewWiringTest = EngineTest;

TEST_F(CalibrationViewWiringTest, ADisabledViewNoLongerHearsTheStartButtonItWasEnabledWith) {
    GameObject* holder = GameObject::Create("Calibration View");
    holder->SetActive(false);
    auto* view = holder->AddComponent<JoystickCalibrationView>();
    auto* first = GameObject::Create("First Start")->AddComponent<NimbrelButton>();
    auto* second = GameObject::Create("Second Start")->AddComponent<NimbrelButton>();
    GameObject* typePick = GameObject::Create("Type Pick");
    view->SetProcessViews(typePick, nullptr, nullptr);
    view->SetButtons(first, nullptr, nullptr);
    holder->SetActive(true);

    // Heard while enabled: the start shows the controller-type choice.
    typePick->SetActive(false);
    first->OnClickAnimated.Invoke(first);
    ASSERT_TRUE(typePick->ActiveSelf());

    view->SetButtons(second, nullptr, nullptr);
    holder->SetActive(false);
    typePick->SetActive(false);
    first->OnClickAnimated.Invoke(first);
    second->OnClickAnimated.Invoke(second);
    EXPECT_FALSE(typePick->ActiveSelf());
}

}  // namespace
}  // namespace nimbrel::testing
