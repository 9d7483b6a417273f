/*
 * Passes pointer events to the virtual operations; hover is ungated, so it still ends once
 * interactable is false.
 */
#include "widgets/PointerWidget.h"

namespace nimbrel {

void PointerWidget::OnPointerEnter(PointerEventData&) {
    HoverBegin();
}
void PointerWidget::OnPointerExit(PointerEventData&) {
    HoverEnd();
}
void PointerWidget::OnPointerClick(PointerEventData&) {
    if (interactable) Click();
}

}  // namespace nimbrel
