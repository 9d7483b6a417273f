/*
 * Static forwards from the UI's localisation calls to the platform facade and its backend, holding
 * no state of their own, so a call answers for whichever backend and language are current at that
 * moment.
 */
#include "engine/localization/LocalizationManager.h"

#include "engine/localization/TableLocalization.h"
#include "engine/platform/Localization.h"

namespace nimbrel {

std::optional<std::string> LocalizationManager::GetTranslation(std::string_view term, bool) {
    std::string text;
    if (!Localization::Backend().TryTranslate(term, text)) return std::nullopt;
    return text;
}

bool LocalizationManager::HasTranslation(std::string_view term) {
    std::string text;
    return Localization::Backend().TryTranslate(term, text);
}

std::string LocalizationManager::Translate(std::string_view term) {
    std::string text;
    if (Localization::Backend().TryTranslate(term, text)) return text;
    return std::string(term);
}

std::vector<std::string> LocalizationManager::Languages() {
    // Only the table backend is asked for its own list; for another backend the cast gives null
    // and the headless list is returned.
    if (auto* table = dynamic_cast<TableLocalization*>(&Localization::Backend())) return table->Languages();
    return HeadlessLocalization::LANGUAGES;
}

std::string LocalizationManager::CurrentLanguage() {
    return Localization::CurrentLanguage();
}

// A bare name can share the option term's route: "German" and "Setting Option/German" both end in
// the piece that names the language.
bool LocalizationManager::SetLanguage(std::string_view language) {
    return Localization::SetLanguageFromTerm(language);
}

bool LocalizationManager::SetLanguageFromOption(std::string_view optionTerm) {
    return Localization::SetLanguageFromTerm(optionTerm);
}

Event<>& LocalizationManager::OnLanguageChanged() {
    return Localization::OnLanguageChanged;
}

}  // namespace nimbrel
