#pragma once
// One option button of the touch option selector: a tap reports it at once (no animation, no sound).
#include <string>

#include "widgets/PointerWidget.h"

namespace nimbrel {

class Localize;
class Text;

class NimbrelMToggleButton : public PointerWidget {
public:
    // The button has no hover look of its own.
    void HoverBegin() override {}
    void HoverEnd() override {}
    void Click() override;

    // Shows the term's translation, or the text itself when it is no term.
    void UpdateTerm(const std::string& term);

    nimbrel::Text* Text() const { return _text.Get(); }
    void SetText(nimbrel::Text* text) { _text = text; }

private:
    Ref<nimbrel::Text> _text;
    Ref<Localize> _localize;
};

}  // namespace nimbrel
