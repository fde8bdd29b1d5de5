// The diagnostic log. The game's own lines ("Start new Day") go to stdout;
// engine warnings and errors are marked as such. Tests capture the lines.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace morva {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace Log {
// Writes one of the game's diagnostic lines.
void Info(std::string_view text);
// Writes an engine warning (a missing object, a skipped value).
void Warn(std::string_view text);
// Writes an engine error (a script callback that threw).
void Error(std::string_view text);
// Writes a warning only the first time this exact text is seen.
void WarnOnce(std::string_view text);

// Where log lines go; the default prints to stdout (info) or stderr (warnings, errors).
using Sink = std::function<void(const LogLine&)>;
void SetSink(Sink sink);
void ResetSink();
// Forgets the texts WarnOnce has seen.
void ResetOnce();
}  // namespace Log

// Captures every log line while it lives; restores the previous sink after.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    // True when some captured line contains `text`.
    bool Contains(std::string_view text) const;
    // Number of captured lines equal to `text`.
    int Count(std::string_view text) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    Log::Sink previous_;
};

}  // namespace morva
