/*
 * Reads the parts of an ISO-8601 text one after another, each reader starting at `pos` and moving
 * it past what it took. The date and time come first, then the optional fraction, then the zone. A
 * reader that fails may leave `pos` partway through, so callers give up on the whole text.
 */
#include "engine/core/IsoDateParsing.h"

namespace nimbrel::iso {

bool ReadDigits(std::string_view text, std::size_t& pos, std::size_t count, int& value) {
    if (pos + count > text.size()) return false;
    int read = 0;
    for (std::size_t i = 0; i < count; ++i) {
        char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        read = read * 10 + (c - '0');
    }
    pos += count;
    value = read;
    return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

// `month` must be 1..12, as it indexes the table. 1900 has no leap day, 2000 has one.
int DaysInMonth(int year, int month) {
    static constexpr int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : DAYS[month - 1];
}

bool ReadDateAndTime(std::string_view text, std::size_t& pos, DateAndTime& out) {
    DateAndTime t;
    bool ok = ReadDigits(text, pos, 4, t.Year) && Expect(text, pos, '-') &&
              ReadDigits(text, pos, 2, t.Month) && Expect(text, pos, '-') &&
              ReadDigits(text, pos, 2, t.Day) && Expect(text, pos, 'T') && ReadDigits(text, pos, 2, t.Hour) &&
              Expect(text, pos, ':') && ReadDigits(text, pos, 2, t.Minute) && Expect(text, pos, ':') &&
              ReadDigits(text, pos, 2, t.Second);
    // The month is checked before DaysInMonth is called with it; that order keeps the table index
    // valid.
    if (!ok || t.Month < 1 || t.Month > 12 || t.Day < 1 || t.Day > DaysInMonth(t.Year, t.Month) ||
        t.Hour > 23 || t.Minute > 59 || t.Second > 59)
        return false;
    out = t;
    return true;
}

bool ReadFraction(std::string_view text, std::size_t& pos, int maxDigits, int keptDigits, int& value) {
    value = 0;
    if (pos >= text.size() || text[pos] != '.') return true;
    ++pos;
    int digits = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        if (++digits > maxDigits) return false;
        // Digits beyond `keptDigits` still count towards the limit but no longer change the value.
        if (digits <= keptDigits) value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    if (digits == 0) return false;
    // With three kept places ".5" becomes 500, so a short fraction keeps its size.
    for (int i = digits; i < keptDigits; ++i) value *= 10;
    return true;
}

bool ReadZone(std::string_view text, std::size_t& pos, int& offsetMinutes) {
    if (pos >= text.size()) return false;
    if (text[pos] == 'Z') {
        ++pos;
        offsetMinutes = 0;
        return true;
    }
    if (text[pos] != '+' && text[pos] != '-') return false;
    const int sign = text[pos++] == '-' ? -1 : 1;
    int hours = 0;
    int minutes = 0;
    if (!ReadDigits(text, pos, 2, hours) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, minutes) ||
        hours > 23 || minutes > 59) {
        return false;
    }
    // The sign covers hours and minutes alike: "-05:30" gives -330.
    offsetMinutes = sign * (hours * 60 + minutes);
    return true;
}

}  // namespace nimbrel::iso
