#pragma once
// The touch option selector: one option button per option, the chosen one in the selected colour; a tap
// chooses (a tap on the chosen button announces it again). Options beyond the number of buttons get none.
#include <vector>

#include "widgets/NimbrelToggleElement.h"

namespace nimbrel {

class HorizontalLayoutGroup;
class NimbrelMToggleButton;

class NimbrelMToggleElement : public NimbrelToggleElement {
public:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void FillWithData(int newIndexValue, std::vector<std::string> possibleValues) override;
    void UpdateCurrentIndex() override;

    // Scene wiring.
    void SetButtons(HorizontalLayoutGroup* layout, std::vector<NimbrelMToggleButton*> buttons);
    void SetColors(Color selected, Color unselected);

private:
    void OnButtonClicked(NimbrelUIBase* button);

    Ref<HorizontalLayoutGroup> _horizontalLayoutGroup;
    std::vector<Ref<NimbrelMToggleButton>> _toggleButtons;
    Color _colorSelected = Color::White();
    Color _colorUnselected = Color::Gray();
};

}  // namespace nimbrel
