/*
 * Turns numbers and calendar times into text and reads them back. Numbers are printed with spare
 * digits, cut, and rounded by hand on the text; FormatNumberTo repeats that work in a stack buffer
 * and hands whatever does not suit it to FormatNumber. Times pass through a count of days since
 * 1970-01-01: DaysFromCivil and CivilFromDays undo each other, the Unix conversions build on them,
 * and ParseIso8601 uses those to fold an offset into UTC. The public parsers write to the caller's
 * variable only once the whole text has been accepted.
 */
#include "engine/core/Format.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/core/IsoDateParsing.h"

namespace nimbrel {
namespace {

// The digit buffers in RoundedMagnitude and FormatNumberTo are sized for this limit, so raising it
// means working out both sizes again.
constexpr int MAX_FORMAT_DECIMALS = 15;

// The number must fill the rest of the format: "n2" gives 'N' and 2, while "F2x" and "F16" are
// refused. `decimals` may already be overwritten when this returns false, so callers must not use
// it then.
bool ParseNumberFormat(std::string_view format, char& kind, int& decimals) {
    if (format.size() < 2 || format.size() > 3) return false;
    char letter = format[0];
    if (letter == 'f') letter = 'F';
    if (letter == 'n') letter = 'N';
    if (letter != 'F' && letter != 'N') return false;
    auto [end, ec] = std::from_chars(format.data() + 1, format.data() + format.size(), decimals);
    if (ec != std::errc() || end != format.data() + format.size() || decimals > MAX_FORMAT_DECIMALS)
        return false;
    kind = letter;
    return true;
}

// Without a precision, to_chars picks the shortest text that reads back to the same double, which
// may be in exponent form: 1e300 becomes "1e+300". The longest such text has 24 characters.
std::string ShortestText(double value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// |value| rounded half away from zero to `decimals` places, e.g. "1234.57".
std::string RoundedMagnitude(double magnitude, int decimals) {
    // A double that is not exactly a tie lies at least 1e-(decimals + 17) of the last kept place away from
    // one, so printing (decimals + 20) correctly rounded extra digits always shows the true digit after the
    // cut.
    int extraDigits = decimals + 20;
    char buffer[400];  // the largest double has 309 integer digits
    // At 15 decimals the fraction takes 15 + 35 = 50 digits, so the longest text is 309 + 1 + 50 =
    // 360 characters.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed,
                                decimals + extraDigits);
    std::string text(buffer, result.ptr);
    std::size_t point = text.find('.');
    // The first dropped digit alone decides. 0.125 at two decimals prints as "0.12500...", the
    // digit after the cut is '5', and the result is "0.13"; asking to_chars for two decimals
    // directly would round this tie to even, "0.12".
    bool roundUp = text[point + 1 + decimals] >= '5';
    text.resize(decimals == 0 ? point : point + 1 + decimals);
    if (!roundUp) return text;
    // Carries from the last kept digit leftwards, stepping over the point. 9.96875 at one decimal
    // is cut to "9.9", turns into "0.0" as both nines roll over, and gets its leading 1 below:
    // "10.0".
    for (std::size_t i = text.size(); i-- > 0;) {
        if (text[i] == '.') continue;
        if (text[i] != '9') {
            ++text[i];
            return text;
        }
        text[i] = '0';
    }
    return "1" + text;
}

// Takes digits without a sign, since a '-' would be counted as a digit and "-123" would become
// "-,123". A comma goes wherever a multiple of three integer digits remains: "1234567.89" has
// seven, so commas precede indexes 1 and 4, giving "1,234,567.89".
std::string GroupThousands(const std::string& digits) {
    std::size_t point = digits.find('.');
    std::size_t integerLength = point == std::string::npos ? digits.size() : point;
    std::string grouped;
    for (std::size_t i = 0; i < integerLength; ++i) {
        if (i > 0 && (integerLength - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped + digits.substr(integerLength);
}

// The width counts digits only, so -5 at width 2 gives "-05". Longer values are not cut.
void AppendPadded(std::string& out, int value, int width) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (value < 0) out += '-';
    if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
    out += digits;
}

// Civil-calendar day arithmetic (proleptic Gregorian), valid far beyond any date the system stores.
long long DaysFromCivil(long long year, long long month, long long day) {
    // The year is taken to start in March, which puts the leap day at its very end; January and
    // February therefore belong to the year before.
    year -= month <= 2;
    // Division truncates towards zero, so negative years are shifted first to round down: year -1
    // gives era -1 and yearOfEra 399, keeping yearOfEra within 0..399.
    long long era = (year >= 0 ? year : year - 399) / 400;
    long long yearOfEra = year - era * 400;
    // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 0 for March,
    // 31 for April, 61 for May.
    long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days, and 719468 moves day 0 from 0000-03-01 to 1970-01-01.
    // For that date the era is 4 and dayOfEra 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

// The inverse of DaysFromCivil. It sets only the year, month and day; the time fields of `out`
// keep their values.
void CivilFromDays(long long days, DateTime& out) {
    days += 719468;
    long long era = (days >= 0 ? days : days - 146096) / 146097;
    long long dayOfEra = days - era * 146097;
    // Takes out the leap days passed so far so that dividing by 365 is exact. The last term
    // matters on the era's final day: 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000
    // would give 400.
    long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    long long monthIndex = (5 * dayOfYear + 2) / 153;
    out.Day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    out.Month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    // January and February were counted with the previous year, so they get it back here.
    out.Year = static_cast<int>(yearOfEra + era * 400 + (out.Month <= 2));
}

// Unlike std::isspace, this does not depend on the C locale and is defined for negative char
// values.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

std::string FormatNumber(double value, std::string_view format) {
    // NaN and infinity have to leave here, because RoundedMagnitude relies on finding a '.' in the
    // printed text.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char kind = 0;
    int decimals = 0;
    if (!ParseNumberFormat(format, kind, decimals)) return ShortestText(value);

    std::string text = RoundedMagnitude(std::fabs(value), decimals);
    if (kind == 'N') text = GroupThousands(text);
    // The sign is decided after rounding, from the digits that are left: -0.004 as "F2" is "0.00",
    // while -0.006 is "-0.01".
    bool allZero = text.find_first_of("123456789") == std::string::npos;
    return std::signbit(value) && !allZero ? "-" + text : text;
}

std::string FormatNumber(double value, std::string_view format, char decimalSeparator) {
    std::string text = FormatNumber(value, format);
    if (decimalSeparator == '.') return text;
    const char group = decimalSeparator == ',' ? '.' : ',';
    // One pass swaps both characters, so a replaced one is not replaced again: with ',' as the
    // separator "1,234.5" becomes "1.234,5". Two successive replacements would merge them.
    for (char& c : text) {
        if (c == '.')
            c = decimalSeparator;
        else if (c == ',')
            c = group;
    }
    return text;
}

std::size_t FormatNumberTo(char* out, std::size_t capacity, double value, std::string_view format) {
    char kind = 0;
    int decimals = 0;
    // Magnitudes below 1e15 keep every digit on the stack; anything else is rare enough to take the general
    // path.
    constexpr double STACK_LIMIT = 1e15;
    if (!std::isfinite(value) || !ParseNumberFormat(format, kind, decimals) ||
        std::fabs(value) >= STACK_LIMIT) {
        std::string text = FormatNumber(value, format);
        if (text.size() > capacity) return 0;
        std::copy(text.begin(), text.end(), out);
        return text.size();
    }
    // As RoundedMagnitude: (decimals + 20) correctly rounded digits show the true digit after the cut.
    char digits[96];
    digits[0] = '0';  // room for a carry out of the first digit
    // Below 1e15 there are at most 15 integer digits, so the text needs at most 15 + 1 + 35
    // characters after the spare one.
    auto printed = std::to_chars(digits + 1, digits + sizeof digits, std::fabs(value),
                                 std::chars_format::fixed, decimals + 20);
    char* begin = digits + 1;
    char* point = std::find(begin, printed.ptr, '.');
    char* end = decimals == 0 ? point : point + 1 + decimals;
    // `end` is one past the last kept character. With no decimals it stands on the point itself,
    // so the first dropped digit is one further on.
    if (end[decimals == 0 ? 1 : 0] >= '5') {
        char* i = end;
        // The spare '0' in front is not a nine, so a carry stops there at the latest. 99.5 as "F0"
        // is held as "099", becomes "100", and `begin` then moves back to take in the new digit.
        while (i-- > digits) {
            if (*i == '.') continue;
            if (*i != '9') {
                ++*i;
                break;
            }
            *i = '0';
        }
        if (digits[0] != '0') begin = digits;
    }
    bool allZero = std::find_if(begin, end, [](char c) { return c >= '1' && c <= '9'; }) == end;
    std::size_t integerLength = static_cast<std::size_t>(std::find(begin, end, '.') - begin);
    std::size_t length = static_cast<std::size_t>(end - begin);
    // to_chars prints at least one integer digit, so the subtraction cannot wrap. Six digits need
    // (6 - 1) / 3 = 1 comma, seven need 2.
    if (kind == 'N') length += (integerLength - 1) / 3;
    bool negative = std::signbit(value) && !allZero;
    if (negative) ++length;
    // The full length is known before the first write, so `out` is left untouched when the text
    // does not fit.
    if (length > capacity) return 0;
    std::size_t at = 0;
    if (negative) out[at++] = '-';
    for (char* c = begin; c != end; ++c) {
        std::size_t index = static_cast<std::size_t>(c - begin);
        if (kind == 'N' && index > 0 && index < integerLength && (integerLength - index) % 3 == 0)
            out[at++] = ',';
        out[at++] = *c;
    }
    return at;
}

DateTime DateTime::Now() {
    // The clock is read once, so the seconds and the milliseconds belong to the same instant.
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    long long milliseconds = std::chrono::floor<std::chrono::milliseconds>(sinceEpoch).count();
    std::time_t seconds =
        static_cast<std::time_t>(std::chrono::floor<std::chrono::seconds>(sinceEpoch).count());
    std::tm local{};
    localtime_r(&seconds, &local);
    return DateTime{local.tm_year + 1900,
                    local.tm_mon + 1,
                    local.tm_mday,
                    local.tm_hour,
                    local.tm_min,
                    local.tm_sec,
                    static_cast<int>(milliseconds % 1000)};
}

DateTime DateTime::UtcNow() {
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    long long milliseconds = std::chrono::floor<std::chrono::milliseconds>(sinceEpoch).count();
    DateTime time = FromUnixSeconds(std::chrono::floor<std::chrono::seconds>(sinceEpoch).count());
    // FromUnixSeconds leaves the milliseconds at 0, so they are added afterwards.
    time.Millisecond = static_cast<int>(milliseconds % 1000);
    return time;
}

std::string FormatDateTime(const DateTime& time, std::string_view format) {
    struct Token {
        std::string_view Text;
        int DateTime::*Field;
        int Width;
    };
    // Longer tokens first so "MM" is not read as two "M".
    static constexpr Token TOKENS[] = {
        {"yyyy", &DateTime::Year, 4}, {"fff", &DateTime::Millisecond, 3}, {"yy", &DateTime::Year, 2},
        {"MM", &DateTime::Month, 2},  {"dd", &DateTime::Day, 2},          {"HH", &DateTime::Hour, 2},
        {"mm", &DateTime::Minute, 2}, {"ss", &DateTime::Second, 2},       {"M", &DateTime::Month, 1},
        {"d", &DateTime::Day, 1},     {"H", &DateTime::Hour, 1},          {"m", &DateTime::Minute, 1},
        {"s", &DateTime::Second, 1},
    };
    std::string out;
    std::size_t pos = 0;
    while (pos < format.size()) {
        const Token* match = nullptr;
        // The first matching token wins and there is no escape, so a letter such as 'd' or 's' in
        // literal text is replaced too. 'T' and 'Z' are not tokens, and a lone "f" is copied as it
        // stands.
        for (const Token& token : TOKENS) {
            if (format.substr(pos).starts_with(token.Text)) {
                match = &token;
                break;
            }
        }
        if (!match) {
            out += format[pos++];
            continue;
        }
        int value = time.*match->Field;
        if (match->Text == "yy") value %= 100;
        AppendPadded(out, value, match->Width);
        pos += match->Text.size();
    }
    return out;
}

// The 'Z' is plain text and nothing is converted, so the caller must pass a UTC time.
std::string ToIso8601(const DateTime& time) {
    return FormatDateTime(time, "yyyy-MM-ddTHH:mm:ss.fffZ");
}

bool ParseIso8601(std::string_view text, DateTime& out) {
    DateTime time;
    std::size_t pos = 0;
    if (!iso::ReadDateAndTimeInto(text, pos, time)) return false;
    if (!iso::ReadFraction(text, pos, 9, 3, time.Millisecond)) return false;
    // The zone may be left out, and then the time is UTC.
    int offsetMinutes = 0;
    if (pos < text.size() && !iso::ReadZone(text, pos, offsetMinutes)) return false;
    if (pos != text.size()) return false;
    if (offsetMinutes != 0) {
        // The trip through whole seconds drops the milliseconds. Zone offsets are whole minutes,
        // so they can be put back unchanged.
        int milliseconds = time.Millisecond;
        // Local time minus its offset is UTC: 2026-01-01T00:30:00+01:00 becomes
        // 2025-12-31T23:30:00. A result outside years 1 to 9999 is clamped by FromUnixSeconds.
        time = FromUnixSeconds(ToUnixSeconds(time) - offsetMinutes * 60LL);
        time.Millisecond = milliseconds;
    }
    out = time;
    return true;
}

long long ToUnixSeconds(const DateTime& time) {
    long long days = DaysFromCivil(time.Year, time.Month, time.Day);
    return days * 86400 + time.Hour * 3600LL + time.Minute * 60LL + time.Second;
}

DateTime FromUnixSeconds(long long seconds) {
    // Keeps the year inside 0001..9999 so the result always fits the four-digit forms.
    constexpr long long EARLIEST = -62135596800LL;  // 0001-01-01T00:00:00Z
    constexpr long long LATEST = 253402300799LL;    // 9999-12-31T23:59:59Z
    seconds = seconds < EARLIEST ? EARLIEST : (seconds > LATEST ? LATEST : seconds);
    // Rounds down for times before 1970 as well, so secondOfDay stays within 0..86399: -1 gives
    // day -1 and second 86399, which is 1969-12-31 23:59:59.
    long long days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    long long secondOfDay = seconds - days * 86400;
    DateTime time;
    CivilFromDays(days, time);
    time.Hour = static_cast<int>(secondOfDay / 3600);
    time.Minute = static_cast<int>(secondOfDay / 60 % 60);
    time.Second = static_cast<int>(secondOfDay % 60);
    return time;
}

bool TryParseInt(std::string_view text, int& out) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    // from_chars takes '-' but not '+'; a '+' must be followed directly by a digit.
    if (text.size() > 1 && text[0] == '+' && text[1] >= '0' && text[1] <= '9') text.remove_prefix(1);
    if (text.empty()) return false;
    // from_chars stores 12 for "12a" before the end check refuses it, so the value goes to a local
    // first.
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

bool TryParseFloat(std::string_view text, float& out) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    // This scan refuses "inf" and "nan", which from_chars would accept, and texts without a digit
    // such as "-.". A second point gets through here but fails the end check below.
    bool digits = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (!(c == '.' || (c == '-' && i == 0))) {
            return false;
        }
    }
    if (!digits) return false;
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

bool TryParseFloat(std::string_view text, float& out, char decimalSeparator) {
    if (decimalSeparator == '.') return TryParseFloat(text, out);
    std::string invariant(text);
    for (char& c : invariant) {
        // Without this refusal, "1.234" typed with ',' as the separator would be read as 1.234
        // although '.' is the grouping character there.
        if (c == '.') return false;
        if (c == decimalSeparator) c = '.';
    }
    return TryParseFloat(invariant, out);
}

}  // namespace nimbrel
