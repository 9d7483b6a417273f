#pragma once
// What the UI asks of localisation beyond the platform facade (engine/platform/Localization.h): whether a
// term has a translation, the translation as an optional, the list of languages. Everything goes through the
// facade's backend, so the settings store (which calls the facade) and the UI always agree on the language,
// and there is one language-changed event: Localization::OnLanguageChanged.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace nimbrel {

class LocalizationManager {
public:
    // The translation in the current language, or none. The right-to-left fix is accepted for callers that
    // ask for it; none of our languages needs it.
    static std::optional<std::string> GetTranslation(std::string_view term, bool fixRightToLeft = false);
    static bool HasTranslation(std::string_view term);
    // The translation, or the term itself.
    static std::string Translate(std::string_view term);

    static std::vector<std::string> Languages();
    static std::string CurrentLanguage();
    // Switches to a language by name ("German"); false (logged, no change) for one we do not have.
    static bool SetLanguage(std::string_view language);
    // Switches to the language an option term names ("Setting Option/German").
    static bool SetLanguageFromOption(std::string_view optionTerm);

    static Event<>& OnLanguageChanged();
};

}  // namespace nimbrel
