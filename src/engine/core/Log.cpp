/*
 * Sends messages at or above the minimum level to the installed sink, or else to the console, with
 * info on stdout and the rest on stderr. One mutex guards the sink, the level and the output, so
 * lines from several threads do not mix.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <exception>
#include <mutex>

namespace nimbrel {
namespace {
std::mutex& LogMutex() {
    static std::mutex mutex;
    return mutex;
}
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
LogLevel& MinimumLevel() {
    static LogLevel level = LogLevel::INFO;
    return level;
}
const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::INFO:
            return "info";
        case LogLevel::WARNING:
            return "warning";
        case LogLevel::ERROR:
            return "error";
    }
    return "?";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(LogMutex());
    if (level < MinimumLevel()) return;
    if (CurrentSink()) {
        // The sink runs with the mutex held, so it must not call back into Log.
        CurrentSink()(level, message);
        return;
    }
    // A string_view need not end in a null, hence the explicit length.
    std::fprintf(level == LogLevel::INFO ? stdout : stderr, "[%s] %.*s\n", LevelName(level),
                 static_cast<int>(message.size()), message.data());
}

void Log::SetSink(Sink sink) {
    std::lock_guard lock(LogMutex());
    CurrentSink() = std::move(sink);
}

void Log::SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(LogMutex());
    MinimumLevel() = level;
}

void Log::CurrentException(std::string_view message, std::string_view separator) {
    try {
        // Rethrows the current exception to learn its type; with none active, this ends the
        // process.
        throw;
    } catch (const std::exception& e) {
        Error(Str(message, separator, e.what()));
    } catch (...) {
        Error(message);
    }
}

}  // namespace nimbrel
