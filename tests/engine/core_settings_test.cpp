/*
 * Checks the settings store against real files, each test in a temp folder of its own. Most tests
 * follow one path: put bytes on disk or save through a store, open a second store on the same
 * folder to stand for a restart, then compare values, raw file bytes and captured log lines.
 * Because a fresh store knows only what is on disk, it tells a saved value from one merely held in
 * memory. The damage tests add the rule that unreadable input is kept under a numbered name and
 * reported in one warning. The later tests cover failed saves, the choice of data folder and the
 * global store.
 */
#include "engine/core/settings.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace morva {
namespace {
namespace fs = std::filesystem;
using namespace std::string_literals;

// A fresh, empty data folder for one test, removed afterwards.
class ScopedDataDir {
public:
    // Makes only the root. `data()` stays missing, so tests can see whether the store creates it.
    ScopedDataDir() {
        // Shared by every instance in the process, so two folders made within one test still get
        // different names.
        static int counter = 0;
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("morva-settings-") + test->name() + "-" + std::to_string(::getpid()) + "-" +
                           std::to_string(++counter);
        for (char& c : name)
            if (c == '/') c = '_';  // parameterised test names carry a slash
        root_ = fs::temp_directory_path() / name;
        // Process ids are reused, so a folder left by an earlier run could have the same name;
        // clearing it keeps the start empty.
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    ~ScopedDataDir() {
        // The overload with an error code doesn't throw on a failed removal; an exception leaving
        // a destructor would end the whole test run.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // A copy would remove the same folder a second time, perhaps while the other one is still in
    // use.
    ScopedDataDir(const ScopedDataDir&) = delete;
    ScopedDataDir& operator=(const ScopedDataDir&) = delete;

    // The data folder itself; it does not exist until something writes to it.
    fs::path data() const { return root_ / "data"; }
    fs::path root() const { return root_; }
    fs::path file(std::string_view name) const { return data() / name; }

private:
    fs::path root_;
};

// Binary mode keeps line ends as they are on disk, so comparisons are exact to the byte. A file
// that can't be opened reads as an empty string.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Creates the parent folder and replaces what was there. The write is complete on return, because
// the stream closes at the end of the function.
void WriteBytes(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// This process's temp file name beside settings.txt.
std::string TempName() { return "settings.txt.tmp-" + std::to_string(::getpid()); }

// Swaps the last part of the path, giving a sibling in the same folder.
fs::path WithName(const fs::path& file, const std::string& name) { return file.parent_path() / name; }

// Counts warnings alone; tests that also check the total number of lines prove nothing was logged
// at another level.
int CountWarnings(const LogCapture& log) {
    int n = 0;
    for (const auto& line : log.lines())
        if (line.level == LogLevel::Warning) ++n;
    return n;
}

TEST(SettingsStore, AbsentKeyReadsZeroWithoutTouchingTheDisk) {
    ScopedDataDir dir;
    LogCapture log;
    SettingsStore store(dir.data());

    EXPECT_EQ(store.GetInt("DiffData"), 0);
    EXPECT_FALSE(store.HasKey("DiffData"));
    EXPECT_EQ(store.path(), dir.data() / "settings.txt");
    EXPECT_EQ(store.writeCount(), 0);
    EXPECT_FALSE(fs::exists(dir.data())) << "the folder is made on the first write, not on open";
    EXPECT_TRUE(log.lines().empty()) << "a missing file is the first run, not an error";
}

TEST(SettingsStore, ValuesSurviveARestartAndTheFolderIsMadeOnFirstWrite) {
    ScopedDataDir dir;
    // Two missing levels below a missing `data()`, so the first save has to create the whole
    // chain.
    const fs::path nested = dir.data() / "deeper" / "still";
    {
        SettingsStore store(nested);
        EXPECT_TRUE(store.SetInt("DiffData", 3));
        // The two ends of the int32 range must still parse; the bad-line cases below go one past
        // each end.
        EXPECT_TRUE(store.SetInt("lowest", std::numeric_limits<int32_t>::min()));
        EXPECT_TRUE(store.SetInt("highest", std::numeric_limits<int32_t>::max()));
        EXPECT_TRUE(store.SetInt("zero", 0));
        EXPECT_EQ(store.GetInt("DiffData"), 3) << "a write is visible at once";
    }
    // Starts after the first store is gone, so it hears only the reopening.
    LogCapture log;
    SettingsStore restarted(nested);
    EXPECT_EQ(restarted.GetInt("DiffData"), 3);
    EXPECT_EQ(restarted.GetInt("lowest"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(restarted.GetInt("highest"), std::numeric_limits<int32_t>::max());
    EXPECT_TRUE(restarted.HasKey("zero")) << "a key written as 0 is still a written key";
    EXPECT_EQ(restarted.GetInt("zero"), 0);
    EXPECT_TRUE(log.lines().empty());
}

TEST(SettingsStore, FileIsAHeaderThenKeysInSortedOrder) {
    ScopedDataDir dir;
    SettingsStore store(dir.data());
    // Saved in an order unlike the expected one. Sorting is by byte, so the capital D of
    // `DiffData` comes before the small letters. The `=` inside `a=b` is written as `\=`, which
    // leaves the first bare `=` on the line to split key from value.
    store.SetInt("sound", 1);
    store.SetInt("DiffData", -2);
    store.SetInt("day", 4);
    store.SetInt("a=b", 7);

    EXPECT_EQ(ReadBytes(store.path()),
              "morva-settings 1\n"
              "DiffData=-2\n"
              "a\\=b=7\n"
              "day=4\n"
              "sound=1\n");
    EXPECT_FALSE(fs::exists(dir.file(TempName()))) << "the temp file was renamed into place";
}

TEST(SettingsStore, KeysAreCaseSensitive) {
    ScopedDataDir dir;
    {
        SettingsStore store(dir.data());
        store.SetInt("Volume", 1);
        store.SetInt("volume", 2);
        EXPECT_FALSE(store.HasKey("VOLUME"));
    }
    SettingsStore restarted(dir.data());
    EXPECT_EQ(restarted.GetInt("Volume"), 1);
    EXPECT_EQ(restarted.GetInt("volume"), 2);
    EXPECT_EQ(restarted.GetInt("VOLUME"), 0);
}

// Each key would upset a naive line format: separators, backslashes, line breaks or nothing at
// all. `ends with \` matters because an unescaped backslash there would turn the separator after
// it into an escaped `=`. The `s` suffix on the last key keeps its NUL byte, where a plain C
// string would stop.
TEST(SettingsStore, KeysWithEscapedCharactersRoundTrip) {
    const std::vector<std::string> keys = {
        "a=b",          "==",      "back\\slash",     "ends with \\",   "\\=",     "line\nbreak",
        "\n",           "cr\rlf",  "looks\\nescaped", "=5",             "",        "space key ",
        "ключ",         "nul\0byte"s,
    };
    ScopedDataDir dir;
    {
        SettingsStore store(dir.data());
        // Adding 100 keeps every value distinct and above 0, so a lost key, which reads 0, can't
        // pass for the first one.
        for (size_t i = 0; i < keys.size(); ++i) ASSERT_TRUE(store.SetInt(keys[i], static_cast<int32_t>(i) + 100));
    }
    std::string text = ReadBytes(dir.file("settings.txt"));
    // 14 keys and the header make 15 line ends. A raw newline written from `line\nbreak` would
    // raise the count.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(keys.size()) + 1)
        << "one line per key, whatever the key holds:\n" << text;

    LogCapture log;
    SettingsStore restarted(dir.data());
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(restarted.GetInt(keys[i]), static_cast<int32_t>(i) + 100) << keys[i];
    // These keys would exist if `a=b` were split at its own `=`, or `back\slash` cut at its
    // backslash.
    EXPECT_EQ(restarted.GetInt("a"), 0);
    EXPECT_EQ(restarted.GetInt("back"), 0);
    EXPECT_TRUE(log.lines().empty());
}

TEST(SettingsStore, UnchangedValueIsNotWrittenAgain) {
    ScopedDataDir dir;
    SettingsStore store(dir.data());
    ASSERT_TRUE(store.SetInt("day", 2));
    EXPECT_EQ(store.writeCount(), 1);

    // Remove the file behind the store's back: a skipped write leaves it gone.
    fs::remove(store.path());
    EXPECT_TRUE(store.SetInt("day", 2));
    EXPECT_EQ(store.writeCount(), 1);
    EXPECT_FALSE(fs::exists(store.path()));

    // A changed value writes the file again, which also brings back the removed one.
    EXPECT_TRUE(store.SetInt("day", 3));
    EXPECT_EQ(store.writeCount(), 2);
    EXPECT_TRUE(store.SetInt("sound", 0)) << "0 on an absent key adds the key, so it is written";
    EXPECT_EQ(store.writeCount(), 3);
    // Read through a separate store, this shows that the save for `sound` kept `day` in the file
    // as well.
    EXPECT_EQ(SettingsStore(dir.data()).GetInt("day"), 3);
}

struct BadLineCase {
    // `what` becomes part of the test's name, so it may hold only letters, digits and underscores.
    // `line` carries no line end; the test adds it.
    const char* what;
    const char* line;
};

// GoogleTest finds this through the type's namespace, so it must stay beside the struct. Without
// it a failure would show the case as raw bytes.
void PrintTo(const BadLineCase& c, std::ostream* os) { *os << c.what << ": \"" << c.line << '"'; }

class SettingsStoreBadLine : public ::testing::TestWithParam<BadLineCase> {};

// The bad line sits between two good ones, so `omega` proves that reading goes on after the
// damage.
TEST_P(SettingsStoreBadLine, IsSkippedOnceReportedAndTheOriginalKept) {
    ScopedDataDir dir;
    const std::string original = std::string("morva-settings 1\nalpha=1\n") + GetParam().line + "\nomega=2\n";
    WriteBytes(dir.file("settings.txt"), original);

    LogCapture log;
    SettingsStore store(dir.data());
    EXPECT_EQ(store.GetInt("alpha"), 1);
    EXPECT_EQ(store.GetInt("omega"), 2);
    // `broken` is also what `bro\ken` would become if the unknown escape were simply dropped.
    EXPECT_FALSE(store.HasKey("broken"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
    EXPECT_TRUE(log.Contains("skipped 1 unreadable line in " + store.path().string())) << log.lines()[0].text;
    // The copy exists as soon as the store has opened, before any save could replace the damaged
    // file.
    EXPECT_EQ(ReadBytes(dir.file("settings.txt.bad-1")), original);

    // The next write drops the bad line; its copy stays.
    ASSERT_TRUE(store.SetInt("day", 1));
    EXPECT_EQ(ReadBytes(dir.file("settings.txt.bad-1")), original);
    // Forgets the first warning, so the empty log below speaks only for the restart, which reads
    // the rewritten file.
    log.Clear();
    SettingsStore restarted(dir.data());
    EXPECT_EQ(restarted.GetInt("alpha"), 1);
    EXPECT_EQ(restarted.GetInt("omega"), 2);
    EXPECT_TRUE(log.lines().empty());
}

// Values must be a plain decimal int32 with nothing around it: 2147483648 is one above the
// largest, -2147483649 one below the smallest. In `broken\=3` the only `=` belongs to the key, so
// no separator is left. `alpha=9` is well formed but repeats a key, so the earlier 1 stands and
// the repeat counts as the unreadable line.
INSTANTIATE_TEST_SUITE_P(
    Lines, SettingsStoreBadLine,
    ::testing::Values(BadLineCase{"NoEquals", "broken"},
                      BadLineCase{"UnknownEscape", "bro\\ken=3"},
                      BadLineCase{"BackslashAtEnd", "broken\\"},
                      BadLineCase{"OnlyEscapedEquals", "broken\\=3"},
                      BadLineCase{"EmptyValue", "broken="},
                      BadLineCase{"TrailingJunk", "broken=12x"},
                      BadLineCase{"TrailingSpace", "broken=12 "},
                      BadLineCase{"LeadingSpace", "broken= 12"},
                      BadLineCase{"PlusSign", "broken=+12"},
                      BadLineCase{"Hex", "broken=0x10"},
                      BadLineCase{"Fraction", "broken=1.5"},
                      BadLineCase{"AboveInt32", "broken=2147483648"},
                      BadLineCase{"BelowInt32", "broken=-2147483649"},
                      BadLineCase{"DuplicateKeyKeepsTheFirst", "alpha=9"}),
    [](const ::testing::TestParamInfo<BadLineCase>& info) { return std::string(info.param.what); });

TEST(SettingsStore, ManyBadLinesMakeOneWarningWithTheirCount) {
    ScopedDataDir dir;
    // The three bad lines are `nope`, `x=` and `y=zz`. The blank line is passed over without being
    // counted.
    WriteBytes(dir.file("settings.txt"), "morva-settings 1\r\nnope\r\nday=4\r\nx=\r\n\r\ny=zz\r\nsound=1\r\n");

    LogCapture log;
    SettingsStore store(dir.data());
    EXPECT_EQ(store.GetInt("day"), 4) << "Windows line ends are read too";
    EXPECT_EQ(store.GetInt("sound"), 1);
    EXPECT_EQ(CountWarnings(log), 1);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains("skipped 3 unreadable lines in " + store.path().string()));
    EXPECT_TRUE(fs::exists(dir.file("settings.txt.bad-1")));
}

struct UnusableFileCase {
    const char* what;
    // A `std::string` rather than a C string, because the binary case holds a NUL byte in the
    // middle.
    std::string bytes;
};

// Prints the name alone, since the bytes may not be printable.
void PrintTo(const UnusableFileCase& c, std::ostream* os) { *os << c.what; }

class SettingsStoreUnusableFile : public ::testing::TestWithParam<UnusableFileCase> {};

// Unlike a bad line, a wrong first line rejects the whole file: most cases hold a well-formed
// `day=1`, and it still must not be read.
TEST_P(SettingsStoreUnusableFile, IsMovedAsideAndTheGameStartsOnDefaults) {
    ScopedDataDir dir;
    WriteBytes(dir.file("settings.txt"), GetParam().bytes);

    LogCapture log;
    SettingsStore store(dir.data());
    EXPECT_EQ(store.GetInt("day"), 0);
    EXPECT_FALSE(store.HasKey("day"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
    EXPECT_TRUE(log.Contains(store.path().string()));
    EXPECT_TRUE(log.Contains("settings.txt.corrupt-1"));
    // Opening moves the file and writes no replacement; the path stays free until the next save.
    EXPECT_FALSE(fs::exists(store.path()));
    EXPECT_EQ(ReadBytes(dir.file("settings.txt.corrupt-1")), GetParam().bytes);

    ASSERT_TRUE(store.SetInt("day", 2));
    EXPECT_EQ(SettingsStore(dir.data()).GetInt("day"), 2);
    EXPECT_EQ(ReadBytes(dir.file("settings.txt.corrupt-1")), GetParam().bytes) << "the set-aside file is never touched";
}

// The binary literal is split after `\x7f` because a hex escape takes every hex digit that follows
// and would swallow the `E`. An empty file counts as unusable because it has no header, whereas a
// missing file is a normal first run.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsStoreUnusableFile,
    ::testing::Values(UnusableFileCase{"Binary", "\x7f" "ELF\0\x01\xff\xfe\nday=1\n"s},
                      UnusableFileCase{"NoHeader", "day=1\nsound=1\n"},
                      UnusableFileCase{"NewerVersion", "morva-settings 2\nday=1\n"},
                      UnusableFileCase{"HeaderWithSpaces", " morva-settings 1\nday=1\n"},
                      UnusableFileCase{"Empty", ""}),
    [](const ::testing::TestParamInfo<UnusableFileCase>& info) { return std::string(info.param.what); });

TEST(SettingsStore, EachDamagedLineIncidentKeepsItsOwnNumberedCopy) {
    ScopedDataDir dir;
    // A name without a number is not one of the store's numbered copies, and must come through
    // both incidents unchanged.
    WriteBytes(dir.file("settings.txt.bad"), "kept from an older version");
    const std::string first = "morva-settings 1\nday=1\nbroken\n";
    const std::string second = "morva-settings 1\nday=2\nalso broken\n";
    WriteBytes(dir.file("settings.txt"), first);
    {
        LogCapture log;
        SettingsStore store(dir.data());
        EXPECT_TRUE(log.Contains("kept as " + dir.file("settings.txt.bad-1").string()));
    }
    // Puts a second damaged file in place, so the next open has to choose a number again with
    // `bad-1` taken.
    WriteBytes(dir.file("settings.txt"), second);
    {
        LogCapture log;
        SettingsStore store(dir.data());
        EXPECT_EQ(store.GetInt("day"), 2);
        EXPECT_TRUE(log.Contains("kept as " + dir.file("settings.txt.bad-2").string()));
    }
    EXPECT_EQ(ReadBytes(dir.file("settings.txt.bad-1")), first);
    EXPECT_EQ(ReadBytes(dir.file("settings.txt.bad-2")), second);
    EXPECT_EQ(ReadBytes(dir.file("settings.txt.bad")), "kept from an older version");
}

TEST(SettingsStore, SavingThroughALinkedFileWritesItsTargetAndKeepsTheLink) {
    ScopedDataDir dir;
    const fs::path elsewhere = dir.root() / "synced" / "morva.txt";
    fs::create_directories(dir.data());
    fs::create_directories(elsewhere.parent_path());
    // The link is relative, so it resolves from the folder holding it: `data/../synced/morva.txt`
    // is the file at `elsewhere`.
    fs::create_symlink(fs::path("..") / "synced" / "morva.txt", dir.file("settings.txt"));
    {
        // The target does not exist yet: a first run, and the first save makes it.
        LogCapture log;
        SettingsStore store(dir.data());
        EXPECT_TRUE(log.lines().empty());
        ASSERT_TRUE(store.SetInt("day", 3));
    }
    // Renaming the temp file onto the link's own path would have replaced the link with a plain
    // file and left the target unwritten.
    EXPECT_TRUE(fs::is_symlink(dir.file("settings.txt")));
    EXPECT_EQ(ReadBytes(elsewhere), "morva-settings 1\nday=3\n");
    EXPECT_EQ(SettingsStore(dir.data()).GetInt("day"), 3);

    // A broken target is set aside beside itself; the link stays and leads to the fresh file.
    WriteBytes(elsewhere, "garbage");
    {
        LogCapture log;
        SettingsStore store(dir.data());
        EXPECT_EQ(store.GetInt("day"), 0);
        ASSERT_TRUE(store.SetInt("day", 4));
    }
    // The copy takes its name and folder from the target, not from the link.
    EXPECT_EQ(ReadBytes(WithName(elsewhere, "morva.txt.corrupt-1")), "garbage");
    EXPECT_TRUE(fs::is_symlink(dir.file("settings.txt")));
    EXPECT_EQ(ReadBytes(elsewhere), "morva-settings 1\nday=4\n");
}

// Uses a real second process, because temp file names differ only by process id.
TEST(SettingsStore, EachProcessWritesItsOwnTempFileAndStaleOnesAreRemoved) {
    ScopedDataDir dir;
    LogCapture quiet;  // the two stopped writes warn
    fs::create_directories(dir.data());
    // Another game process on the same folder dies between its write and its rename.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through `_exit`, which runs no destructors. A normal return would remove
    // the folder the parent still uses and carry on with the remaining tests twice.
    if (child == 0) {
        SettingsStore store(dir.data());
        // Makes the save stop once the temp file is written, leaving it behind as a crash at that
        // point would.
        store.SetFailBeforeRenameForTesting(true);
        store.SetInt("day", 9);
        ::_exit(0);
    }
    int status = 0;
    // Collecting the child also frees its process id; until then an ended child still counts as an
    // existing process.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const fs::path theirs = dir.file("settings.txt.tmp-" + std::to_string(child));
    EXPECT_EQ(ReadBytes(theirs), "morva-settings 1\nday=9\n");

    SettingsStore store(dir.data());
    store.SetFailBeforeRenameForTesting(true);
    // This save fails too, so at this point both temp files lie side by side and neither has
    // overwritten the other.
    EXPECT_FALSE(store.SetInt("day", 5));
    EXPECT_EQ(ReadBytes(dir.file(TempName())), "morva-settings 1\nday=5\n");
    EXPECT_EQ(ReadBytes(theirs), "morva-settings 1\nday=9\n") << "the other process's temp file is its own";

    store.SetFailBeforeRenameForTesting(false);
    // Only a save that succeeds tidies up: its own temp file becomes `settings.txt`, and the
    // child's is deleted.
    ASSERT_TRUE(store.SetInt("day", 6));
    EXPECT_FALSE(fs::exists(dir.file(TempName())));
    EXPECT_FALSE(fs::exists(theirs)) << "its process is gone, so the next save tidies it away";
    EXPECT_EQ(ReadBytes(store.path()), "morva-settings 1\nday=6\n");
}

// Numbers 1 and 2 are taken, so the broken file becomes `corrupt-3` and the older copies keep
// their bytes.
TEST(SettingsStore, SetAsideFileTakesTheFirstFreeNumber) {
    ScopedDataDir dir;
    WriteBytes(dir.file("settings.txt.corrupt-1"), "older one");
    WriteBytes(dir.file("settings.txt.corrupt-2"), "old one");
    WriteBytes(dir.file("settings.txt"), "garbage");

    LogCapture log;
    SettingsStore store(dir.data());
    EXPECT_EQ(ReadBytes(dir.file("settings.txt.corrupt-1")), "older one");
    EXPECT_EQ(ReadBytes(dir.file("settings.txt.corrupt-2")), "old one");
    EXPECT_EQ(ReadBytes(dir.file("settings.txt.corrupt-3")), "garbage");
    EXPECT_EQ(CountWarnings(log), 1);
}

TEST(SettingsStore, FileThatCannotBeReadIsMovedAside) {
    ScopedDataDir dir;
    // A folder where the file should be cannot be read as one, even by root.
    fs::create_directories(dir.file("settings.txt") / "inside");

    LogCapture log;
    SettingsStore store(dir.data());
    EXPECT_EQ(store.GetInt("day"), 0);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(CountWarnings(log), 1);
    // The folder is moved whole, contents included, which frees the path for the save that
    // follows.
    EXPECT_TRUE(fs::is_directory(dir.file("settings.txt.corrupt-1") / "inside"));
    EXPECT_TRUE(store.SetInt("day", 5));
    EXPECT_EQ(SettingsStore(dir.data()).GetInt("day"), 5);
}

TEST(SettingsStore, WriteInterruptedBeforeTheRenameKeepsTheOldFile) {
    ScopedDataDir dir;
    {
        SettingsStore store(dir.data());
        store.SetInt("day", 1);
        store.SetInt("sound", 1);
        store.SetFailBeforeRenameForTesting(true);

        LogCapture log;
        // The save reports failure although the new value is kept in memory, so the return value
        // tells only whether the disk has it.
        EXPECT_FALSE(store.SetInt("day", 5));
        EXPECT_EQ(CountWarnings(log), 1);
        EXPECT_EQ(store.GetInt("day"), 5) << "the game goes on with the new value";
        // The two earlier saves count; the stopped one does not.
        EXPECT_EQ(store.writeCount(), 2);
        EXPECT_EQ(ReadBytes(dir.file(TempName())), "morva-settings 1\nday=5\nsound=1\n");
    }

    LogCapture log;
    SettingsStore restarted(dir.data());
    // The restart reads `settings.txt`, where `day` is still 1, and not the 5 waiting in the
    // leftover temp file.
    EXPECT_EQ(restarted.GetInt("day"), 1);
    EXPECT_EQ(restarted.GetInt("sound"), 1);
    EXPECT_TRUE(log.lines().empty()) << "a stale temp file is not reported";

    ASSERT_TRUE(restarted.SetInt("night", 3));
    EXPECT_FALSE(fs::exists(dir.file(TempName())));
    // `day=1` shows that the leftover was overwritten and not picked up by the new save.
    EXPECT_EQ(ReadBytes(restarted.path()), "morva-settings 1\nday=1\nnight=3\nsound=1\n");
}

TEST(SettingsStore, FailedWriteIsRetriedEvenForTheSameValue) {
    ScopedDataDir dir;
    SettingsStore store(dir.data());
    store.SetFailBeforeRenameForTesting(true);
    LogCapture log;
    // Memory holds 2 from here on. Comparing the next call with memory alone would skip it and the
    // value would never be saved.
    EXPECT_FALSE(store.SetInt("day", 2));
    EXPECT_EQ(store.writeCount(), 0);
    EXPECT_EQ(CountWarnings(log), 1);

    store.SetFailBeforeRenameForTesting(false);
    EXPECT_TRUE(store.SetInt("day", 2)) << "the disk still lacks the value, so it is written";
    EXPECT_EQ(store.writeCount(), 1);
    EXPECT_EQ(SettingsStore(dir.data()).GetInt("day"), 2);
}

TEST(SettingsStore, WriteToAnUnusableFolderFailsWithOneWarning) {
    ScopedDataDir dir;
    // With a plain file at `data`, no folder can be made below it. This fails for root as well,
    // where denying permissions would not.
    WriteBytes(dir.data(), "a file where the folder should be");
    SettingsStore store(dir.data() / "morva");

    // Started after the store is opened, so the one line counted comes from the failed save.
    LogCapture log;
    EXPECT_FALSE(store.SetInt("day", 2));
    EXPECT_EQ(store.GetInt("day"), 2);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
    EXPECT_TRUE(log.Contains(store.path().string()));
    EXPECT_EQ(store.writeCount(), 0);
}

// Sets or clears the data folder variables for one test and puts them back after.
class ScopedEnv {
public:
    // Copies each value, since the pointer from `getenv` may go stale once the variable is
    // changed. An unset variable is stored as `nullopt`, apart from one set to an empty string.
    ScopedEnv() {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    ~ScopedEnv() {
        // Matches by position: `saved_[i]` belongs to `kNames[i]`, as the constructor pushed them
        // in that order.
        for (size_t i = 0; i < std::size(kNames); ++i) Set(kNames[i], saved_[i]);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

    // `nullopt` removes the variable, while an empty string sets it to empty. The environment
    // belongs to the whole process, so a change lasts until it is put back.
    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }

    static constexpr const char* kNames[] = {"MORVA_DATA_DIR", "XDG_DATA_HOME", "HOME"};

private:
    std::vector<std::optional<std::string>> saved_;
};

struct DataDirCase {
    const char* what;
    const char* explicitDir;
    // `nullopt` stands for unset and `""` for set but empty; the cases need both.
    std::optional<std::string> morvaDataDir, xdgDataHome, home;
    const char* expected;
    // Must stay last: the rows are filled by position, and only trailing members can be left out
    // to take their default.
    const char* folder = "morva";  // the app's data folder name
};

TEST(SettingsStore, DataFolderFollowsExplicitThenEnvironmentThenLocalFolder) {
    const std::vector<DataDirCase> cases = {
        {"explicit beats everything", "/given", "/morva", "/xdg", "/home/p", "/given"},
        {"MORVA_DATA_DIR beats XDG and HOME", "", "/morva", "/xdg", "/home/p", "/morva"},
        {"XDG_DATA_HOME beats HOME", "", std::nullopt, "/xdg", "/home/p", "/xdg/morva"},
        {"HOME alone", "", std::nullopt, std::nullopt, "/home/p", "/home/p/.local/share/morva"},
        {"nothing set", "", std::nullopt, std::nullopt, std::nullopt, "./morva-data"},
        {"empty variables count as unset", "", "", "", "/home/p", "/home/p/.local/share/morva"},
        {"relative XDG_DATA_HOME is ignored", "", std::nullopt, "rel/xdg", "/home/p", "/home/p/.local/share/morva"},
        {"relative MORVA_DATA_DIR is used as given", "", "saves", "/xdg", "/home/p", "saves"},
        {"XDG folder named by the app", "", std::nullopt, "/xdg", "/home/p", "/xdg/teddyhunt", "teddyhunt"},
        {"HOME folder named by the app", "", std::nullopt, std::nullopt, "/home/p", "/home/p/.local/share/teddyhunt",
         "teddyhunt"},
        {"local folder named by the app", "", std::nullopt, std::nullopt, std::nullopt, "./teddyhunt-data", "teddyhunt"},
        {"an unnamed app", "", std::nullopt, std::nullopt, "/home/p", "/home/p/.local/share/app", ""},
    };
    // Lives outside the loop, so the real environment returns once, after the last case, even if a
    // check fails.
    ScopedEnv restore;
    for (const auto& c : cases) {
        // All three are set for every case, so nothing leaks in from the row before.
        ScopedEnv::Set("MORVA_DATA_DIR", c.morvaDataDir);
        ScopedEnv::Set("XDG_DATA_HOME", c.xdgDataHome);
        ScopedEnv::Set("HOME", c.home);
        // Compares path text only; none of these folders has to exist.
        EXPECT_EQ(SettingsStore::ResolveDataDir(c.explicitDir, c.folder), fs::path(c.expected)) << c.what;
    }
}

TEST(SettingsStore, ScriptSettingsGoThroughTheGlobalStore) {
    ScopedDataDir dir;
    SettingsStore::OpenGlobal(dir.data());
    SetSetting("DiffData", 2);
    EXPECT_EQ(GetSetting("DiffData"), 2);
    EXPECT_EQ(SettingsStore::Global().path(), dir.data() / "settings.txt");
    // A second store sees the value while the global one is still open, so the save did not wait
    // for closing.
    EXPECT_EQ(SettingsStore(dir.data()).GetInt("DiffData"), 2) << "saved at once";

    // Opening another folder replaces the global store. Its 0 shows that no value is carried over,
    // and the 2 after switching back comes from the first folder's file.
    SettingsStore::OpenGlobal(dir.root() / "other");
    EXPECT_EQ(GetSetting("DiffData"), 0);
    SettingsStore::OpenGlobal(dir.data());
    EXPECT_EQ(GetSetting("DiffData"), 2);
}

}  // namespace
}  // namespace morva
