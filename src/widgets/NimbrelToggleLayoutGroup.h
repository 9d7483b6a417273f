#pragma once
// A strip of tabs that keeps exactly one tab on (the first at start), reports the index of the tab turned
// on, steps through the tabs for the arrow keys, wrapping, and lays the strip out again when the language
// changes (translated labels change their widths).
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/EventSystem.h"
#include "widgets/NimbrelUIBase.h"

namespace nimbrel {

class HorizontalLayoutGroup;
class NimbrelToggleButton;

class NimbrelToggleLayoutGroup : public NimbrelUIBase, public IPointerEnterHandler {
public:
    Event<int> OnToggleChanged;

    void HoverBegin() override;
    void HoverEnd() override {}
    void Click() override {}
    void OnPointerEnter(PointerEventData&) override { HoverBegin(); }

    void SimulateLeftClick();
    void SimulateRightClick();
    void RedrawHorizontalLayoutGroup();

    int CurrentSelectIterator() const { return _currentSelectIterator; }
    const std::vector<Ref<NimbrelToggleButton>>& ToggleButtons() const { return _toggleButtons; }

    // Scene wiring, in display order; set before the group is created (inside the construction scope).
    void SetToggleButtons(std::vector<NimbrelToggleButton*> buttons);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Subscribe(bool subscribe);
    void OnTabClicked(NimbrelToggleButton* tab);
    void Step(int direction);
    Routine RelayoutRoutine();

    std::vector<Ref<NimbrelToggleButton>> _toggleButtons;
    std::vector<Ref<NimbrelToggleButton>> _subscribedTabs;
    Ref<NimbrelToggleButton> _currentActive;
    Ref<HorizontalLayoutGroup> _horizontalLayoutGroup;
    int _currentSelectIterator = 0;
    // The relayout of the creation, still to start.
    bool _relayoutOnEnable = false;
};

}  // namespace nimbrel
