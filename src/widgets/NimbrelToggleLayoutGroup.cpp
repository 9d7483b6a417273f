/*
 * Keeps one tab of a strip active and repeats the layout over several frames when it has to be
 * redone. Clicks and key steps share one path: Step only clicks the next tab, and the tab's
 * OnClicked event brings control to OnTabClicked, which switches the previous tab off, stores the
 * index and reports it. The hooks exist only while the group is enabled. SetToggleButtons must run
 * before Awake, which initialises the tabs and turns the first one on.
 */
#include "widgets/NimbrelToggleLayoutGroup.h"

#include "engine/platform/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "widgets/NimbrelToggleButton.h"

namespace nimbrel {
namespace {
constexpr int RELAYOUT_PASSES = 6;
}

void NimbrelToggleLayoutGroup::SetToggleButtons(std::vector<NimbrelToggleButton*> buttons) {
    _toggleButtons.clear();
    // Null entries keep their place, so an index still matches the display order; the loops and
    // Step check each entry before using it.
    for (NimbrelToggleButton* button : buttons) _toggleButtons.emplace_back(button);
}

void NimbrelToggleLayoutGroup::Awake() {
    _horizontalLayoutGroup = GetComponent<HorizontalLayoutGroup>();
    // A routine needs an enabled owner, which the group becomes only after this hook.
    _relayoutOnEnable = true;
    for (auto& tab : _toggleButtons)
        if (NimbrelToggleButton* t = tab.Get()) t->Initialize();
    if (!_toggleButtons.empty() && _toggleButtons[0]) {
        // The group reports nothing for this first tab, as OnToggleChanged is raised only from
        // OnTabClicked.
        _toggleButtons[0]->ChangeToggle();
        _currentActive = _toggleButtons[0];
    }
    _currentSelectIterator = 0;
}

void NimbrelToggleLayoutGroup::OnEnable() {
    if (_relayoutOnEnable) {
        _relayoutOnEnable = false;
        RedrawHorizontalLayoutGroup();
    }
    // The tabs hooked are the ones let go, even if others were set since.
    _subscribedTabs = _toggleButtons;
    Subscribe(true);
}

void NimbrelToggleLayoutGroup::OnDisable() {
    Subscribe(false);
    _subscribedTabs.clear();
}

void NimbrelToggleLayoutGroup::Subscribe(bool subscribe) {
    for (auto& tab : _subscribedTabs)
        if (NimbrelToggleButton* t = tab.Get())
            t->OnClicked.Hook(this, &NimbrelToggleLayoutGroup::OnTabClicked, subscribe);
    Localization::OnLanguageChanged.Hook(this, &NimbrelToggleLayoutGroup::RedrawHorizontalLayoutGroup,
                                         subscribe);
}

void NimbrelToggleLayoutGroup::HoverBegin() {
    OnHoverBegin.Invoke(this);
}

void NimbrelToggleLayoutGroup::OnTabClicked(NimbrelToggleButton* tab) {
    // ChangeToggle flips a tab, so the tab just clicked is left out; otherwise a repeated report
    // from the active tab would switch it off.
    if (NimbrelToggleButton* previous = _currentActive.Get(); previous && previous != tab)
        previous->ChangeToggle();
    _currentActive = tab;
    for (size_t i = 0; i < _toggleButtons.size(); ++i) {
        if (_toggleButtons[i].Get() != tab) continue;
        _currentSelectIterator = static_cast<int>(i);
        // With tabs 0 to 2 and tab 0 on, a click on the last one switches tab 0 off, stores 2 and
        // reports 2. A tab that is not in the list is made active but not reported.
        OnToggleChanged.Invoke(_currentSelectIterator);
        return;
    }
}

void NimbrelToggleLayoutGroup::SimulateLeftClick() {
    Step(-1);
}

void NimbrelToggleLayoutGroup::SimulateRightClick() {
    Step(1);
}

void NimbrelToggleLayoutGroup::Step(int direction) {
    const int count = static_cast<int>(_toggleButtons.size());
    if (count == 0) return;
    int next = _currentSelectIterator + direction;
    if (next < 0) next = count - 1;
    if (next > count - 1) next = 0;
    // The index is not written here; it changes when the click comes back through OnTabClicked.
    // With four tabs, a step right from 3 clicks tab 0.
    if (NimbrelToggleButton* tab = _toggleButtons[static_cast<size_t>(next)].Get()) tab->Click();
}

void NimbrelToggleLayoutGroup::RedrawHorizontalLayoutGroup() {
    if (_horizontalLayoutGroup && IsActiveAndEnabled()) StartRoutine(RelayoutRoutine());
}

Routine NimbrelToggleLayoutGroup::RelayoutRoutine() {
    for (int i = 0; i < RELAYOUT_PASSES; ++i) {
        // A switched-off layout leaves the tabs where they are, so they are placed first: at creation they
        // have never been laid out and would stand on top of each other.
        LayoutRebuilder::ForceRebuildLayoutImmediate(GetGameObject()->GetTransformAs<RectTransform>());
        // Switching the layout off for a frame and on again is repeated in each pass. The
        // component is fetched anew after the wait, since it may be gone by then.
        if (HorizontalLayoutGroup* layout = _horizontalLayoutGroup.Get()) layout->SetEnabled(false);
        co_await NextFrame();
        if (HorizontalLayoutGroup* layout = _horizontalLayoutGroup.Get()) layout->SetEnabled(true);
        co_await WaitForEndOfFrame();
    }
    Canvas::ForceUpdateCanvases();
}

}  // namespace nimbrel
