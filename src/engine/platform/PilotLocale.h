#pragma once
// The pilot's own conventions, from the system's locale (LC_ALL, LC_NUMERIC, LC_COLLATE, LANG as the C
// library reads them): the decimal separator of the numbers the pilot reads and types, and the order in
// which names are listed for the pilot. Files never use it: they keep '.' and their own order.
// A locale that is named but not installed counts as the plain "C" locale, as for every other program.
#include <locale>
#include <string_view>

namespace nimbrel {

class PilotLocale {
public:
    static char DecimalSeparator();
    // Case-insensitive, in the locale's collation order; names that differ only in case are ordered by
    // their raw bytes, so the order is total and the same on every run.
    static bool NameLess(std::string_view a, std::string_view b);

    // Replaces the system's locale (tests pin one); Reset goes back to the system's.
    static void Set(const std::locale& locale);
    static void Reset();
};

}  // namespace nimbrel
