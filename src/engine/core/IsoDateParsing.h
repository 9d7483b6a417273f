#pragma once
// The pieces both ISO-8601 readers share: the plain UTC form of the format module and the local form with its
// offset that ghost files carry.
#include <cstddef>
#include <string_view>

namespace nimbrel::iso {

// `count` decimal digits at `pos`; `pos` moves past them only when all are digits.
bool ReadDigits(std::string_view text, std::size_t& pos, std::size_t count, int& value);
bool Expect(std::string_view text, std::size_t& pos, char c);
int DaysInMonth(int year, int month);

struct DateAndTime {
    int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
};
// "yyyy-MM-ddTHH:mm:ss" at `pos`, every field in its range (the day in its month); `pos` ends after the
// seconds.
bool ReadDateAndTime(std::string_view text, std::size_t& pos, DateAndTime& out);
// The same read into any record with those six fields, so each date type does not copy them by hand.
template <class Time>
bool ReadDateAndTimeInto(std::string_view text, std::size_t& pos, Time& out) {
    DateAndTime read;
    if (!ReadDateAndTime(text, pos, read)) return false;
    out.Year = read.Year;
    out.Month = read.Month;
    out.Day = read.Day;
    out.Hour = read.Hour;
    out.Minute = read.Minute;
    out.Second = read.Second;
    return true;
}
// An optional "." fraction at `pos`: at most `maxDigits` digits, of which the first `keptDigits` are kept and
// scaled to that many places (0 when there is none); false for a point without digits or too many digits.
bool ReadFraction(std::string_view text, std::size_t& pos, int maxDigits, int keptDigits, int& value);
// "Z" or "+HH:mm" / "-HH:mm" at `pos`, as minutes east of UTC; false when neither stands there or it is
// malformed.
bool ReadZone(std::string_view text, std::size_t& pos, int& offsetMinutes);

}  // namespace nimbrel::iso
