/*
 * Checks the conversions between values and text: numbers for display, dates and times, and the
 * parsing of whole and decimal numbers. Several tests walk a table of inputs and expected results
 * and print the input when a row fails. The parsers return false on bad text and must then leave
 * the output alone, which is checked by filling it beforehand with a value such as -99 that would
 * show any change.
 */
#include "engine/core/Format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <ctime>
#include <string>

#include "support/AllocationCounter.h"

namespace nimbrel {
namespace {

TEST(FormatNumberTest, RoundsAndGroupsLikeTheDisplayFormats) {
    struct Case {
        double Value;
        const char* Format;
        const char* Expected;
    };
    // Rounding goes by the value the double really holds: 0.125 is an exact tie, while 0.005 is
    // stored slightly above one and so rounds up in size. Rounding comes before grouping, so 999.5
    // becomes 1000 and gains its comma.
    const Case cases[] = {
        {0.125, "F2", "0.13"},  // an exact tie goes away from zero (printf would give 0.12)
        {2.675, "F2", "2.67"},  // stored just below the tie
        {0.5, "F0", "1"},
        {1.5, "F0", "2"},
        {2.5, "F0", "3"},  // not to even
        {-2.5, "F0", "-3"},
        {-0.005, "F2", "-0.01"},
        {-0.001, "F2", "0.00"},  // never a negative zero
        {-0.4, "F0", "0"},
        {-0.0, "F1", "0.0"},
        {9.9999, "F2", "10.00"},
        {99.96, "F1", "100.0"},
        {1234.5678, "F4", "1234.5678"},
        {1.0 / 3.0, "F4", "0.3333"},
        {0.00005, "F4", "0.0001"},
        {3.14159, "F1", "3.1"},
        {72.0, "F0", "72"},
        {1e21, "F0", "1000000000000000000000"},
        {1234567.0, "N0", "1,234,567"},
        {-1234567.5, "N0", "-1,234,568"},
        {999.5, "N0", "1,000"},
        {1000.0, "N0", "1,000"},
        {100.0, "N0", "100"},
        {0.0, "N0", "0"},
        {1234.5, "N2", "1,234.50"},
        {0.1, "X", "0.1"},  // unknown formats give the shortest form
        {1.0, "", "1"},
        {2.5, "F99", "2.5"},
        {std::nan(""), "F2", "NaN"},
        {-INFINITY, "F2", "-Infinity"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatNumber(c.Value, c.Format), c.Expected) << c.Value << " " << c.Format;
        char buffer[64];
        // The text is taken by its returned length, so no terminator is relied on. Both functions
        // must agree on every row.
        const std::size_t length = FormatNumberTo(buffer, sizeof buffer, c.Value, c.Format);
        EXPECT_EQ(std::string(buffer, length), c.Expected) << "into a buffer: " << c.Value << " " << c.Format;
    }
}

TEST(FormatNumberTest, IntoABufferTouchesNoHeapAndRefusesOneTooSmall) {
    char buffer[16];
    std::size_t length = 0;
    {
        // The inner block limits the count to the formatting call, since building a std::string
        // afterwards may allocate.
        testing::AllocationScope scope;
        length = FormatNumberTo(buffer, sizeof buffer, 123456.78916, "F4");
        EXPECT_EQ(scope.Count(), 0);
    }
    EXPECT_EQ(std::string(buffer, length), "123456.7892");
    // Nothing half-written is reported: too small gives 0.
    EXPECT_EQ(FormatNumberTo(buffer, 5, 123456.0, "F0"), 0u);
    // Six digits fit a size of exactly six, so no room is needed for a terminator.
    EXPECT_EQ(FormatNumberTo(buffer, 6, 123456.0, "F0"), 6u);
}

TEST(FormatNumberTest, HandlesTheLargestDouble) {
    std::string text = FormatNumber(DBL_MAX, "F0");
    // The largest double is about 1.8e308, which takes 309 digits before the point, so the text
    // cannot be held to a small fixed length.
    EXPECT_EQ(text.size(), 309u);
    EXPECT_EQ(text.substr(0, 17), "17976931348623157");
}

// The fields run from year down to millisecond. Hour 13 shows the 24-hour clock, and the
// single-digit minute and second show whether padding is applied.
const DateTime SAMPLE_TIME{2026, 12, 27, 13, 5, 9, 123};

TEST(DateTimeTest, FormatsClockAndDateTokens) {
    EXPECT_EQ(FormatDateTime(SAMPLE_TIME, "HH:mm"), "13:05");
    EXPECT_EQ(FormatDateTime(SAMPLE_TIME, "dd/MM/yyyy"), "27/12/2026");
    // A single letter prints without padding and a doubled one pads to two digits. Case matters: M
    // is the month, m the minute.
    EXPECT_EQ(FormatDateTime(SAMPLE_TIME, "H:m:s d.M.yy fff"), "13:5:9 27.12.26 123");
    EXPECT_EQ(FormatDateTime(DateTime{2026, 1, 2, 3, 4, 5, 6}, "yyyy-MM-ddTHH:mm:ss.fff"),
              "2026-01-02T03:04:05.006");
}

TEST(DateTimeTest, IsoTextRoundTrips) {
    EXPECT_EQ(ToIso8601(SAMPLE_TIME), "2026-12-27T13:05:09.123Z");
    DateTime read;
    ASSERT_TRUE(ParseIso8601(ToIso8601(SAMPLE_TIME), read));
    EXPECT_EQ(read, SAMPLE_TIME);
}

TEST(DateTimeTest, ParsesIsoVariantsAndRejectsBadText) {
    struct Good {
        const char* Text;
        DateTime Expected;
    };
    // Fractions are cut or filled to milliseconds: .1234567 gives 123 and .1 gives 100. An offset
    // is taken off to reach UTC, so 00:30 at +01:00 is 23:30 the day before, and 23:30 at -01:00
    // crosses into the next year.
    const Good good[] = {
        {"2026-12-27T13:05:09Z", {2026, 12, 27, 13, 5, 9, 0}},
        {"2026-12-27T13:05:09", {2026, 12, 27, 13, 5, 9, 0}},
        {"2026-12-27T13:05:09.1234567Z", {2026, 12, 27, 13, 5, 9, 123}},
        {"2026-12-27T13:05:09.1Z", {2026, 12, 27, 13, 5, 9, 100}},
        {"2026-12-28T00:30:00.250+01:00", {2026, 12, 27, 23, 30, 0, 250}},
        {"2026-12-31T23:30:00-01:00", {2027, 1, 1, 0, 30, 0, 0}},
        {"2024-02-29T00:00:00Z", {2024, 2, 29, 0, 0, 0, 0}},
    };
    for (const Good& g : good) {
        DateTime read;
        EXPECT_TRUE(ParseIso8601(g.Text, read)) << g.Text;
        EXPECT_EQ(read, g.Expected) << g.Text;
    }
    const char* bad[] = {"",
                         "2026-12-27",
                         "2023-02-29T00:00:00Z",
                         "2026-13-01T00:00:00Z",
                         "2026-12-27 13:05:09Z",
                         "2026-12-27T24:00:00Z",
                         "2026-12-27T13:60:00Z",
                         "2026-12-27T13:05:09.Z",
                         "2026-12-27T13:05:09Zjunk",
                         "2026-12-27T13:05:09+1:00",
                         "26-12-27T13:05:09Z"};
    for (const char* text : bad) {
        // Starts from a valid time so that a parser that fills some fields before failing is
        // noticed.
        DateTime read = SAMPLE_TIME;
        EXPECT_FALSE(ParseIso8601(text, read)) << text;
        EXPECT_EQ(read, SAMPLE_TIME) << text;
    }
}

TEST(DateTimeTest, ConvertsToAndFromUnixSeconds) {
    struct Case {
        long long Seconds;
        DateTime Time;
    };
    // Second -1 must land on the last second of 1969, so the split into days has to round down,
    // not towards zero. The year 2000 row covers a century year that is a leap year.
    const Case cases[] = {
        {0, {1970, 1, 1, 0, 0, 0, 0}},
        {-1, {1969, 12, 31, 23, 59, 59, 0}},
        {951782400, {2000, 2, 29, 0, 0, 0, 0}},
        {1644415200, {2022, 2, 9, 14, 0, 0, 0}},
        {4102444799, {2099, 12, 31, 23, 59, 59, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FromUnixSeconds(c.Seconds), c.Time) << c.Seconds;
        EXPECT_EQ(ToUnixSeconds(c.Time), c.Seconds) << c.Seconds;
    }
    // Milliseconds are dropped, not rounded: .999 stays in the same second.
    EXPECT_EQ(ToUnixSeconds(DateTime{2022, 2, 9, 14, 0, 0, 999}), 1644415200);
}

TEST(DateTimeTest, ComparesChronologically) {
    DateTime earlier{2022, 2, 9, 14, 0, 0, 0};
    DateTime later = earlier;
    later.Millisecond = 1;
    EXPECT_LT(earlier, later);
    // The year decides before month and day: December 2021 comes before February 2022 although 12
    // is greater than 2.
    EXPECT_LT((DateTime{2021, 12, 31, 23, 59, 59, 999}), earlier);
    EXPECT_GT((DateTime{2022, 3, 1, 0, 0, 0, 0}), (DateTime{2022, 2, 28, 23, 0, 0, 0}));
    EXPECT_NE(earlier, later);
}

TEST(DateTimeTest, NowAgreesWithTheSystemClock) {
    // This clock has whole seconds and is read first, so a few seconds of slack cover the cut and
    // a slow run.
    long long system = static_cast<long long>(std::time(nullptr));
    DateTime utc = DateTime::UtcNow();
    EXPECT_LE(std::llabs(ToUnixSeconds(utc) - system), 5);
    EXPECT_GE(utc.Millisecond, 0);
    EXPECT_LT(utc.Millisecond, 1000);
    // Local time differs from UTC by whole zone offsets of at most 14 hours.
    EXPECT_LE(std::llabs(ToUnixSeconds(DateTime::Now()) - ToUnixSeconds(utc)), 14 * 3600 + 5);
}

TEST(TryParseIntTest, AcceptsSignedWholeNumbersWithinThirtyTwoBits) {
    struct Good {
        const char* Text;
        int Expected;
    };
    // Outer white space is trimmed and leading zeros stay decimal. The smallest int is written as
    // -2147483647 - 1 because 2147483648 alone does not fit an int.
    const Good good[] = {{"42", 42},
                         {" -17 ", -17},
                         {"+5", 5},
                         {"\t2147483647\n", 2147483647},
                         {"-2147483648", -2147483647 - 1},
                         {"007", 7}};
    for (const Good& g : good) {
        int value = -99;
        EXPECT_TRUE(TryParseInt(g.Text, value)) << g.Text;
        EXPECT_EQ(value, g.Expected) << g.Text;
    }
    // Values just past either limit must be refused, not wrapped, and the row of twenty nines is
    // too large even for 64 bits.
    const char* bad[] = {
        "2147483648", "-2147483649", "99999999999999999999", "", "   ", "+", "-", "+-5", "12a", "1 2",
        "0x10",       "3.0"};
    for (const char* text : bad) {
        int value = -99;
        EXPECT_FALSE(TryParseInt(text, value)) << "'" << text << "'";
        EXPECT_EQ(value, -99) << text;
    }
}

// What FormatNumber writes reads back; nothing a float cannot hold, and no other number form, gets through.
TEST(TryParseFloatTest, ReadsTheFixedFormBackAndRejectsEverythingElse) {
    struct Good {
        const char* Text;
        float Expected;
    };
    const Good good[] = {{"1.92", 1.92f}, {" -0.5 ", -0.5f}, {"+2", 2.0f},
                         {".5", 0.5f},    {"2.", 2.0f},      {"0", 0.0f}};
    for (const Good& g : good) {
        float value = -99;
        EXPECT_TRUE(TryParseFloat(g.Text, value)) << g.Text;
        EXPECT_FLOAT_EQ(value, g.Expected) << g.Text;
    }
    // These values need at most two decimals, so nothing is lost on the way through "F2": 1.2
    // becomes "1.20" and reads back as 1.2f.
    for (float f : {1.2f, 0.75f, 3.0f}) {
        float value = -99;
        EXPECT_TRUE(TryParseFloat(FormatNumber(f, "F2"), value));
        EXPECT_FLOAT_EQ(value, f);
    }
    // Exponents are refused whatever their size, so "1e3" fails too. The long row of nines has a
    // valid form but lies above the largest float, about 3.4e38.
    const char* bad[] = {
        "",    " ",     "-",   ".",   "nan", "inf", "-inf",  "1e3",
        "1,5", "1.2.3", "0x1", "1 2", "--1", "1-",  "1e999", "9999999999999999999999999999999999999999.0"};
    for (const char* text : bad) {
        float value = -99;
        EXPECT_FALSE(TryParseFloat(text, value)) << "'" << text << "'";
        EXPECT_EQ(value, -99) << text;
    }
}

// The pilot's separator: shown and read in place of '.', the '.' then refused; "N" groups with the other
// mark.
TEST(TryParseFloatTest, ThePilotsDecimalSeparatorIsShownAndReadBack) {
    EXPECT_EQ(FormatNumber(1.2, "F2", ','), "1,20");
    EXPECT_EQ(FormatNumber(-0.05, "F1", ','), "-0,1");
    // With a comma as decimal mark, the groups are split by points.
    EXPECT_EQ(FormatNumber(1234567.5, "N0", ','), "1.234.568");
    EXPECT_EQ(FormatNumber(1.2, "F2", '.'), "1.20");
    struct Case {
        const char* Text;
        char Separator;
        bool Read;
        float Expected;
    };
    // Group marks are not read back: "1.234,5" fails, so "N" text with groups is for display only.
    const Case cases[] = {{"1,5", ',', true, 1.5f}, {" -0,25", ',', true, -0.25f}, {"2", ',', true, 2.0f},
                          {"1.5", ',', false, 0},   {"1,5", '.', false, 0},        {"1.5", '.', true, 1.5f},
                          {"1,2,3", ',', false, 0}, {"1.234,5", ',', false, 0}};
    for (const Case& c : cases) {
        float value = -99;
        EXPECT_EQ(TryParseFloat(c.Text, value, c.Separator), c.Read) << c.Text << " with " << c.Separator;
        // Where a row is refused, -99 must still be there and its Expected value is not used.
        EXPECT_FLOAT_EQ(value, c.Read ? c.Expected : -99) << c.Text;
    }
}

}  // namespace
}  // namespace nimbrel
