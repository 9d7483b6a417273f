#pragma once
// Number and clock formats shown to the pilot, and the date form stored in user files.
#include <compare>
#include <cstddef>
#include <string>
#include <string_view>

namespace nimbrel {

// "F<n>" fixed decimals and "N<n>" grouped with ',' (n = 0..15, e.g. "F2", "N0"), rounding half away from
// zero on the exact value. A result that rounds to zero never carries a minus sign. Any other format gives
// the shortest text that reads back to the same value.
std::string FormatNumber(double value, std::string_view format);
// The same text with another decimal separator (the pilot's); with ',' as the separator, "N" groups with '.'.
std::string FormatNumber(double value, std::string_view format, char decimalSeparator);
// The same text written into `out` without touching the heap (for texts refreshed every frame); returns the
// length written, 0 when `capacity` is too small.
std::size_t FormatNumberTo(char* out, std::size_t capacity, double value, std::string_view format);

// A calendar date and time of day without a zone. The ISO form and the Unix conversions read it as UTC.
struct DateTime {
    int Year = 1970;
    int Month = 1;
    int Day = 1;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Millisecond = 0;

    static DateTime Now();
    static DateTime UtcNow();

    // Members run from the largest unit to the smallest, so member-wise order is chronological.
    auto operator<=>(const DateTime&) const = default;
};

// Tokens: yyyy, yy, MM, M, dd, d, HH, H, mm, m, ss, s, fff; every other character is copied as it stands.
std::string FormatDateTime(const DateTime& time, std::string_view format);

// "2026-12-27T13:05:09.123Z".
std::string ToIso8601(const DateTime& time);
// Reads "yyyy-MM-ddTHH:mm:ss", an optional fraction (up to 9 digits, kept to milliseconds) and an optional
// "Z" or "+hh:mm"/"-hh:mm" offset, which is folded into UTC. Leaves `out` untouched on failure.
bool ParseIso8601(std::string_view text, DateTime& out);

// Whole seconds; milliseconds are dropped.
long long ToUnixSeconds(const DateTime& time);
DateTime FromUnixSeconds(long long seconds);

// Optional sign, surrounding white space allowed; anything else, or a value outside 32 bits, fails and
// leaves `out` untouched.
bool TryParseInt(std::string_view text, int& out);
// A decimal number in the form FormatNumber writes ("1.92", "-0.5", ".5", "2."): optional sign and white
// space around it, '.' as the decimal point, no grouping and no exponent. Anything else, or a value that is
// not finite as a float, fails and leaves `out` untouched.
bool TryParseFloat(std::string_view text, float& out);
// The same, with `decimalSeparator` as the decimal point (the pilot's); '.' is then refused unless it is the
// separator itself.
bool TryParseFloat(std::string_view text, float& out, char decimalSeparator);

}  // namespace nimbrel
