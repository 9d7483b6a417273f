#pragma once
// A scroll view that ignores pointer dragging: it moves through its scrollbar or when code sets its position
// (the keyboard focus moves the map list this way).
#include "engine/ui/ScrollRect.h"

namespace nimbrel {

class NoDragScrollRect : public ScrollRect {
public:
    void OnBeginDrag(PointerEventData&) override {}
    void OnDrag(PointerEventData&) override {}
    void OnEndDrag(PointerEventData&) override {}
};

}  // namespace nimbrel
