// The flight screen as the menu scene builds it (the display, the touch controls, the flight overlay and the
// lap overlay), laid out on wide, common and square screens: the centre third of the view stays clear,
// nothing lies over a touch button or stick, the boxes do not cover each other, and every caption and value
// fits its box in every language.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "content/IngameScreenContent.h"
#include "content/OverlayContent.h"
#include "content/TouchControlsContent.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Localize.h"
#include "engine/ui/Text.h"
#include "screens/IngameScreen.h"
#include "support/UIFixture.h"

namespace nimbrel::testing {
namespace {

// Width to height from about 2.2 through 1.8 down to 1.33. Every layout check runs on all three,
// because boxes anchored to opposite edges come closer together as the view gets squarer.
const Vector2 SCREENS[] = {{2400, 1080}, {1920, 1080}, {2048, 1536}};
// Each name has to exist under the screen: ExpectClearLayout hands the result of Named straight to
// RectOf, with no null check in between.
const char* const TOUCH_PARTS[] = {"Arm Button",    "Flight Mode Button", "Pause Button",     "Reset Button",
                                   "Left Joystick", "Right Joystick",     "Controller Status"};
// The boxes that must not cover each other, by object name.
const char* const BOXES[] = {"FPS",
                             "Flight Mode",
                             "Arm Status",
                             "Lap Count",
                             "Lap Time",
                             "Best Lap",
                             "Current Time",
                             "Difference",
                             "Velocity",
                             "Altitude",
                             "Arm Warning",
                             "Outside Bounds",
                             "Left Stick",
                             "Right Stick",
                             "Clock Bar",
                             "Low FPS Warning",
                             "Joystick Input View",
                             "Current Lap",
                             "Lap Timer Panel",
                             "Instructions",
                             "Correction"};
// Kept apart from BOXES because the lessons test walks this list and shows one entry at a time. A
// name that is not found is skipped by the overlap check but reported by Show, so a renamed
// objective still fails the lessons test.
const char* const OBJECTIVES[] = {"Arm Objective",           "Throttle Objective",       "Yaw Objective",
                                  "Pitch Objective",         "Pitch Throttle Objective", "Roll Objective",
                                  "Roll Throttle Objective", "Flight Modes Objective"};

// The tests choose what is visible through hud, touch and Show, and then call ExpectClearLayout,
// which measures only what is active at that moment.
class FlightDisplayLayoutTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // The zero size does not matter, since the rectangle is stretched over its parent next and
        // so follows every later change of the screen size. All four builders work under this one
        // root, which lets Named reach any part from here.
        screen = MakeRect("IN_GAME_SCREEN", Root(), {0, 0});
        screen->StretchToParent();
        hud = IngameScreenContent::Build(screen);
        touch = TouchControlsContent::BuildFlightControls(screen);
        OverlayContent::BuildFlightOverlay(screen, true);
        OverlayContent::BuildLapTimerOverlay(screen);
        Frames(2);
    }

    // The first object of that name anywhere under the screen.
    static GameObject* Deep(Transform* t, std::string_view name) {
        // Depth first: a child is compared before its own descendants, and those before the next
        // sibling, so of two objects with the same name the earlier branch wins. Active state is
        // not looked at, which lets Show find a hidden object and switch it on.
        for (Transform* child : t->Children()) {
            if (child->GetGameObject()->Name() == name) return child->GetGameObject();
            if (GameObject* found = Deep(child, name)) return found;
        }
        return nullptr;
    }
    GameObject* Named(const char* name) const { return Deep(screen, name); }
    void Show(const char* name, bool shown = true) const {
        // The assertion leaves only Show itself. A missing name marks the test as failed while the
        // caller carries on with its next line.
        GameObject* go = Named(name);
        ASSERT_NE(go, nullptr) << name;
        go->SetActive(shown);
    }
    // The result is compared directly with the size given to SetScreenSize, so both have to be in
    // the same units.
    static Rect RectOf(const GameObject* go) { return go->GetTransformAs<RectTransform>()->WorldRect(); }
    // Every graphic drawn under an object, with where it is.
    static void Drawn(GameObject* go, std::vector<std::pair<std::string, Rect>>& out) {
        // An inactive object ends the walk here, because nothing below it can be drawn either.
        if (!go->ActiveInHierarchy()) return;
        // A disabled graphic is left out although its object is active. The rectangle kept is that
        // of the whole object, so an empty margin around a short text counts as covered too.
        for (const auto& component : go->Components())
            if (auto* g = dynamic_cast<Graphic*>(component.get()); g && g->IsActiveAndEnabled())
                out.emplace_back(go->Name(), RectOf(go));
        for (Transform* child : go->GetTransform()->Children()) Drawn(child->GetGameObject(), out);
    }

