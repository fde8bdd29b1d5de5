// Sound clips: the synthesiser, WAV files and where clips are looked up.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "audio_fixture.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/sound_synth.h"
#include "engine/core/world.h"

namespace morva {
namespace {

using nlohmann::json;

using testing::Synth;

// Counts sign changes between neighbouring samples. Zero counts as positive, so {-1, 0, 1} gives
// one crossing and {1, 0, 1} none. The loop starts at 1, so an empty or one-sample vector gives 0.
int ZeroCrossings(const std::vector<int16_t>& s) {
    int n = 0;
    for (size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

TEST(SoundSynth, SameDescriptionGivesTheSameSamplesAndTheSeedChangesNoise) {
    json creak = json::parse(R"({"synth": "creak", "seconds": 0.5, "seed": 4})");
    EXPECT_EQ(Synth(creak), Synth(creak));
    json noise = {{"synth", "noise"}, {"seconds", 0.1}, {"seed", 1}};
    // Only the seed differs between the two calls, so unequal samples can come from nothing else.
    auto a = Synth(noise);
    noise["seed"] = 2;
    EXPECT_NE(a, Synth(noise));
}

TEST(SoundSynth, ClipsOfOneDescriptionShareTheirSamplesAcrossWorlds) {
    json creak = json::parse(R"({"synth": "creak", "seconds": 0.3, "seed": 11})");
    std::string error;
    auto first = AudioClip::FromDefinition(creak, "", error);
    auto second = AudioClip::FromDefinition(creak, "", error);
    ASSERT_TRUE(first && second) << error;
    EXPECT_EQ(first->samples(), Synth(creak));
    // Comparing the data pointers, not the values, shows that the two clips hold one buffer and
    // not two equal copies.
    EXPECT_EQ(first->samples().data(), second->samples().data());
    // Dropping one owner must leave the shared samples alive for the other.
    first.reset();
    EXPECT_EQ(second->samples(), Synth(creak));
    // A changed seed makes a different description, which must get a buffer of its own.
    creak["seed"] = 12;
    auto other = AudioClip::FromDefinition(creak, "", error);
    ASSERT_TRUE(other) << error;
    EXPECT_NE(other->samples().data(), second->samples().data());
}

TEST(SoundSynth, ToneHasItsLengthPitchAndEnvelope) {
    auto s = Synth({{"synth", "tone"}, {"seconds", 0.5}, {"frequency", 200}, {"volume", 0.5}, {"attack", 0.05},
                    {"release", 0.1}});
    ASSERT_EQ(s.size(), static_cast<size_t>(kSynthSampleRate / 2));
    EXPECT_NEAR(ZeroCrossings(s), 200, 4);  // two crossings a cycle, 100 cycles
    int peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    // Half of full scale is about 16383, so the loudest sample may lie between roughly 16184 and
    // 16583.
    EXPECT_NEAR(peak, 0.5 * 32767, 200);
    EXPECT_LT(std::abs(s[10]), 200);          // still in the attack
    EXPECT_LT(std::abs(s.back()), 100);       // released to silence
}

TEST(SoundSynth, ThumpFallsInPitchAndLayersMixToTheLongest) {
    auto thump = Synth({{"synth", "thump"}, {"seconds", 0.4}, {"frequency", 200}, {"frequencyEnd", 50}, {"sustain", 1}, {"decay", 0}});
    const size_t half = thump.size() / 2;
    std::vector<int16_t> first(thump.begin(), thump.begin() + half), second(thump.begin() + half, thump.end());
    // A straight glide from 200 to 50 Hz would average 162.5 Hz, then 87.5 Hz: about 65 crossings
    // against 35, which is less than double. The check therefore also needs the pitch to fall
    // faster early on.
    EXPECT_GT(ZeroCrossings(first), 2 * ZeroCrossings(second));
    auto mix = Synth(json::parse(R"({"layers": [{"synth": "thump", "seconds": 0.3}, {"synth": "noise", "seconds": 0.05}]})"));
    // The mix lasts as long as its 0.3 s layer. Layers joined end to end would give 0.35 s, and a
    // mix cut to the shortest 0.05 s.
    EXPECT_EQ(mix.size(), static_cast<size_t>(std::lround(0.3 * kSynthSampleRate)));
}

TEST(SoundSynth, BrokenDescriptionsAreRefusedWithWhatToWrite) {
    struct Case {
        const char* description;
        const char* message;
    };
    // Each message is a fragment that the error must contain, so the wording around it may change
    // without breaking the test.
    const Case cases[] = {
        {R"({"synth": "bell", "seconds": 1})", "\"synth\" must be"},
        {R"({"synth": "tone"})", "\"seconds\" is required"},
        {R"({"synth": "tone", "seconds": 100})", "\"seconds\" must be from"},
        {R"({"synth": "tone", "seconds": 1, "pitch": 3})", "unknown key \"pitch\""},
        {R"({"synth": "tone", "seconds": 1, "wave": "pulse"})", "\"wave\" must be"},
        {R"({"synth": "tone", "seconds": 1, "volume": 2})", "\"volume\" must be from"},
        {R"({"layers": [], "seconds": 1})", "\"layers\" must be"},
        {R"({"layers": [{"synth": "noise"}]})", "layer 0: \"seconds\" is required"},
        {R"([1, 2])", "must be an object"},
    };
    for (const Case& c : cases) {
        // Fresh for every case, so a message left by an earlier case cannot satisfy a later one.
        std::vector<int16_t> samples;
        std::string error;
        EXPECT_FALSE(SynthesizeSound(json::parse(c.description), samples, error)) << c.description;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.description << " -> " << error;
    }
}

TEST(SoundFiles, WavDecodesPcmOfEightAndSixteenBits) {
    World world;
    world.SetContentDir(MORVA_TEST_DATA_DIR "/fixtures");
    auto* click = world.assets().Load<AudioClip>("click");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->channels, 2);
    EXPECT_EQ(click->sampleRate, 8000);
    // The samples of both channels are interleaved: six values make three stereo frames, which is
    // why the length below is 3 / 8000 s and not 6 / 8000 s.
    EXPECT_EQ(click->samples(), (std::vector<int16_t>{1000, -1000, 32767, -32768, 0, 5}));
    EXPECT_FLOAT_EQ(click->length(), 3.0f / 8000);
    auto* beep = world.assets().Load<AudioClip>("beep8");
    ASSERT_NE(beep, nullptr);
    // Eight-bit WAV samples are unsigned with silence at 128. They are centred and then scaled by
    // 256, so a byte of 255 becomes 127 * 256 = 32512 and a byte of 0 becomes -32768.
    EXPECT_EQ(beep->samples(), (std::vector<int16_t>{0, 127 << 8, -128 << 8, 0}));
}

TEST(SoundFiles, BrokenFilesAreRefused) {
    std::string error;
    // The RIFF tag is right but the form type is AVI, so the reader has to check both.
    EXPECT_EQ(AudioClip::FromWav({'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}, error), nullptr);
    EXPECT_NE(error.find("not a RIFF WAVE"), std::string::npos);
    // The bytes start with the genuine Ogg page marker, so the refusal must come from reading
    // further than the marker.
    EXPECT_EQ(AudioClip::FromOgg({'O', 'g', 'g', 'S', 1, 2, 3}, error), nullptr);
    EXPECT_NE(error.find("not an Ogg Vorbis"), std::string::npos);
}

TEST(SoundFiles, ClipsComeFromContentDescriptionsOrFilesByPlainNameOnly) {
    World world;
    world.SetContentDir(MORVA_TEST_DATA_DIR "/fixtures");
    auto* hiss = world.assets().Load<AudioClip>("hiss");
    ASSERT_NE(hiss, nullptr);
    EXPECT_NEAR(hiss->length(), 0.25f, 1e-3f);
    std::string error;
    // The name is refused for its path parts, with a message different from the one for a plain
    // name that is not found.
    EXPECT_EQ(world.assets().Load("sound", "../sounds/hiss", error), nullptr);
    EXPECT_NE(error.find("not a plain file name"), std::string::npos);
    EXPECT_EQ(world.assets().Load("sound", "nothingHere", error), nullptr);
    EXPECT_NE(error.find("no sound \"nothingHere\""), std::string::npos);
    // A definition may point at a file in the sounds folder, by plain name only.
    auto fromFile = AudioClip::FromDefinition({{"file", "click.wav"}}, world.contentDir(), error);
    ASSERT_TRUE(fromFile) << error;
    EXPECT_EQ(fromFile->channels, 2);
    EXPECT_EQ(AudioClip::FromDefinition({{"file", "../../etc/passwd"}}, world.contentDir(), error), nullptr);
}

}  // namespace
}  // namespace morva
