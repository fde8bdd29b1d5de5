// Keeps the test run quiet: every test's log lines are held back while it runs
// and printed only when it fails, under the test's name. MORVA_TEST_LOG=all
// prints the log of every test, passing ones too (to review their warnings).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "tests/support/test_log.h"

namespace morva::testing {
namespace {

class LogOnFailure : public ::testing::EmptyTestEventListener {
public:
    const std::vector<LogLine>& lines() const { return lines_; }

    void OnTestStart(const ::testing::TestInfo&) override {
        lines_.clear();
        Log::SetSink([this](const LogLine& line) { lines_.push_back(line); });
    }

    void OnTestEnd(const ::testing::TestInfo& info) override {
        Log::ResetSink();
        if (printAll_ || (info.result() && info.result()->Failed())) Print(info);
        lines_.clear();
    }

private:
    void Print(const ::testing::TestInfo& info) const {
        if (lines_.empty()) return;
        std::fprintf(stderr, "--- log of %s.%s (%zu lines) ---\n", info.test_suite_name(), info.name(),
                     lines_.size());
        for (const LogLine& line : lines_) {
            const char* mark = line.level == LogLevel::Warning ? "warning: "
                               : line.level == LogLevel::Error ? "error: "
                                                               : "";
            std::fprintf(stderr, "%s%s\n", mark, line.text.c_str());
        }
        std::fprintf(stderr, "--- end of log ---\n");
    }

    std::vector<LogLine> lines_;
    const bool printAll_ = [] {
        const char* mode = std::getenv("MORVA_TEST_LOG");
        return mode && std::string_view(mode) == "all";
    }();
};

// Registered before main runs, so every test program that links this file is quiet.
LogOnFailure* const listener = [] {
    auto* l = new LogOnFailure;
    ::testing::UnitTest::GetInstance()->listeners().Append(l);
    return l;
}();

}  // namespace

const std::vector<LogLine>& TestLogLines() { return listener->lines(); }
}  // namespace morva::testing
