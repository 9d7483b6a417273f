#pragma once
// Thread-safe logging at three levels. The system writes its own message formats
// ("Class :: Method :: message"); the logger only adds the level.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace nimbrel {

enum class LogLevel { INFO, WARNING, ERROR };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message) { Write(LogLevel::INFO, message); }
    static void Warning(std::string_view message) { Write(LogLevel::WARNING, message); }
    static void Error(std::string_view message) { Write(LogLevel::ERROR, message); }
    static void Write(LogLevel level, std::string_view message);
    // An error line for the exception being handled: `message`, then its what() after `separator` where it
    // has one. Only inside a catch block or a coroutine's unhandled_exception.
    static void CurrentException(std::string_view message, std::string_view separator = " :: ");

    // Replaces the console sink (tests capture lines); an empty sink restores the console.
    static void SetSink(Sink sink);
    // Messages below this level are dropped (the console stays quiet in benchmarks).
    static void SetMinimumLevel(LogLevel level);
};

// Concatenates anything streamable: Str("Value ", 3, " out of range").
template <class... Args>
std::string Str(const Args&... args) {
    std::ostringstream out;
    (out << ... << args);
    return out.str();
}

}  // namespace nimbrel
