/*
 * Sends log lines to one replaceable sink shared by the whole process. The Log functions go
 * through Emit, which looks the sink up on each call, so a LogCapture diverts lines simply by
 * swapping it and putting the old one back.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <set>

namespace morva {
namespace {

void DefaultSink(const LogLine& line) {
    switch (line.level) {
        // Flushed so that lines keep their order with stderr when stdout is buffered.
        case LogLevel::Info: std::fprintf(stdout, "%s\n", line.text.c_str()); std::fflush(stdout); break;
        case LogLevel::Warning: std::fprintf(stderr, "warning: %s\n", line.text.c_str()); break;
        case LogLevel::Error: std::fprintf(stderr, "error: %s\n", line.text.c_str()); break;
    }
}

Log::Sink& CurrentSink() {
    // Built on first use, so logging also works during static initialisation.
    static Log::Sink sink = DefaultSink;
    return sink;
}

std::set<std::string, std::less<>>& SeenOnce() {
    static std::set<std::string, std::less<>> seen;
    return seen;
}

// The text is copied into the line, so a sink may keep it after the caller's view is gone.
void Emit(LogLevel level, std::string_view text) { CurrentSink()(LogLine{level, std::string(text)}); }

}  // namespace

namespace Log {
void Info(std::string_view text) { Emit(LogLevel::Info, text); }
void Warn(std::string_view text) { Emit(LogLevel::Warning, text); }
void Error(std::string_view text) { Emit(LogLevel::Error, text); }
void WarnOnce(std::string_view text) {
    auto& seen = SeenOnce();
    if (seen.find(text) != seen.end()) return;
    // Recorded before the warning goes out, whichever sink is set: a text seen earlier does not
    // reach a later LogCapture unless ResetOnce is called.
    seen.emplace(text);
    Warn(text);
}
// The sink must not be empty, or the next log call throws std::bad_function_call.
void SetSink(Sink sink) { CurrentSink() = std::move(sink); }
void ResetSink() { CurrentSink() = DefaultSink; }
void ResetOnce() { SeenOnce().clear(); }
}  // namespace Log

// Saves the old sink before replacing it. Nested captures must end in reverse order, or a dead one
// becomes the sink again.
LogCapture::LogCapture() : previous_(CurrentSink()) {
    Log::SetSink([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() { Log::SetSink(previous_); }

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& l : lines_)
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.text == text) ++n;
    return n;
}

}  // namespace morva
