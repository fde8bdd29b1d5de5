// The game fixture's warning check: a test fails on any warning or error it
// does not name, and the failure lists those lines.
#include "engine/core/log.h"
#include "game_fixture.h"

namespace morva {
namespace {

using testing::UnexpectedWarnings;

TEST(FixtureWarnings, OnlyWarningsAndErrorsThatNoListedTextIsPartOfAreReported) {
    const std::vector<LogLine> lines = {
        {LogLevel::Info, "Start new Day"},
        {LogLevel::Warning, "endDay.trapButton on \"GameController\": no object"},
        {LogLevel::Warning, "PickUp.SeeRay on \"Player\": no object"},
        {LogLevel::Warning, "PickUp.SeeRay on \"Player\": no object"},
        {LogLevel::Error, "script threw in Update"},
    };
    // A listed text may match any part of a line. Info lines are passed over without being named.
    EXPECT_EQ(UnexpectedWarnings(lines, {"endDay.", "script threw", "PickUp.SeeRay on"}), "");
    // Equal lines are merged into one with a count, in order of first appearance; a line seen once
    // carries no count.
    EXPECT_EQ(UnexpectedWarnings(lines, {"endDay."}),
              "\n  PickUp.SeeRay on \"Player\": no object (2 times)\n  script threw in Update");
    EXPECT_EQ(UnexpectedWarnings({}, {}), "");
}

class FixtureLog : public testing::GameTest {};

TEST_F(FixtureLog, TheCheckSeesTheTestsOwnLinesButNotThoseALogCaptureTook) {
    // Without this the fixture would fail the test for the warning logged next.
    ExpectWarnings({"a named stray"});
    Log::Warn("a named stray object");
    {
        // While the capture lives it takes the lines, so this one never reaches the test's own
        // list and needs no naming.
        LogCapture capture;
        Log::Warn("taken by the capture");
        EXPECT_EQ(capture.lines().size(), 1u);
    }
    const std::vector<LogLine>& seen = testing::TestLogLines();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "a named stray object");
}

}  // namespace
}  // namespace morva
