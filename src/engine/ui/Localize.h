#pragma once
// Binds a Text on the same object to a localisation term: the label shows the term's translation (or the term
// itself when there is none) and follows language changes while enabled.
#include <string>

#include "engine/scene/Component.h"

namespace nimbrel {

class Text;

class Localize : public Component {
public:
    const std::string& Term() const { return _term; }
    // Binds the term and shows it at once (also while the object is inactive).
    void SetTerm(std::string term);
    // Shows the bound term in the current language.
    void OnLocalize();

    void OnEnable() override;
    void OnDisable() override;

private:
    std::string _term;
};

}  // namespace nimbrel
