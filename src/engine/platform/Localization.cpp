/*
 * Switches the interface language and looks up translated terms through one installed backend. The
 * static facade only forwards to it, adding a warning for unknown terms and the change event. The
 * headless backend raises no event itself, so a switch made directly on it goes unheard by
 * listeners.
 */
#include "engine/platform/Localization.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace nimbrel {
namespace {

std::unique_ptr<LocalizationBackend>& Installed() {
    static std::unique_ptr<LocalizationBackend> backend = std::make_unique<HeadlessLocalization>();
    return backend;
}

}  // namespace

bool HeadlessLocalization::SetLanguageFromTerm(std::string_view term) {
    // "Setting Option/German" yields "German", and a term without a slash is taken whole. The
    // match is case-sensitive.
    size_t slash = term.rfind('/');
    std::string_view name = slash == std::string_view::npos ? term : term.substr(slash + 1);
    auto found = std::find(LANGUAGES.begin(), LANGUAGES.end(), name);
    if (found == LANGUAGES.end()) return false;
    _language = *found;
    return true;
}

bool HeadlessLocalization::TryTranslate(std::string_view term, std::string& text) const {
    auto found = _texts.find(std::pair<std::string, std::string>(_language, term));
    if (found == _texts.end()) return false;
    text = found->second;
    return true;
}

void HeadlessLocalization::SetTranslation(const std::string& language, const std::string& term,
                                          std::string text) {
    _texts[{language, term}] = std::move(text);
}

bool Localization::SetLanguageFromTerm(std::string_view term) {
    std::string before = Backend().CurrentLanguage();
    if (!Backend().SetLanguageFromTerm(term)) {
        Log::Warning(Str("Localization :: SetLanguageFromTerm :: '", term, "' names no known language"));
        return false;
    }
    // Choosing the language already in use succeeds without raising the event.
    if (Backend().CurrentLanguage() != before) OnLanguageChanged.Invoke();
    return true;
}

std::string Localization::CurrentLanguage() {
    return Backend().CurrentLanguage();
}

void Localization::SetBackend(std::unique_ptr<LocalizationBackend> backend) {
    // The replaced backend is destroyed here, so references obtained earlier from Backend() become
    // invalid.
    Installed() = backend ? std::move(backend) : std::make_unique<HeadlessLocalization>();
}

LocalizationBackend& Localization::Backend() {
    return *Installed();
}

}  // namespace nimbrel
