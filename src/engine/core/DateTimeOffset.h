#pragma once
// A local date and time together with its offset from UTC, to a tenth of a microsecond, as user files store
// the moment something was recorded: "2021-03-04T15:06:07.1234567+01:00".
#include <compare>
#include <string>
#include <string_view>

namespace nimbrel {

struct DateTimeOffset {
    static constexpr int TICKS_PER_SECOND = 10'000'000;

    int Year = 1970;
    int Month = 1;
    int Day = 1;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    // Tenths of a microsecond within the second, 0..9999999.
    int Ticks = 0;
    // Local time minus UTC, in minutes.
    int OffsetMinutes = 0;

    // The clock of this machine in its own time zone.
    static DateTimeOffset Now();

    // The fraction keeps no trailing zeros and is left out for a whole second.
    std::string ToIso8601() const;
    // Reads the form above (1 to 7 fraction digits, an offset or "Z"); leaves `out` untouched on failure.
    static bool TryParse(std::string_view text, DateTimeOffset& out);

    auto operator<=>(const DateTimeOffset&) const = default;
};

}  // namespace nimbrel
