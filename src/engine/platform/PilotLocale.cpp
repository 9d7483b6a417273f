/*
 * Answers number and name-order questions from one shared locale, which is read from the system on
 * first use. Set and Reset replace that locale, so names sorted earlier may need sorting again.
 * Name comparison folds both names to lower-case wide text before collating them.
 */
#include "engine/platform/PilotLocale.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Font.h"

namespace nimbrel {
namespace {

std::locale SystemLocale() {
    try {
        return std::locale("");
    } catch (const std::exception&) {
        // Static, so repeated fallbacks, for example through Reset, log the message only once.
        static bool told = false;
        if (!told) {
            told = true;
            Log::Info("PilotLocale :: the system's locale is not installed; numbers and names follow \"C\"");
        }
        return std::locale::classic();
    }
}

std::locale& Current() {
    static std::locale locale = SystemLocale();
    return locale;
}

std::wstring Folded(std::string_view name, const std::locale& locale) {
    const std::string text(name);
    std::wstring wide;
    // The loop has no step of its own: DecodeUtf8 must advance i past each character.
    for (size_t i = 0; i < text.size();) wide.push_back(static_cast<wchar_t>(DecodeUtf8(text, i)));
    std::use_facet<std::ctype<wchar_t>>(locale).tolower(wide.data(), wide.data() + wide.size());
    return wide;
}

}  // namespace

char PilotLocale::DecimalSeparator() {
    return std::use_facet<std::numpunct<char>>(Current()).decimal_point();
}

bool PilotLocale::NameLess(std::string_view a, std::string_view b) {
    const std::locale& locale = Current();
    const std::wstring foldedA = Folded(a, locale);
    const std::wstring foldedB = Folded(b, locale);
    const int order = std::use_facet<std::collate<wchar_t>>(locale).compare(
        foldedA.data(), foldedA.data() + foldedA.size(), foldedB.data(), foldedB.data() + foldedB.size());
    if (order != 0) return order < 0;
    // "Anna" and "anna" fold alike, so bytes decide: 'A' (65) precedes 'a' (97). Identical names
    // give false, as sorting requires.
    return a < b;
}

void PilotLocale::Set(const std::locale& locale) {
    Current() = locale;
}

void PilotLocale::Reset() {
    Current() = SystemLocale();
}

}  // namespace nimbrel
