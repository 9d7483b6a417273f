// The flight view without a controller: the drone camera's picture of a map with the touch sticks and buttons
// drawn over it, as a phone in landscape shows it.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/ContentNames.h"
#include "content/TouchControlsContent.h"
#include "controls/LeftJoystick.h"
#include "controls/RightJoystick.h"
#include "engine/localization/TableLocalization.h"
#include "engine/render/RenderFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "support/DataPackageCopy.h"
#include "support/FlightManagers.h"

namespace nimbrel::testing {
namespace {

constexpr int WIDTH = 1200;
constexpr int HEIGHT = 540;

class FlightViewRender : public SizedRenderTest<WIDTH, HEIGHT> {
protected:
    void SetUp() override {
        SizedRenderTest::SetUp();
        if (HasFatalFailure()) return;
        Localization::SetBackend(nullptr);
        InstallLocalizationTables();
    }
    void TearDown() override {
        SizedRenderTest::TearDown();
        Localization::SetBackend(nullptr);
    }
    static Vector2 ScreenOf(const Transform* t) {
        const Vector3 p = t->Position();
        return {p.x, p.y};
    }
    static void Pointer(PointerPhase phase, Vector2 at, int id) {
        PointerEvent e;
        e.PointerId = id;
        e.Position = at;
        e.Phase = phase;
        EventSystem::Current().ProcessPointer(e);
    }
    // Mean brightness of a square of the picture around a screen point (origin bottom-left).
    static float Brightness(const Texture2D& image, Vector2 at, int half) {
        double sum = 0;
        int n = 0;
        for (int y = static_cast<int>(at.y) - half; y <= static_cast<int>(at.y) + half; ++y)
            for (int x = static_cast<int>(at.x) - half; x <= static_cast<int>(at.x) + half; ++x, ++n) {
                const Color32 p = image.GetPixel32(x, y);
                sum += (p.r + p.g + p.b) / 3.0;
            }
        return static_cast<float>(sum / n);
    }

    DataPackageCopy _data;
};

TEST_F(FlightViewRender, TouchSticksAndButtonsOverTheDroneCamera) {
    FlightManagers managers = FlightManagers::Create();
    managers.Loader->LoadScene(SceneNames::STADIUM, LoadSceneMode::ADDITIVE);
    for (int i = 0; i < 60; ++i) Frame();
    GameObject* drone = managers.Spawner->DroneInstance();
    ASSERT_NE(drone, nullptr);
    ASSERT_NE(FlightManagers::DroneCamera(drone), nullptr);
    // Taken before a canvas exists, this is the reference for the brightness checks below.
    auto bare = Frame();

    GameObject* canvasObject = GameObject::CreateWith<RectTransform>("Screens");
    canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<CanvasScaler>();
    GameObject* screen =
        GameObject::CreateWith<RectTransform>("IN_GAME_SCREEN", canvasObject->GetTransform());
    screen->GetTransformAs<RectTransform>()->StretchToParent();
    Frame();
    TouchControlsContent::FlightControls controls =
        TouchControlsContent::BuildFlightControls(screen->GetTransformAs<RectTransform>());
    controls.Holder->SetActive(true);
    // The control positions below are read after a frame has run with the holder active.
    Frame();
    // A thumb holds the left stick a little up and to the right, as in a gentle climbing turn.
    const Vector2 knob = ScreenOf(controls.Left->GetTransform()->Find("Knob"));
    const Vector2 center = ScreenOf(controls.Left->GetTransform());
    Pointer(PointerPhase::DOWN, knob, 0);
    // Four equal steps end 40 right of and 40 above the stick's centre. From a knob resting on the
    // centre the offsets are 10, 20, 30 and 40 on both axes. No UP follows yet, so the stick is
    // still held when the picture is taken.
    for (int i = 1; i <= 4; ++i)
        Pointer(PointerPhase::MOVE, knob + (center + Vector2{40, 40} - knob) * (i / 4.0f), 0);
    for (int i = 0; i < 30; ++i) Frame();
    auto image = Frame();
    std::filesystem::create_directories(std::string(NIMBREL_TEST_ARTIFACTS) + "/render");
    image->WritePng(std::string(NIMBREL_TEST_ARTIFACTS) + "/render/FlightViewRender.TouchControls.png");
    ASSERT_EQ(image->Width(), WIDTH);

    // Both knobs and every button stand out from the picture they are drawn over.
    const Vector2 knobs[] = {ScreenOf(controls.Left->GetTransform()->Find("Knob")),
                             ScreenOf(controls.Right->GetTransform()->Find("Knob"))};
    // The knob positions were read again after the drag, so the left one is measured where the
    // thumb took it. Over a bare brightness of 90 a knob must exceed 110.
    for (Vector2 k : knobs) EXPECT_GT(Brightness(*image, k, 6), Brightness(*bare, k, 6) + 20) << k;
    for (const char* name : {"Arm Button", "Flight Mode Button", "Reset Button", "Pause Button"}) {
        const Vector2 at = ScreenOf(controls.Holder->GetTransform()->Find(name));
        // The absolute difference lets a button be darker or brighter than the map behind it.
        EXPECT_GT(std::abs(Brightness(*image, at, 20) - Brightness(*bare, at, 20)), 8) << name;
    }
    // The middle of the view, where the pilot looks, is left alone.
    const Vector2 middle{WIDTH / 2.0f, HEIGHT / 2.0f};
    // This also shows that the camera's picture itself hardly moved between the two captures,
    // which the comparisons above depend on.
    EXPECT_NEAR(Brightness(*image, middle, 30), Brightness(*bare, middle, 30), 2);
    Pointer(PointerPhase::UP, center, 0);
}

}  // namespace
}  // namespace nimbrel::testing
