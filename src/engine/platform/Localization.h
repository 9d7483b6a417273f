#pragma once
// The user-interface language and the translation of terms ("Setting Option/German", "User Display
// Notification/Warning").
//
// The static facade `Localization` forwards to one replaceable backend. The default `HeadlessLocalization`
// knows the five languages and whatever translations a test or tool puts in; the UI layer installs one backed
// by the real tables (`Localization::SetBackend`). A term without a translation shows as itself.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Event.h"

namespace nimbrel {

class LocalizationBackend {
public:
    virtual ~LocalizationBackend() = default;
    // Switches to the language an option term names; false when it names none of ours.
    virtual bool SetLanguageFromTerm(std::string_view term) = 0;
    virtual std::string CurrentLanguage() const = 0;
    // False when the current language has no text for the term.
    virtual bool TryTranslate(std::string_view term, std::string& text) const = 0;
};

// A term names a language by its last piece: "Setting Option/French" is French.
class HeadlessLocalization : public LocalizationBackend {
public:
    static inline const std::vector<std::string> LANGUAGES{"English", "German", "French", "Italian",
                                                           "Spanish"};

    bool SetLanguageFromTerm(std::string_view term) override;
    std::string CurrentLanguage() const override { return _language; }
    bool TryTranslate(std::string_view term, std::string& text) const override;

    void SetTranslation(const std::string& language, const std::string& term, std::string text);

private:
    std::string _language = LANGUAGES.front();
    std::map<std::pair<std::string, std::string>, std::string, std::less<>> _texts;
};

class Localization {
public:
    // Raised after the current language changed.
    static inline Event<> OnLanguageChanged;

    // False (with a warning) when the term names no language; the language then stays as it was.
    static bool SetLanguageFromTerm(std::string_view term);
    static std::string CurrentLanguage();
    // Terms are translated through LocalizationManager::Translate, the one entry point for it.

    // Replaces the backend; none installs a fresh HeadlessLocalization.
    static void SetBackend(std::unique_ptr<LocalizationBackend> backend);
    static LocalizationBackend& Backend();
};

}  // namespace nimbrel
