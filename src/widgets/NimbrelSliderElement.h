#pragma once
// A settings row for a continuous value: the two end values, the current value and a slide bar. The row maps
// the bar's normalised value onto its range, shows it and reports it; the arrow keys step it by a twentieth
// of the range. The desktop row takes a change only while its highlight (the NimbrelOptionElement on the
// same object) is hovered or the bar is pressed, and colours itself while hovered.
#include <string>

#include "engine/core/Event.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"

namespace nimbrel {

class CustomSlider;
class Image;
class NimbrelOptionElement;
class NimbrelUIBase;
class Text;

class NimbrelSliderElement : public Component {
public:
    static constexpr int NUMBER_OF_SEGMENTS_IN_SLIDER = 20;
    static constexpr float SLIDER_LEFT_END_VALUE = 0.0f;
    static constexpr float SLIDER_RIGHT_END_VALUE = 1.0f;

    // An accepted change: the normalised position (unclamped) and the value in range units.
    Event<float, float> OnSliderValueChanged;

    // Shows a setting without raising anything.
    void FillWithData(float leftValue, float rightValue, float currentValue);
    void SimulateLeftClick();
    void SimulateRightClick();
    // The row's handler of the bar's changes; the key steps call it too.
    virtual void OnValueChanged(float newValue);

    float CurrentValue() const { return _currentSliderValue; }
    float CurrentValueNormalized() const { return _currentSliderValueNormalized; }
    bool Hovered() const { return _hovered; }
    CustomSlider* Slider() const;
    NimbrelOptionElement* OptionElement();

    // Scene wiring.
    void SetParts(CustomSlider* slider, Image* arrowLeft, Image* arrowRight, Image* handle, Image* path);
    void SetTexts(Text* leftEnd, Text* rightEnd, Text* current);
    void SetFormat(std::string valueExtension, std::string currentValueFormat);
    void SetHoverColors(Color arrow, Color sliderPath);

    void OnEnable() override;
    void OnDisable() override;

protected:
    void ListenToSlider(bool listen);
    // Value, text and event of an accepted change.
    void Accept(float newValue);

private:
    void Subscribe(bool subscribe);
    void OnHoverBegin(NimbrelUIBase*);
    void OnHoverEnd(NimbrelUIBase*);
    void Paint(Color endValues, Color arrows, Color handle, Color path);
    static void SetColor(Image* image, Color color);
    static void SetColor(Text* text, Color color);
    // The normalised position of a value; ends that do not differ (a scene fault) give the left end.
    float Normalize(float value) const;

    Ref<Image> _imageArrowLeft;
    Ref<Image> _imageArrowRight;
    Ref<Image> _imageSliderHandle;
    Ref<Image> _imageSliderPath;
    Ref<CustomSlider> _slider;
    Ref<Text> _textLeftEndValue;
    Ref<Text> _textRightEndValue;
    Ref<Text> _textCurrentValueSlider;
    float _leftEndValue = 0;
    float _rightEndValue = 80;
    std::string _valueExtension = "dB";
    std::string _decimalFloatingPointCurrentValue = "F0";
    Color _colorArrowHover = Color::White();
    Color _colorSliderPathHover = Color::White();
    float _currentSliderValueNormalized = 0;
    float _currentSliderValue = 0;
    bool _hovered = false;
    Ref<NimbrelOptionElement> _nimbrelOptionElement;
    Color _colorInitialSliderHandle = Color::White();
    Color _colorInitialSliderPath = Color::White();
    bool _listening = false;
    bool _warnedAboutRange = false;
};

}  // namespace nimbrel
