/*
 * Fills calendar fields from the system clock and converts them to and from ISO 8601 text. Fields
 * hold local time with the offset beside them, so writing and reading never shift the hour by the
 * offset.
 */
#include "engine/core/DateTimeOffset.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/core/IsoDateParsing.h"

namespace nimbrel {
DateTimeOffset DateTimeOffset::Now() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto seconds = time_point_cast<std::chrono::seconds>(now);
    const std::time_t t = system_clock::to_time_t(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    DateTimeOffset result;
    // The C library counts years from 1900 and months from 0: 121 and 2 mean March 2021.
    result.Year = local.tm_year + 1900;
    result.Month = local.tm_mon + 1;
    result.Day = local.tm_mday;
    result.Hour = local.tm_hour;
    result.Minute = local.tm_min;
    // A leap second, reported as 60, is folded into 59.
    result.Second = local.tm_sec > 59 ? 59 : local.tm_sec;
    // The remainder below a whole second in 100 ns steps: 123456700 ns gives 1234567.
    result.Ticks = static_cast<int>(duration_cast<nanoseconds>(now - seconds).count() / 100);
    result.OffsetMinutes = static_cast<int>(local.tm_gmtoff / 60);
    return result;
}

std::string DateTimeOffset::ToIso8601() const {
    char text[48];
    int length = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", Year, Month, Day, Hour,
                               Minute, Second);
    std::string result(text, static_cast<std::size_t>(length));
    if (Ticks > 0) {
        char fraction[16];
        // Zero padding keeps the place value: 1200 ticks become "0001200", then "00012" once
        // trimmed; unpadded they would read as .12.
        std::snprintf(fraction, sizeof fraction, "%07d", Ticks % TICKS_PER_SECOND);
        std::string digits(fraction);
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
        result += '.';
        result += digits;
    }
    // The sign is written separately, so -90 minutes gives "-01:30" and not a minus on both parts.
    const int offset = OffsetMinutes < 0 ? -OffsetMinutes : OffsetMinutes;
    std::snprintf(text, sizeof text, "%c%02d:%02d", OffsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
    result += text;
    return result;
}

bool DateTimeOffset::TryParse(std::string_view text, DateTimeOffset& out) {
    DateTimeOffset time;
    std::size_t pos = 0;
    // The readers share pos, each going on where the last one stopped, so their order must follow
    // the text.
    if (!iso::ReadDateAndTimeInto(text, pos, time)) return false;
    if (!iso::ReadFraction(text, pos, 7, 7, time.Ticks) || !iso::ReadZone(text, pos, time.OffsetMinutes))
        return false;
    // Anything left after the zone makes the whole text invalid.
    if (pos != text.size()) return false;
    out = time;
    return true;
}

}  // namespace nimbrel
