#pragma once
// A settings row that shows one option out of a list of strings (localisation terms or plain texts) and
// reports the shown index and string whenever it changes, filling included. Left and Right of the keyboard
// focus step through the options, wrapping at both ends, with the click sound and a nudge of the arrow on
// that side. A click or tap steps toward the arrow, or the side of the option, that was hit; the pointer's
// right button always steps forward.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Vector.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventSystem.h"

namespace nimbrel {

class AudioClip;
class Image;
class Localize;
class NimbrelOptionElement;
class NimbrelUIBase;
class Text;

class NimbrelToggleElement : public Component, public IPointerClickHandler {
public:
    Event<int, const std::string&> OnValueChanged;

    void OnPointerClick(PointerEventData& data) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    // Stores the options, shows the one at the index (clamped into the list) and announces it.
    virtual void FillWithData(int newIndexValue, std::vector<std::string> possibleValues);
    // Wraps the index into the list, shows that option and announces it.
    virtual void UpdateCurrentIndex();

    void GetCurrentValue(int& currentIndex, std::string& currentValue) const;
    void SimulateLeftClick();
    void SimulateRightClick();

    int CurrentIndex() const { return _currentIndex; }
    const std::vector<std::string>& PossibleValues() const { return _possibleValues; }
    NimbrelOptionElement* OptionElement();

    // Scene wiring.
    void SetParts(Text* text, Image* arrowLeft, Image* arrowRight);
    void SetAudioClipClick(std::shared_ptr<AudioClip> clip) { _audioClipClick = std::move(clip); }
    void SetColorArrowHover(Color color) { _colorArrowHover = color; }

protected:
    bool HasOptions() const { return !_possibleValues.empty(); }
    void Wrap();
    void Step(int direction);
    Localize* LabelBinding();

    std::shared_ptr<AudioClip> _audioClipClick;
    Ref<Image> _imageArrowLeft;
    Ref<Image> _imageArrowRight;
    Ref<Text> _text;
    Color _colorArrowHover = Color::White();
    float _arrowOffsetValue = 0.1f;
    float _arrowBackToPlaceDuration = 0.25f;
    int _currentIndex = 0;
    std::vector<std::string> _possibleValues;
    Ref<NimbrelOptionElement> _nimbrelOptionElement;
    RoutineHandle _arrowNudge;
    Vector2 _originalArrowLeftPosition;
    Vector2 _originalArrowRightPosition;
    Ref<Localize> _localize;

private:
    void HookHover(bool hook);
    void OnHoverBegin(NimbrelUIBase*);
    void OnHoverEnd(NimbrelUIBase*);
    Routine ArrowNudge(Image* arrow, Vector2 rest, float direction);
    void PutArrowsBack();
    // -1 for a hit on the left arrow or left of the option's middle, 1 otherwise.
    int DirectionAt(Vector2 screenPosition) const;

    Color _colorArrowRest = Color::White();
    bool _warnedEmpty = false;
};

}  // namespace nimbrel