    // The checks of one arrangement on every screen shape.
    void ExpectClearLayout(bool touchShown) {
        // The screen size is left at the last entry of SCREENS afterwards; a later call sets its
        // own sizes again before measuring.
        for (Vector2 size : SCREENS) {
            SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y));
            UISystem::Get().SetScreenSize(size);
            // Lays the canvases out at once, so the rectangles read below belong to the new size
            // and not to the previous one, without stepping a frame.
            UISystem::Get().UpdateCanvases();
            std::vector<std::pair<std::string, Rect>> drawn;
            // The touch controls stay out of the list, as each button would otherwise be reported
            // as lying over itself in the check against TOUCH_PARTS.
            for (Transform* part : screen->Children())
                if (part->GetGameObject() != touch.Holder) Drawn(part->GetGameObject(), drawn);
            // Without this floor, a display that draws nothing would pass every check in the loop
            // below.
            ASSERT_GT(drawn.size(), 10u);
            // On 2400 x 1080 this is the rectangle from x 800 to 1600 and y 360 to 720.
            const Rect centre{size.x / 3, size.y / 3, size.x / 3, size.y / 3};
            for (const auto& [name, rect] : drawn) {
                EXPECT_FALSE(rect.Overlaps(centre)) << name << " in the centre third";
                EXPECT_GE(rect.x, 0) << name;
                EXPECT_LE(rect.XMax(), size.x) << name;
                EXPECT_GE(rect.y, 0) << name;
                EXPECT_LE(rect.YMax(), size.y) << name;
                // With the touch controls hidden their places are free for other parts, such as
                // the stick view, so only the centre and the screen edges count.
                if (!touchShown) continue;
                for (const char* part : TOUCH_PARTS)
                    EXPECT_FALSE(rect.Overlaps(RectOf(Named(part)))) << name << " over " << part;
            }
            // Hidden boxes are skipped because parts that never show together may share a place.
            // What has to be compared must therefore be switched on by the test beforehand.
            std::vector<GameObject*> boxes;
            for (const char* name : BOXES)
                if (GameObject* go = Named(name); go && go->ActiveInHierarchy()) boxes.push_back(go);
            for (const char* name : OBJECTIVES)
                if (GameObject* go = Named(name); go && go->ActiveInHierarchy()) boxes.push_back(go);
            // Starting j after i takes each pair once and never compares a box with itself: three
            // boxes give 0-1, 0-2 and 1-2.
            for (size_t i = 0; i < boxes.size(); ++i)
                for (size_t j = i + 1; j < boxes.size(); ++j) {
                    // A box and the parts it holds do not count as covering each other.
                    Transform* a = boxes[i]->GetTransform();
                    Transform* b = boxes[j]->GetTransform();
                    // Asked both ways round, since the order of the lists does not tell which of
                    // the two is the parent.
                    if (b->IsChildOf(a) || a->IsChildOf(b)) continue;
                    EXPECT_FALSE(RectOf(boxes[i]).Overlaps(RectOf(boxes[j])))
                        << boxes[i]->Name() << " and " << boxes[j]->Name();
                }
        }
    }
    // Everything a race can show at once, over the touch controls or with the stick view.
    void ShowRace(bool touchShown) {
        // The layout comes first and the extras after it, so they end up visible whatever the
        // layout did with them.
        hud->ShowRacingHUD();
        touch.Holder->SetActive(touchShown);
        Show("Joystick View", !touchShown);
        for (const char* name : {"Current Time", "Arm Warning", "Outside Bounds", "Lap Timer Panel",
                                 "Low FPS Warning", "Joystick Input View"})
            Show(name);
        // Here the text component is switched on and not its object: Drawn ignores a disabled
        // graphic, so the value would be missing from the centre and edge checks.
        Named("Difference")->GetComponent<Text>()->SetEnabled(true);
    }

    RectTransform* screen = nullptr;
    IngameScreen* hud = nullptr;
    TouchControlsContent::FlightControls touch;
};

TEST_F(FlightDisplayLayoutTest, FreeFlightAndRacingKeepTheCentreAndTheTouchControlsClear) {
    hud->ShowFreestyleHUD();
    touch.Holder->SetActive(true);
    for (const char* name : {"Current Time", "Arm Warning", "Outside Bounds", "Low FPS Warning"}) Show(name);
    {
        SCOPED_TRACE("free flight");
        ExpectClearLayout(true);
    }
    // The second round starts from what the first left on. ShowRace sets the touch controls and
    // the stick view to opposite states each time, so neither carries over.
    for (bool touchShown : {true, false}) {
        SCOPED_TRACE(touchShown ? "racing on the touch sticks" : "racing with a controller");
        ShowRace(touchShown);
        ExpectClearLayout(touchShown);
    }
}

