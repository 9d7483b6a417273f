/*
 * Keeps the Text on the same object showing the translation of the stored term, and leaves the
 * label untouched while the term is empty.
 */
#include "engine/ui/Localize.h"

#include "engine/localization/LocalizationManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace nimbrel {

void Localize::SetTerm(std::string term) {
    _term = std::move(term);
    OnLocalize();
}

void Localize::OnLocalize() {
    if (_term.empty()) return;
    if (Text* text = GetComponent<Text>()) text->SetText(LocalizationManager::Translate(_term));
}

void Localize::OnEnable() {
    LocalizationManager::OnLanguageChanged().Add(this, &Localize::OnLocalize);
    // Catches up with language changes that came while not subscribed.
    OnLocalize();
}

void Localize::OnDisable() {
    LocalizationManager::OnLanguageChanged().Remove(this, &Localize::OnLocalize);
}

}  // namespace nimbrel
