/*
 * Drives scroll views and a number-only input field with pointer, wheel and key events as well as
 * from code, and checks the resulting positions, text and event order. MakeScroll wires a view,
 * its content and a scrollbar together and runs one frame, so each scroll test starts with bar and
 * content in step. The expected positions follow from one figure: 1000 of content in a 300-high
 * view leaves 700 to scroll, with normalized position 1 at the top and 0 at the bottom.
 */
#include <gtest/gtest.h>

#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "support/UIFixture.h"

namespace nimbrel::testing {
namespace {

// A scroll view that only moves through its scrollbar or code.
class NoDragScroll : public ScrollRect {
public:
    // Empty bodies that don't call the base: a drag is received here but never reaches
    // ScrollRect's own handling, so the content stays put.
    void OnBeginDrag(PointerEventData&) override {}
    void OnDrag(PointerEventData&) override {}
    void OnEndDrag(PointerEventData&) override {}
};

// Keeps the concrete scroll type, so a test can build the same rig around a subclass. The pointers
// are borrowed from the scene; the rig frees nothing.
template <class TScroll>
struct ScrollRig {
    TScroll* scroll;
    RectTransform* content;
    Scrollbar* bar;
};

class Widgets : public UITest {
protected:
    // A 400 x 300 view (screen 1000..1400 x 390..690) over a 1000-high list anchored at the top.
    template <class TScroll>
    ScrollRig<TScroll> MakeScroll() {
        RectTransform* view = MakeRect("View", Root(), {400, 300});
        view->GetGameObject()->AddComponent<Image>();
        view->GetGameObject()->AddComponent<Mask>();
        auto* scroll = view->GetGameObject()->AddComponent<TScroll>();
        RectTransform* content = MakeRect("Content", view, {0, 1000});
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        // The anchors span the view's width and meet at its top edge, so a width delta of 0 means
        // "as wide as the view" and 1000 is the whole height. With the pivot at the top too, an
        // anchored y of 0 shows the start of the list and larger values move it up.
        content->SetSizeDelta({0, 1000});
        // Presses must land on the view's own image, which shares its object with the scroll
        // component.
        content->GetGameObject()->AddComponent<Image>()->SetRaycastTarget(false);
        scroll->SetContent(content);
        scroll->SetHorizontal(false);
        RectTransform* track = MakeRect("Track", Root(), {20, 300}, {220, 0});
        RectTransform* handle = MakeRect("Handle", track, {0, 0});
        auto* bar = track->GetGameObject()->AddComponent<Scrollbar>();
        bar->SetDirection(Scrollbar::Direction::BOTTOM_TO_TOP);
        bar->SetHandleRect(handle);
        scroll->SetVerticalScrollbar(bar);
        Frames(1);
        return {scroll, content, bar};
    }
};

TEST_F(Widgets, ScrollbarDrivesTheContentAndFollowsIt) {
    auto rig = MakeScroll<ScrollRect>();
    EXPECT_NEAR(rig.scroll->VerticalNormalizedPosition(), 1, 1e-4f);  // top of the list shown
    EXPECT_NEAR(rig.bar->Value(), 1, 1e-4f);
    // The handle's share of the track is the visible share of the list: 300 / 1000.
    EXPECT_NEAR(rig.bar->Size(), 0.3f, 1e-4f);

    // No frame runs between setting the bar and reading the content, so the bar has to move it at
    // once.
    rig.bar->SetValue(0);
    EXPECT_NEAR(rig.content->AnchoredPosition().y, 700, 1e-3f);  // bottom of the list at the view's bottom
    rig.bar->SetValue(-5);
    EXPECT_EQ(rig.bar->Value(), 0);  // clamped
    rig.scroll->SetVerticalNormalizedPosition(0.5f);
    Frames(1);
    EXPECT_NEAR(rig.content->AnchoredPosition().y, 350, 1e-3f);
    EXPECT_NEAR(rig.bar->Value(), 0.5f, 1e-4f);
    // A handle of size 0.3 leaves 0.7 of the track free; at value 0.5 its lower edge is at 0.5 *
    // 0.7 = 0.35.
    EXPECT_NEAR(rig.bar->HandleRect()->AnchorMin().y, 0.35f, 1e-4f);
}

TEST_F(Widgets, AutoHiddenScrollbarShowsOnlyWhileTheContentOverflows) {
    auto rig = MakeScroll<ScrollRect>();
    rig.scroll->SetScrollbarsAutoHide(true);
    // The limit is the view's 300: content that fits exactly hides the bar, one unit more shows
    // it. The last case also checks that a hidden bar comes back.
    const struct {
        float contentHeight;
        bool barShown;
    } cases[] = {{1000, true}, {300, false}, {200, false}, {301, true}};
    for (const auto& c : cases) {
        rig.content->SetSizeDelta({0, c.contentHeight});
        Frames(1);
        EXPECT_EQ(rig.bar->GetGameObject()->ActiveSelf(), c.barShown) << c.contentHeight;
    }
}

TEST_F(Widgets, DraggingScrollsWithinTheEdges) {
    auto rig = MakeScroll<ScrollRect>();
    // The content follows the pointer one to one: from 500 to 700 is 200 up. The later move to
    // 2000 would ask for 1500, beyond the 700 available.
    Pointer(PointerPhase::DOWN, {1200, 500});
    Pointer(PointerPhase::MOVE, {1200, 700});
    EXPECT_NEAR(rig.content->AnchoredPosition().y, 200, 1e-3f);
    Pointer(PointerPhase::MOVE, {1200, 2000});
    EXPECT_NEAR(rig.content->AnchoredPosition().y, 700, 1e-3f);  // clamped at the bottom of the list
    Pointer(PointerPhase::UP, {1200, 2000});

    PointerEvent wheel;
    wheel.Position = {1200, 500};
    wheel.Phase = PointerPhase::SCROLL;
    wheel.ScrollDelta = {0, 1};  // away from the user: towards the top
    EventSystem::Current().ProcessPointer(wheel);
    EXPECT_NEAR(rig.content->AnchoredPosition().y, 700 - rig.scroll->ScrollSensitivity(), 1e-3f);
}

TEST_F(Widgets, AViewCanRefuseDragging) {
    auto rig = MakeScroll<NoDragScroll>();
    Pointer(PointerPhase::DOWN, {1200, 500});
    Pointer(PointerPhase::MOVE, {1200, 700});
    Pointer(PointerPhase::UP, {1200, 700});
    EXPECT_NEAR(rig.content->AnchoredPosition().y, 0, 1e-3f);
    // Refusing drags leaves the scrollbar working: half of 700 is 350.
    rig.bar->SetValue(0.5f);
    EXPECT_NEAR(rig.content->AnchoredPosition().y, 350, 1e-3f);
}

TEST_F(Widgets, InputFieldEditsAndReports) {
    RectTransform* box = MakeRect("Input", Root(), {300, 60});
    box->GetGameObject()->AddComponent<Image>();
    auto* field = box->GetGameObject()->AddComponent<InputField>();
    Text* text = MakeRect("Text", box, {280, 50})->GetGameObject()->AddComponent<Text>();
    field->SetTextComponent(text);
    field->SetContentType(InputField::ContentType::DECIMAL_NUMBER);
    std::vector<std::string> log;
    // All four events write to one list, so the comparison below covers their order as well as
    // their text.
    field->OnValueChanged.Add(this, [&](const std::string& s) { log.push_back("changed " + s); });
    field->OnSelected.Add(this, [&](const std::string& s) { log.push_back("select " + s); });
    field->OnDeselected.Add(this, [&](const std::string& s) { log.push_back("deselect " + s); });
    field->OnEndEdit.Add(this, [&](const std::string& s) { log.push_back("end " + s); });

    field->SetTextWithoutNotify("1.92");
    EXPECT_EQ(text->GetText(), "1.92");
    EXPECT_TRUE(log.empty());
    EventSystem::Current().ProcessText("5");  // not selected: ignored
    EXPECT_EQ(field->GetText(), "1.92");

    Pointer(PointerPhase::DOWN, {1200, 540});
    Pointer(PointerPhase::UP, {1200, 540});
    EXPECT_TRUE(field->IsFocused());
    EXPECT_TRUE(EventSystem::Current().WantsTextInput());
    // The backspace turns 1.92 into 1.9, and of the three characters typed next only the 5 gets
    // in.
    EventSystem::Current().ProcessTextKey(TextKey::BACKSPACE);
    EventSystem::Current().ProcessText("5x.");  // the letter and a second separator are refused
    EXPECT_EQ(field->GetText(), "1.95");
    EventSystem::Current().ProcessTextKey(TextKey::HOME);
    EventSystem::Current().ProcessText("-");
    EXPECT_EQ(field->GetText(), "-1.95");
    Frames(1);

    Pointer(PointerPhase::DOWN, {100, 100});  // pressing elsewhere deselects
    EXPECT_FALSE(field->IsFocused());
    // The refused characters add no entry, nor does HOME, and the end of editing is reported
    // before the deselection.
    std::vector<std::string> expected{"select 1.92",   "changed 1.9", "changed 1.95",
                                      "changed -1.95", "end -1.95",   "deselect -1.95"};
    EXPECT_EQ(log, expected);

    log.clear();
    // Selecting and deselecting from code reports the same events as the pointer does. SetText
    // notifies, unlike SetTextWithoutNotify above, even when the new text is empty.
    field->Select();
    field->SetText("");
    field->Deselect();
    std::vector<std::string> programmatic{"select -1.95", "changed ", "end ", "deselect "};
    EXPECT_EQ(log, programmatic);
}

}  // namespace
}  // namespace nimbrel::testing