TEST_F(FlightDisplayLayoutTest, EveryLessonsPanelKeepsTheCentreAndTheTouchControlsClear) {
    hud->ShowTrainingHUD();
    hud->SetActiveTrainingObject(true);
    hud->SetActiveTrainingCorrection(true);
    touch.Holder->SetActive(true);
    for (const char* name : {"Arm Warning", "Outside Bounds"}) Show(name);
    for (const char* objective : OBJECTIVES) {
        SCOPED_TRACE(objective);
        // Exactly one objective is on in each round, the previous one being switched off by the
        // same loop. Eight objectives on three screens make 24 arrangements.
        for (const char* other : OBJECTIVES) Show(other, other == objective);
        ExpectClearLayout(true);
    }
}

TEST_F(FlightDisplayLayoutTest, CaptionsAndValuesFitTheirBoxesInEveryLanguage) {
    ShowRace(true);
    // The longest values each box shows.
    const std::vector<std::pair<const char*, std::vector<std::string>>> values = {
        {"FPS", {"999"}},
        {"Flight Mode", {"Setting Option/Acro", "Setting Option/Angle", "Setting Option/Horizon"}},
        {"Arm Status", {"Ingame Menu/Armed", "Ingame Menu/Disarmed"}},
        {"Lap Count", {"10/10"}},
        {"Lap Time", {"888.8888"}},
        {"Best Lap", {"888.8888", "N/A"}},
        {"Current Time", {"23:59"}},
        {"Velocity", {"188"}},
        {"Altitude", {"188"}},
    };
    // The cast to a reference throws if another backend is installed, so the test cannot pass
    // without going through the languages of the tables.
    auto& table = dynamic_cast<TableLocalization&>(Localization::Backend());
    for (const std::string& language : table.Languages()) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(Localization::SetLanguageFromTerm(language));
        for (const auto& [box, texts] : values) {
            SCOPED_TRACE(box);
            // Searching from the box and not from the screen matters, because the names "Caption"
            // and "Value" occur in every box.
            Transform* group = Named(box)->GetTransform();
            auto* caption = Deep(group, "Caption")->GetComponent<Text>();
            auto* value = Deep(group, "Value")->GetComponent<Text>();
            EXPECT_LE(caption->PreferredWidth(), RectOf(caption->GetGameObject()).width)
                << caption->GetText();
            for (const std::string& text : texts) {
                // A slash marks a term to translate, as in "Ingame Menu/Armed". "N/A" and "10/10"
                // contain one as well but are shown literally, hence the two exceptions;
                // "888.8888" has none and is used as it is.
                const bool term = text.find('/') != std::string::npos && text != "N/A" && text != "10/10";
                value->SetText(term ? LocalizationManager::Translate(text) : text);
                EXPECT_LE(value->PreferredWidth(), RectOf(value->GetGameObject()).width) << value->GetText();
            }
        }
        // The lessons' lines wrap inside their panels.
        hud->SetActiveTrainingObject(true);
        hud->SetActiveTrainingCorrection(true);
        for (const char* panel : {"Instructions", "Correction"}) {
            SCOPED_TRACE(panel);
            auto* text = Deep(Named(panel)->GetTransform(), "Text")->GetComponent<Text>();
            for (const char* lesson : {"Throttle", "Yaw", "Yaw Throttle", "Pitch", "Pitch Throttle", "Roll",
                                       "Roll Throttle", "Flight Modes"}) {
                // Panel "Correction" with lesson "Yaw" gives "Training Menu/Yaw Correction".
                // Wrapping the panel name in a std::string makes the comparison look at the
                // characters and not at the pointers.
                const std::string term =
                    std::string("Training Menu/") + lesson + " " +
                    (panel == std::string("Instructions") ? "Instructions" : "Correction");
                const std::string translated = LocalizationManager::Translate(term);
                if (translated == term) continue;  // the lesson has no such line
                text->SetText(translated);
                // A wrapped text grows downwards, so its height is what can overflow, where the
                // single-line boxes above are measured by width.
                EXPECT_LE(text->PreferredHeight(), RectOf(text->GetGameObject()).height) << translated;
            }
        }
        // Nothing is written into these texts here: what is measured is what each warning shows by
        // itself after the change of language.
        for (const char* warning : {"Arm Warning", "Outside Bounds"}) {
            auto* text = Deep(Named(warning)->GetTransform(), "Text")->GetComponent<Text>();
            EXPECT_LE(text->PreferredWidth(), RectOf(text->GetGameObject()).width) << text->GetText();
        }
    }
}

}  // namespace
}  // namespace nimbrel::testing
