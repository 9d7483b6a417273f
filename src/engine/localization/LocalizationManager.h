#pragma once
// Translates terms ("Category/Key") into the current language from the table in
// assets/localization/terms.json. A term missing in the current language falls back to its English text; a
// term the table does not know has no translation, and callers show the raw text instead (Translate does
// that). The language follows the option terms the settings offer ("Setting Option/English", "Setting
// Option/German",
// ...). Each engine keeps its own current language; the table is read once per process.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace nimbrel {

class LocalizationManager {
public:
    static constexpr const char* DEFAULT_TABLE = "localization/terms.json";
    static constexpr const char* DEFAULT_LANGUAGE = "English";
    static constexpr const char* LANGUAGE_OPTION_PREFIX = "Setting Option/";

    // The translation in the current language, or none. The flag that fixes right-to-left scripts is accepted
    // for callers that pass it; none of our languages needs it.
    static std::optional<std::string> GetTranslation(std::string_view term, bool fixRightToLeft = false);
    static bool HasTranslation(std::string_view term);
    // The translation, or the term itself when there is none.
    static std::string Translate(std::string_view term);

    static const std::vector<std::string>& Languages();
    static std::string CurrentLanguage();
    // Switches to a language the table has; false (and no change) otherwise. Raises OnLanguageChanged when
    // the language changed.
    static bool SetLanguage(std::string_view language);
    // Switches to the language an option term names, e.g. "Setting Option/German".
    static bool SetLanguageFromOption(std::string_view optionTerm);

    // Raised after the current language changed.
    static Event<>& OnLanguageChanged();

    // Replaces the table for the current engine (tests; an authored table elsewhere). False, with the old
    // table kept, when the file cannot be read.
    static bool LoadTable(const std::string& path);
};

}  // namespace nimbrel
