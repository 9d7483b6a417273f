#pragma once
// A widget the pointer drives like the keyboard focus: pointer enter is HoverBegin, pointer exit HoverEnd,
// and a pointer click is Click while the widget is interactable.
#include "engine/ui/EventSystem.h"
#include "widgets/NimbrelUIBase.h"

namespace nimbrel {

class PointerWidget : public NimbrelUIBase,
                      public IPointerEnterHandler,
                      public IPointerExitHandler,
                      public IPointerClickHandler {
public:
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;
};

}  // namespace nimbrel
