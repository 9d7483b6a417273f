/*
 * Shows one string of a list and moves through the list by clicks and key steps. With a list that
 * is not empty, FillWithData and Step both end in UpdateCurrentIndex, which brings the index into
 * range, sets the label's term and raises OnValueChanged. A step also plays the click sound and
 * starts a routine that slides one arrow back to its resting place. The resting places are read in
 * OnEnable and restored in OnDisable, so the arrows must be at rest whenever the row is enabled.
 */
#include "widgets/NimbrelToggleElement.h"

#include "core/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Localize.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "widgets/NimbrelOptionElement.h"
#include "widgets/OptionHoverWiring.h"

namespace nimbrel {

void NimbrelToggleElement::SetParts(Text* text, Image* arrowLeft, Image* arrowRight) {
    _text = text;
    _imageArrowLeft = arrowLeft;
    _imageArrowRight = arrowRight;
    // One resting colour serves both arrows and comes from the left one, so that arrow must
    // already have it when the parts are set.
    if (arrowLeft) _colorArrowRest = arrowLeft->GetColor();
}

NimbrelOptionElement* NimbrelToggleElement::OptionElement() {
    if (!_nimbrelOptionElement) _nimbrelOptionElement = GetComponent<NimbrelOptionElement>();
    return _nimbrelOptionElement.Get();
}

Localize* NimbrelToggleElement::LabelBinding() {
    if (!_localize) {
        Text* text = _text.Get();
        if (!text) return nullptr;
        _localize = text->GetComponent<Localize>();
        // A label without the component gets one here, so the scene need not prepare it.
        if (!_localize) _localize = text->GetGameObject()->AddComponent<Localize>();
    }
    return _localize.Get();
}

void NimbrelToggleElement::OnEnable() {
    if (Image* left = _imageArrowLeft.Get())
        _originalArrowLeftPosition = left->GetRectTransform()->AnchoredPosition();
    if (Image* right = _imageArrowRight.Get())
        _originalArrowRightPosition = right->GetRectTransform()->AnchoredPosition();
    HookHover(true);
}

void NimbrelToggleElement::OnDisable() {
    HookHover(false);
    _arrowNudge.Reset();
    // An arrow stopped in mid-slide would otherwise be taken as resting there by the next
    // OnEnable.
    PutArrowsBack();
}

void NimbrelToggleElement::HookHover(bool hook) {
    // The row is found once and kept, so the one hooked is the one let go.
    NimbrelOptionElement* option = hook ? OptionElement() : _nimbrelOptionElement.Get();
    HookOptionHover(option, this, &NimbrelToggleElement::OnHoverBegin, &NimbrelToggleElement::OnHoverEnd,
                    hook);
}

void NimbrelToggleElement::Start() {
    // A list filled before this point is shown and announced once more here.
    if (HasOptions()) UpdateCurrentIndex();
}

void NimbrelToggleElement::FillWithData(int newIndexValue, std::vector<std::string> possibleValues) {
    _possibleValues = std::move(possibleValues);
    if (!HasOptions()) {
        // Nothing to show and nothing to index; the row stays blank and silent.
        if (!_warnedEmpty) {
            _warnedEmpty = true;
            Log::Error(Str("NimbrelToggleElement :: FillWithData :: '", GetGameObject()->Name(),
                           "' was given no options"));
        }
        _currentIndex = 0;
        if (Localize* binding = LabelBinding()) binding->SetTerm("");
        return;
    }
    // The upper bound is size - 1, so this must come after the check for an empty list. With three
    // options an index of 7 becomes 2 and -3 becomes 0, whereas a step past the end wraps.
    _currentIndex = Mathf::Clamp(newIndexValue, 0, static_cast<int>(_possibleValues.size()) - 1);
    UpdateCurrentIndex();
}

void NimbrelToggleElement::Wrap() {
    const int count = static_cast<int>(_possibleValues.size());
    // With three options, -1 becomes 2 and 3 becomes 0. An index further out also lands on the
    // first or last option and is not taken modulo the count. Needs a list that is not empty.
    if (_currentIndex < 0) _currentIndex = count - 1;
    if (_currentIndex > count - 1) _currentIndex = 0;
}

void NimbrelToggleElement::UpdateCurrentIndex() {
    if (!HasOptions()) return;
    Wrap();
    const std::string& option = _possibleValues[static_cast<size_t>(_currentIndex)];
    // A known term shows its translation and follows the language; anything else shows as it stands.
    if (Localize* binding = LabelBinding()) binding->SetTerm(option);
    // Handlers get a reference into _possibleValues, so the string lasts only until the list is
    // replaced; keep a copy to use it later.
    OnValueChanged.Invoke(_currentIndex, option);
}

void NimbrelToggleElement::GetCurrentValue(int& currentIndex, std::string& currentValue) const {
    currentIndex = _currentIndex;
    currentValue = HasOptions() ? _possibleValues[static_cast<size_t>(_currentIndex)] : std::string();
}

void NimbrelToggleElement::SimulateLeftClick() {
    Step(-1);
}

void NimbrelToggleElement::SimulateRightClick() {
    Step(1);
}

void NimbrelToggleElement::OnPointerClick(PointerEventData& data) {
    if (data.Button == PointerButton::RIGHT) SimulateRightClick();
    // The right button has already stepped above and leaves here, as do other buttons, which do
    // nothing.
    if (data.Button != PointerButton::LEFT) return;
    if (DirectionAt(data.Position) < 0)
        SimulateLeftClick();
    else
        SimulateRightClick();
}

int NimbrelToggleElement::DirectionAt(Vector2 screenPosition) const {
    Image* left = _imageArrowLeft.Get();
    Image* right = _imageArrowRight.Get();
    // The right arrow is tested first, so it wins where the two arrows overlap.
    if (right && right->GetRectTransform()->ContainsScreenPoint(screenPosition)) return 1;
    if (left && left->GetRectTransform()->ContainsScreenPoint(screenPosition)) return -1;
    // Elsewhere on the row: the side of the option (between the arrows) that was hit, or of the row itself.
    float middle = 0;
    // With arrow centres at x 100 and 300 the middle is 200: a hit at 150 gives -1, a hit at
    // exactly 200 gives 1. With an arrow missing, the centre of the row's own rectangle is used.
    if (left && right) {
        middle = (left->GetRectTransform()->WorldRect().Center().x +
                  right->GetRectTransform()->WorldRect().Center().x) /
                 2;
    } else if (auto* rect = GetGameObject()->GetTransformAs<RectTransform>()) {
        middle = rect->WorldRect().Center().x;
    }
    return screenPosition.x < middle ? -1 : 1;
}

void NimbrelToggleElement::Step(int direction) {
    if (!HasOptions()) return;
    _currentIndex += direction;
    // A list with a single option wraps onto itself and is still announced.
    UpdateCurrentIndex();
    if (_audioClipClick)
        if (AudioManager* audio = AudioManager::Instance()) audio->PlayUIAudio(_audioClipClick);
    // Routines need an enabled owner, so an inactive row changes its value but skips the nudge.
    // The check follows the event because a handler may have switched the row off.
    if (!IsActiveAndEnabled()) return;
    // The running nudge is stopped and both arrows are put back, so two routines never move the
    // arrows at once and quick steps do not add up their offsets.
    if (_arrowNudge) StopRoutine(_arrowNudge);
    PutArrowsBack();
    Image* arrow = direction < 0 ? _imageArrowLeft.Get() : _imageArrowRight.Get();
    if (arrow)
        _arrowNudge = StartRoutine(
            ArrowNudge(arrow, direction < 0 ? _originalArrowLeftPosition : _originalArrowRightPosition,
                       static_cast<float>(direction)));
}

void NimbrelToggleElement::PutArrowsBack() {
    if (Image* left = _imageArrowLeft.Get())
        left->GetRectTransform()->SetAnchoredPosition(_originalArrowLeftPosition);
    if (Image* right = _imageArrowRight.Get())
        right->GetRectTransform()->SetAnchoredPosition(_originalArrowRightPosition);
}

Routine NimbrelToggleElement::ArrowNudge(Image* arrow, Vector2 rest, float direction) {
    // The routine lives across frames in which the arrow may be destroyed, so it is looked up
    // again after each wait.
    Ref<Image> target = arrow;
    // The offset is a share of the arrow's own width, so it reads the same at any arrow size.
    const float width = arrow->GetRectTransform()->Size().x;
    // An arrow 40 wide with an offset value of 0.1 starts 4 units from its rest, to the left for
    // -1 and to the right for 1.
    const Vector2 nudged = rest + Vector2(direction * _arrowOffsetValue * width, 0);
    float t = 0;
    while (t < 1) {
        if (Image* a = target.Get())
            a->GetRectTransform()->SetAnchoredPosition(Vector2::Lerp(nudged, rest, t));
        co_await NextFrame();
        // At 0.25 seconds duration, a frame of 0.0625 seconds adds 0.25, so the slide takes four
        // frames. A duration of zero or less ends it after one frame and avoids the division.
        t += _arrowBackToPlaceDuration > 0 ? Time::DeltaTime() / _arrowBackToPlaceDuration : 1.0f;
    }
    // The loop ends before it draws t = 1, so the exact resting place is set here.
    if (Image* a = target.Get()) a->GetRectTransform()->SetAnchoredPosition(rest);
    // Clearing the handle tells the next Step that there is no nudge left to stop.
    _arrowNudge.Reset();
}

void NimbrelToggleElement::OnHoverBegin(NimbrelUIBase*) {
    if (Image* left = _imageArrowLeft.Get()) left->SetColor(_colorArrowHover);
    if (Image* right = _imageArrowRight.Get()) right->SetColor(_colorArrowHover);
}

void NimbrelToggleElement::OnHoverEnd(NimbrelUIBase*) {
    if (Image* left = _imageArrowLeft.Get()) left->SetColor(_colorArrowRest);
    if (Image* right = _imageArrowRight.Get()) right->SetColor(_colorArrowRest);
}

}  // namespace nimbrel
