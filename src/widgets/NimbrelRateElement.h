#pragma once
// A settings row for the three rate numbers of one stick axis (RC rate, super rate, RC expo) in three number
// fields, reported together as one DroneRates whenever a field changes to a number. Left and Right move
// between the fields, wrapping. Text that is not a number reports nothing, and when its field is left it
// shows the last good value again, so a rate is never read from broken text.
#include <vector>

#include "core/settings/RateSettings.h"
#include "engine/core/Event.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"

namespace nimbrel {

class Image;
class NimbrelOptionElement;
class NimbrelRateInput;
class NimbrelUIBase;
class Text;

class NimbrelRateElement : public Component {
public:
    static constexpr int INPUT_COUNT = 3;

    Event<const DroneRates&> OnRatesUpdated;

    // Shows the three numbers ("F2") without reporting them.
    void FillWithData(const DroneRates& rates);
    void SimulateLeftClick();
    void SimulateRightClick();
    void DeselectCurrentInput();

    const DroneRates& LastRates() const { return _lastGoodRates; }
    int CurrentInputIterator() const { return _currentInputIterator; }
    NimbrelRateInput* CurrentSelectedInput() const { return _currentSelectedInput.Get(); }

    // Scene wiring: the inputs in the order RC rate, super rate, RC expo.
    void SetParts(std::vector<Text*> titles, std::vector<Text*> inputTexts, std::vector<Image*> underbars,
                  std::vector<NimbrelRateInput*> inputs);
    void SetColors(Color titleHovered, Color titleUnhovered, Color inputHovered, Color inputUnhovered);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Subscribe(bool subscribe);
    void OnInputChanged(const std::string& text);
    void OnInputLeft();
    void OnHoverBegin(NimbrelUIBase*);
    void OnHoverEnd(NimbrelUIBase*);
    void SelectCurrentInput();
    void Paint(bool hovered);

    std::vector<Ref<Text>> _textRateTitles;
    std::vector<Ref<Text>> _textRateInput;
    std::vector<Ref<Image>> _imageUnderbar;
    std::vector<Ref<NimbrelRateInput>> _rateInput;
    std::vector<Ref<NimbrelRateInput>> _subscribedInputs;
    Color _colorTitleHovered = Color::White();
    Color _colorTitleUnhovered = Color::White();
    Color _colorInputHovered = Color::White();
    Color _colorInputUnhovered = Color::White();
    Ref<NimbrelOptionElement> _nimbrelOptionElement;
    Ref<NimbrelRateInput> _currentSelectedInput;
    int _currentInputIterator = 0;
    DroneRates _lastGoodRates;
};

}  // namespace nimbrel
