// Synthesised sounds kept on disk: a later run reads them back, and a file that
// is stale, damaged or not a sound file at all is never used, only made again.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <nlohmann/json.hpp>

#include "audio_fixture.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/sound_cache.h"
#include "engine/audio/sound_synth.h"
#include "engine/core/log.h"

namespace morva {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using testing::Synth;

// A file that cannot be opened reads as an empty string, so callers that need real content must
// check for it.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
// The stream is a temporary: it closes at the end of the statement, so the bytes are on file
// before the next read.
void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Gives each test an empty cache folder of its own. The folder setting and the sounds already made
// are shared by the whole process, so both are reset before and after each test.
class SoundDiskCache : public ::testing::Test {
protected:
    SoundDiskCache() {
        static int counter = 0;
        // The process id keeps test processes running side by side apart, and the counter
        // separates the tests within one process.
        root_ = fs::temp_directory_path() /
                ("morva-soundcache-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        // Clears what an earlier process with the same id may have left. The folder is not created
        // here, so the cache has to make it when it first writes.
        fs::remove_all(root_);
        SoundCache::SetFolder(root_ / "sounds");
        AudioClip::ForgetMadeSounds();
    }
    ~SoundDiskCache() override {
        SoundCache::SetFolder("");
        AudioClip::ForgetMadeSounds();
        // With an error code, a failed delete is ignored instead of throwing out of the
        // destructor.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // Makes the clip as a fresh run would: nothing made in this process yet.
    std::vector<int16_t> MakeInAFreshRun(const json& description) {
        // Without this the clip could share samples still known in memory, and the disk file would
        // not be put to the test.
        AudioClip::ForgetMadeSounds();
        std::string error;
        auto clip = AudioClip::FromDefinition(description, "", error);
        EXPECT_TRUE(clip) << error;
        return clip ? clip->samples() : std::vector<int16_t>{};
    }
    fs::path root_;
};

TEST_F(SoundDiskCache, ALaterRunReadsTheSamplesTheFirstOneMade) {
    const json creak = json::parse(R"({"synth": "creak", "seconds": 0.4, "seed": 77})");
    // The key is the description's JSON text. The library keeps object keys sorted, so the order
    // in which they were written does not matter.
    const fs::path file = SoundCache::FileFor(creak.dump());
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.parent_path(), root_ / "sounds");
    // The counter runs for the whole process, so the tests compare against a starting value.
    // Direct calls to Synth do not raise it.
    const size_t before = AudioClip::soundsSynthesised();
    EXPECT_EQ(MakeInAFreshRun(creak), Synth(creak));
    EXPECT_EQ(AudioClip::soundsSynthesised(), before + 1);
    EXPECT_TRUE(fs::exists(file));
    LogCapture log;
    EXPECT_EQ(MakeInAFreshRun(creak), Synth(creak));
    EXPECT_EQ(MakeInAFreshRun(creak), Synth(creak));
    EXPECT_EQ(AudioClip::soundsSynthesised(), before + 1);
    // Reading a good file back must be silent; only damage is worth a warning.
    EXPECT_TRUE(log.lines().empty());
    // Another description has a file of its own.
    const json other = json::parse(R"({"synth": "creak", "seconds": 0.4, "seed": 78})");
    EXPECT_NE(SoundCache::FileFor(other.dump()), file);
    EXPECT_EQ(MakeInAFreshRun(other), Synth(other));
    EXPECT_EQ(AudioClip::soundsSynthesised(), before + 2);
}

TEST_F(SoundDiskCache, AStaleOrDamagedFileIsNeverUsedButMadeAgainAndWrittenBack) {
    const json thud = json::parse(R"({"layers": [{"synth": "thump", "seconds": 0.2}, {"synth": "noise", "seconds": 0.05, "seed": 3}]})");
    const json tone = json::parse(R"({"synth": "tone", "seconds": 0.1, "frequency": 300})");
    struct Damage {
        const char* name;
        // Builds the bad content from the file's good bytes or from the valid file of another
        // description.
        std::function<std::string(const std::string& good, const std::string& another)> make;
        // False only for the intact file of another description, which is replaced without a
        // warning.
        bool warns;
    };
    const Damage damages[] = {
        {"a sample flipped", [](const std::string& g, const std::string&) { std::string b = g; b[b.size() - 7] ^= 0x5a; return b; }, true},
        {"cut short", [](const std::string& g, const std::string&) { return g.substr(0, g.size() / 2); }, true},
        {"cut inside its header", [](const std::string& g, const std::string&) { return g.substr(0, 10); }, true},
        {"trailing bytes", [](const std::string& g, const std::string&) { return g + "xyz"; }, true},
        {"not a sound file", [](const std::string&, const std::string&) { return std::string("{\"hello\": 1}"); }, true},
        {"empty", [](const std::string&, const std::string&) { return std::string(); }, true},
        {"another description's file", [](const std::string&, const std::string& a) { return a; }, false},
    };
    const fs::path file = SoundCache::FileFor(thud.dump());
    // The tone must be made first so that its file exists to be copied over the thud's.
    MakeInAFreshRun(tone);
    const std::string another = ReadBytes(SoundCache::FileFor(tone.dump()));
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        // Puts a good file in place. From the second round on, this reads the file the previous
        // round restored.
        MakeInAFreshRun(thud);
        const std::string good = ReadBytes(file);
        ASSERT_FALSE(good.empty());
        WriteBytes(file, damage.make(good, another));
        // Taken after the good run, so the count covers just the run that meets the damaged file.
        const size_t before = AudioClip::soundsSynthesised();
        {
            LogCapture log;
            EXPECT_EQ(MakeInAFreshRun(thud), Synth(thud));
            EXPECT_EQ(log.Contains("making the sound again"), damage.warns);
        }
        EXPECT_EQ(AudioClip::soundsSynthesised(), before + 1);
        EXPECT_EQ(ReadBytes(file), good);  // written back whole
        // Another fresh run with the count unchanged proves that the rewritten file is accepted.
        EXPECT_EQ(MakeInAFreshRun(thud), Synth(thud));
        EXPECT_EQ(AudioClip::soundsSynthesised(), before + 1);
    }
}

TEST_F(SoundDiskCache, WithoutAFolderNothingIsWritten) {
    SoundCache::SetFolder("");
    const json creak = json::parse(R"({"synth": "creak", "seconds": 0.2, "seed": 5})");
    EXPECT_TRUE(SoundCache::FileFor(creak.dump()).empty());
    const size_t before = AudioClip::soundsSynthesised();
    EXPECT_EQ(MakeInAFreshRun(creak), Synth(creak));
    EXPECT_EQ(MakeInAFreshRun(creak), Synth(creak));
    // With memory forgotten before each run and no file to read, both runs have to synthesise.
    EXPECT_EQ(AudioClip::soundsSynthesised(), before + 2);
    // The fixture only names its folder, so its absence shows that nothing was written there.
    EXPECT_FALSE(fs::exists(root_));
}

}  // namespace
}  // namespace morva
