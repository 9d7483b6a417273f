#pragma once
// The slide bar of a slider row: while it is pressed it turns the pointer's horizontal position into a
// normalised value (0 at the slide area's left edge, 1 at its right edge) once a frame, after every update.
// The handle sits at that share of the slide area's width, in canvas units, so it stays in place whatever
// the screen's pixel size.
#include <cstdint>

#include "engine/core/Event.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventSystem.h"

namespace nimbrel {

class Image;
class RectTransform;

class CustomSlider : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    enum class CustomSliderStates : uint8_t { Idle = 0, Hovered = 1, Clicked = 2, Dragged = 3 };

    // The new value; raised only while the slider is pressed or dragged.
    Event<float> OnValueChanged;

    float Value() const { return _value; }
    bool IsInteractedWith() const {
        return _currentState == CustomSliderStates::Clicked || _currentState == CustomSliderStates::Dragged;
    }
    CustomSliderStates CurrentState() const { return _currentState; }
    // The slide area's width on screen as last measured, in pixels; 0 before the first measurement.
    float SlideLength() const { return _slideLength; }
    // A resolution change is still to be measured.
    bool WasResolutionChanged() const { return _wasResolutionChanged; }
    // Stored as given, unclamped: a value beyond the ends puts the handle beyond the bar.
    void SetValue(float value);

    // Scene wiring.
    void SetParts(RectTransform* slideArea, Image* handle);
    RectTransform* SlideArea() const;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData&) override {}
    void OnEndDrag(PointerEventData&) override {}

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    void Measure();
    void PlaceHandle();
    void OnResolutionChanged();
    Routine ResolutionChangedRoutine();

    Ref<RectTransform> _rectTransformSlideArea;
    Ref<Image> _imageHandle;
    float _value = 0;
    CustomSliderStates _currentState = CustomSliderStates::Idle;
    Vector3 _sliderAreaPositionAngles[4];
    float _slideLength = 0;
    Vector2 _leftLimit;
    Vector2 _rightLimit;
    bool _initialized = false;
    bool _wasResolutionChanged = false;
    int _pointerId = PointerEvent::MOUSE_ID;
};

}  // namespace nimbrel
