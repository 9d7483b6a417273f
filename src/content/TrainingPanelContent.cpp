/*
 * Lays out the lesson panel from fixed positions measured from the panel's centre, with y growing
 * upwards, then hands the finished elements to a view component. The view goes on the screen's
 * object while the visible parts hang under the panel, and it is wired last because it needs
 * pointers to all of them.
 */
#include "content/TrainingPanelContent.h"

#include "content/UiBuilders.h"
#include "content/WidgetContent.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Localize.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/TrainingMenuView.h"
#include "widgets/NimbrelButton.h"

namespace nimbrel {
namespace {

using B = UiBuilders;

constexpr Color PANEL_COLOR{0.05f, 0.08f, 0.13f, 0.88f};
constexpr Color TITLE_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color TEXT_COLOR{0.86f, 0.91f, 0.97f, 1.0f};
constexpr float TITLE_FONT = 80;
constexpr float TEXT_FONT = 44;
// Leaves a margin of 150 at each side of the 2400 x 1080 canvas and 60 above and below.
constexpr Vector2 PANEL_SIZE{2100, 960};
constexpr Vector2 COLUMN_TEXT_SIZE{900, 300};
// Columns 900 wide centred at 500 either side span 50 to 950, leaving a gap of 100 between them
// and 100 to the panel's edge.
constexpr float COLUMN_X = 500;
constexpr float TEXT_Y = 170;
// The rows are stacked tightly: texts run from 20 to 320 under a title starting at 325, pictures
// 320 high from -310 to 10, and the button from -440 to -340. Changing one height means checking
// its neighbours.
constexpr float PICTURE_Y = -150;
constexpr Vector2 PROCEED_SIZE{640, 100};
constexpr float PROCEED_Y = -390;

}  // namespace

TrainingMenuView* TrainingPanelContent::Build(RectTransform* screen) {
    RectTransform* panel = B::CreateRect("Lesson Panel", screen, PANEL_SIZE);
    B::AddPanel(panel, PANEL_COLOR);
    Text* title = B::AddText(B::CreateRect("Title", panel, {2000, 120}, {0, 385}), TITLE_FONT,
                             TextAnchor::MIDDLE_CENTER, TITLE_COLOR);
    auto column = [&](const char* name, float x) {
        Text* text = B::AddText(B::CreateRect(name, panel, COLUMN_TEXT_SIZE, {x, TEXT_Y}), TEXT_FONT,
                                TextAnchor::UPPER_LEFT, TEXT_COLOR);
        return text;
    };
    Text* area1 = column("Text Area 1", -COLUMN_X);
    Text* area2 = column("Text Area 2", COLUMN_X);
    // The pictures keep their own placement under these centres.
    Transform* image1 = B::CreateRect("Image Area 1", panel, {0, 0}, {-COLUMN_X, PICTURE_Y});
    Transform* image2 = B::CreateRect("Image Area 2", panel, {0, 0}, {COLUMN_X, PICTURE_Y});
    NimbrelButton* proceed = WidgetContent::CreateButton("Proceed", panel, WidgetContent::ButtonKind::DESKTOP,
                                                         PROCEED_SIZE, {0, PROCEED_Y});
    // The term goes on the object that holds the button's label, since Localize works on the text
    // beside it.
    proceed->Text()->GetGameObject()->AddComponent<Localize>()->SetTerm("Training Menu/Proceed");

    auto* view = screen->GetGameObject()->AddComponent<TrainingMenuView>();
    view->SetElements(title, area1, area2, image1, image2, proceed);
    return view;
}

}  // namespace nimbrel
