/*
 * Checks the line that Log::CurrentException writes for an escaped exception: a sink collects log
 * output in a local vector while each case throws, once per separator for a standard exception and
 * once for a plain int.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace nimbrel {
namespace {

// What a routine, a calibration phase or a worker writes for an exception that escaped it.
TEST(LogTest, TheCurrentExceptionIsOneErrorLineWithItsMessageWhereItHasOne) {
    struct Case {
        std::function<void()> Fail;
        const char* Separator;
        std::string Expected;
    };
    // An int carries no message, so its expected line ends without a separator.
    const Case cases[] = {
        {[] { throw std::runtime_error("disk on fire"); }, " :: ", "Work :: failed :: disk on fire"},
        {[] { throw std::runtime_error("disk on fire"); }, ": ", "Work :: failed: disk on fire"},
        {[] { throw 7; }, " :: ", "Work :: failed"},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<LogLevel, std::string>> lines;
        Log::SetSink(
            [&lines](LogLevel level, std::string_view message) { lines.emplace_back(level, message); });
        try {
            c.Fail();
        } catch (...) {
            // No exception is passed in, so the call has to sit inside the handler, while the
            // exception is still being handled.
            Log::CurrentException("Work :: failed", c.Separator);
        }
        // The sink holds a reference to lines, so it is replaced before the vector goes out of
        // scope, and before the ASSERT below, which can leave the test early.
        Log::SetSink({});
        ASSERT_EQ(lines.size(), 1u) << c.Expected;
        EXPECT_EQ(lines[0].first, LogLevel::ERROR);
        EXPECT_EQ(lines[0].second, c.Expected);
    }
}

}  // namespace
}  // namespace nimbrel
