/*
 * Installs a log sink on construction that appends to Lines, which the queries then scan;
 * destruction sets an empty sink and does not bring back an earlier one.
 */
#pragma once
// Collects log lines so tests can assert on warnings and errors.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace nimbrel::testing {

class LogCapture {
public:
    struct Line {
        LogLevel Level;
        std::string Text;
    };

    LogCapture() {
        Log::SetSink([this](LogLevel level, std::string_view message) {
            // The view is copied into a string, since its text need not outlive the call.
            Lines.push_back({level, std::string(message)});
        });
    }
    ~LogCapture() { Log::SetSink({}); }
    // The sink captures this, so a copy would not be fed, yet its destructor would clear the sink.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(std::string_view text) const {
        for (const auto& line : Lines)
            if (line.Text.find(text) != std::string::npos) return true;
        return false;
    }
    int Count(LogLevel level) const {
        int count = 0;
        for (const auto& line : Lines) count += line.Level == level;
        return count;
    }
    // Lines holding `text`.
    int Count(std::string_view text) const {
        int count = 0;
        // A line holding the text twice still adds one.
        for (const auto& line : Lines) count += line.Text.find(text) != std::string::npos;
        return count;
    }

    std::vector<Line> Lines;
};

}  // namespace nimbrel::testing
