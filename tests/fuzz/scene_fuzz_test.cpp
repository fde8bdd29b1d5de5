// Broken scene files never crash or hang the game: a corpus of mutated copies
// of the shipped scenes and the door demo fixture, made from a fixed seed (truncations, wrong types, huge
// numbers, deep nesting, long chains of children, invalid UTF-8, keys written
// twice, bad references, far geometry, flipped bytes, one very large file),
// each loaded in this process as the game loads a scene. Every case must load
// or fail with a clear message: lines that start with the file's name, few and
// short; a scene that loads runs for a second. A failing case prints its
// number and mutation; MORVA_FUZZ_KEEP=DIR keeps the corpus files there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/core/world.h"

namespace morva {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr uint64_t kSeed = 20261225;
constexpr int kCases = 300;
// Stands in for text that JSON values cannot hold (1e309, raw bytes, deep nests); replaced after dumping.
constexpr const char* kSlot = "\"@@fuzz-slot@@\"";

struct Scene {
    std::string name;
    std::string text;
    json doc;
    std::string contentDir;  // where its clips and sounds are found; "" for the game's content
};

struct Case {
    std::string mutation;
    std::string scene;
    std::string text;
};

class Corpus {
public:
    explicit Corpus(uint64_t seed) : rng_(seed) {
        const std::string content = MORVA_DEFAULT_CONTENT_DIR, fixtures = MORVA_TEST_DATA_DIR "/fixtures";
        // The house is large and slow to load; the small scenes take most of the cases.
        for (const auto& [dir, name] : {std::pair{content, "Splash"}, std::pair{content, "Menu"},
                                        std::pair{content, "EndScene"}, std::pair{fixtures, "DoorDemo"},
                                        std::pair{content, "Menu"}, std::pair{content, "Scene"}}) {
            std::ifstream in(fs::path(dir) / "scenes" / (std::string(name) + ".json"), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            scenes_.push_back({name, text.str(), json::parse(text.str(), nullptr, true, true),
                               dir == content ? std::string() : dir});
        }
    }

    // The content folder the scene named `scene` loads its clips and sounds from.
    const std::string& ContentDirOf(const std::string& scene) const {
        for (const Scene& s : scenes_)
            if (s.name == scene) return s.contentDir;
        static const std::string gameContent;
        return gameContent;
    }

    Case Make(int index) {
        const Scene& scene = scenes_[Pick(scenes_.size())];
        if (index == kCases / 2) return Large(scene);
        using Mutation = Case (Corpus::*)(const Scene&);
        static const Mutation mutations[] = {
            &Corpus::Truncate,   &Corpus::WrongType, &Corpus::HugeNumber,   &Corpus::DeepNesting,
            &Corpus::LongChain,  &Corpus::BadUtf8,   &Corpus::DuplicateKey, &Corpus::BadReference,
            &Corpus::FarGeometry, &Corpus::FlipBytes,
        };
        return (this->*mutations[Pick(std::size(mutations))])(scene);
    }

private:
    size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
    template <class T>
    const T& PickOf(const std::vector<T>& items) { return items[Pick(items.size())]; }

    // Every value of the scene with its pointer, filtered.
    std::vector<json::json_pointer> Nodes(const json& doc, const std::function<bool(const json&)>& keep) {
        std::vector<json::json_pointer> out;
        std::function<void(const json&, const json::json_pointer&)> walk = [&](const json& v, const json::json_pointer& at) {
            if (!at.empty() && keep(v)) out.push_back(at);
            if (v.is_object())
                for (auto it = v.begin(); it != v.end(); ++it) walk(*it, at / it.key());
            else if (v.is_array())
                for (size_t i = 0; i < v.size(); ++i) walk(v[i], at / i);
        };
        walk(doc, json::json_pointer());
        return out;
    }

    // The scene with the value at one pointer replaced by raw text.
    static std::string Splice(json doc, const json::json_pointer& at, const std::string& raw) {
        doc[at] = "@@fuzz-slot@@";
        std::string text = doc.dump(1);
        text.replace(text.find(kSlot), std::string(kSlot).size(), raw);
        return text;
    }

    Case Truncate(const Scene& s) {
        return {"truncated", s.name, s.text.substr(0, Pick(s.text.size()))};
    }

    Case WrongType(const Scene& s) {
        static const std::vector<json> values = {"x", 1, -7.5, true, nullptr, json::array(), json::object(),
                                                 json::array({1, 2}), json{{"a", 1}}, ""};
        auto nodes = Nodes(s.doc, [](const json&) { return true; });
        json doc = s.doc;
        const auto& at = PickOf(nodes);
        json replacement = PickOf(values);
        if (replacement.type() == doc[at].type()) replacement = "wrong";
        doc[at] = replacement;
        return {"wrong type at " + at.to_string(), s.name, doc.dump(1)};
    }

    Case HugeNumber(const Scene& s) {
        static const std::vector<std::string> numbers = {"1e309", "-1e309", "1e39", "-1e39", "1e300", "3.5e38",
                                                         "18446744073709551616", "9223372036854775807",
                                                         "-2147483649", "2147483648", "1e-400", "-0"};
        auto nodes = Nodes(s.doc, [](const json& v) { return v.is_number(); });
        const auto& at = PickOf(nodes);
        const std::string& n = PickOf(numbers);
        return {"number " + n + " at " + at.to_string(), s.name, Splice(s.doc, at, n)};
    }

    Case DeepNesting(const Scene& s) {
        static const std::vector<size_t> depths = {200, 257, 300, 5000, 60000, 1000000};
        auto nodes = Nodes(s.doc, [](const json&) { return true; });
        const auto& at = PickOf(nodes);
        const size_t depth = PickOf(depths);
        const bool objects = Pick(2) == 0;
        std::string nest;
        nest.reserve(depth * 6 + 8);
        for (size_t i = 0; i < depth; ++i) nest += objects ? "{\"a\":" : "[";
        nest += "1";
        for (size_t i = 0; i < depth; ++i) nest += objects ? '}' : ']';
        return {std::to_string(depth) + " nested " + (objects ? "objects" : "arrays") + " at " + at.to_string(), s.name,
                Splice(s.doc, at, nest)};
    }

    Case LongChain(const Scene& s) {
        static const std::vector<size_t> lengths = {60, 125, 126, 200, 5000, 10000};
        const size_t length = PickOf(lengths);
        std::string chain;
        for (size_t i = 0; i < length; ++i) chain += "{\"name\": \"Link" + std::to_string(i) + "\", \"children\": [";
        chain += "{\"name\": \"End\"}";
        for (size_t i = 0; i < length; ++i) chain += "]}";
        json doc = s.doc;
        doc["objects"].push_back("@@fuzz-slot@@");
        std::string text = doc.dump(1);
        text.replace(text.find(kSlot), std::string(kSlot).size(), chain);
        return {"chain of " + std::to_string(length) + " children", s.name, text};
    }

    Case BadUtf8(const Scene& s) {
        static const std::vector<std::string> strings = {"\"Hall\xff\xfe\"", "\"\xc0\xaf\"", "\"\xed\xa0\x80\"",
                                                         "\"\\ud800\"", "\"ok\xe2\x82\"", "\"\\u0000\""};
        auto nodes = Nodes(s.doc, [](const json& v) { return v.is_string(); });
        const auto& at = PickOf(nodes);
        return {"bad text at " + at.to_string(), s.name, Splice(s.doc, at, PickOf(strings))};
    }

    Case DuplicateKey(const Scene& s) {
        auto nodes = Nodes(s.doc, [](const json& v) { return v.is_object() && !v.empty(); });
        const auto& at = PickOf(nodes);
        const json& object = s.doc[at];
        std::string text = object.dump();
        const std::string key = object.begin().key();
        text.insert(1, json(key).dump() + ": " + object.begin()->dump() + ", ");
        return {"key \"" + key + "\" twice at " + at.to_string(), s.name, Splice(s.doc, at, text)};
    }

    Case BadReference(const Scene& s) {
        static const std::vector<std::string> paths = {"./", "House/", "House//Hall", "/House", "template:",
                                                       "./..", "Nav99", "a/b/c/d/e/f", "."};
        // String fields of components other than their type: where references live.
        auto nodes = Nodes(s.doc, [](const json& v) { return v.is_string(); });
        std::erase_if(nodes, [](const json::json_pointer& p) {
            const std::string text = p.to_string();
            return text.find("/components/") == std::string::npos || text.ends_with("/type");
        });
        if (nodes.empty()) return WrongType(s);
        json doc = s.doc;
        const auto& at = PickOf(nodes);
        const std::string& path = PickOf(paths);
        doc[at] = path;
        return {"reference \"" + path + "\" at " + at.to_string(), s.name, doc.dump(1)};
    }

    Case FarGeometry(const Scene& s) {
        static const std::vector<json> places = {{1e7, 0, 1e7}, {1e4, 0, 1e4}, {3e38, 0, 0}, {-1e5, 1e5, 0}, {0, -2e3, 0}};
        json doc = s.doc;
        const json& at = PickOf(places);
        json box = {{"name", "FarCrate"}, {"static", true}, {"position", at},
                    {"components", json::array({{{"type", "BoxCollider"}, {"size", {2, 2, 2}}}})}};
        doc["objects"].push_back(box);
        return {"static box at " + at.dump(), s.name, doc.dump(1)};
    }

    Case FlipBytes(const Scene& s) {
        std::string text = s.text;
        const size_t flips = 1 + Pick(8);
        for (size_t i = 0; i < flips; ++i) text[Pick(text.size())] = static_cast<char>(Pick(256));
        return {std::to_string(flips) + " flipped bytes", s.name, text};
    }

    // About 50 MB: a wrongly typed value that is one huge string.
    Case Large(const Scene& s) {
        json doc = s.doc;
        json holder = {{"name", "Huge"}, {"components", json::array({{{"type", "BoxCollider"}, {"isTrigger", "@@fuzz-slot@@"}}})}};
        doc["objects"].push_back(holder);
        std::string text = doc.dump(1);
        text.replace(text.find(kSlot), std::string(kSlot).size(), "\"" + std::string(50u << 20, 'x') + "\"");
        return {"a 50 MB string", s.name, text};
    }

    std::mt19937_64 rng_;
    std::vector<Scene> scenes_;
};

// A message a player or a content author can act on: every line names the file, and there are few, short ones.
::testing::AssertionResult IsClearError(const std::string& error, const std::string& file) {
    if (error.empty()) return ::testing::AssertionFailure() << "a failed load without a message";
    if (error.size() > 16000) return ::testing::AssertionFailure() << error.size() << " bytes of message";
    std::istringstream lines(error);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        if (line.rfind(file + ": ", 0) != 0) return ::testing::AssertionFailure() << "a line without the file: " << line;
        if (line.size() > 1200) return ::testing::AssertionFailure() << "a line of " << line.size() << " bytes";
    }
    if (count > 20) return ::testing::AssertionFailure() << count << " lines";
    return ::testing::AssertionSuccess();
}

TEST(MutatedScenes, EachLoadsOrFailsWithAClearMessageAndNeverCrashes) {
    const fs::path work = fs::temp_directory_path() / ("morva-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(work / "data");
    const char* keep = std::getenv("MORVA_FUZZ_KEEP");
    const fs::path out = keep && *keep ? fs::path(keep) : work / "corpus";
    fs::create_directories(out);
    SettingsStore::OpenGlobal(work / "data");

    // Another seed explores further (MORVA_FUZZ_SEED=N); the test runs on the fixed one.
    const char* seedText = std::getenv("MORVA_FUZZ_SEED");
    const uint64_t seed = seedText && *seedText ? std::strtoull(seedText, nullptr, 10) : kSeed;
    Corpus corpus(seed);
    int loaded = 0, refused = 0;
    for (int i = 0; i < kCases; ++i) {
        Case c = corpus.Make(i);
        // The file keeps the scene's name, as the game would load it.
        const fs::path file = out / ("case-" + std::to_string(i)) / (c.scene + ".json");
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << c.text;
        SCOPED_TRACE("case " + std::to_string(i) + " (seed " + std::to_string(seed) + "): " + c.scene + ", " +
                     c.mutation + "; " + file.string());
        {
            LogCapture quiet;
            World world;
            if (const std::string& dir = corpus.ContentDirOf(c.scene); !dir.empty()) world.SetContentDir(dir);
            world.random().Seed(7);
            SceneLoadResult result = world.LoadSceneNow(file.string());
            if (result.ok) {
                ++loaded;
                // A scene that loads must also run: its scripts start on the values the file gave them.
                world.Run(1.0f);
            } else {
                ++refused;
                EXPECT_TRUE(IsClearError(result.error, file.string()));
                EXPECT_EQ(world.objectCount(), 0u) << "a failed load leaves nothing behind";
            }
        }
        if (!keep) fs::remove_all(file.parent_path());
        if (::testing::Test::HasFailure()) break;
    }
    std::cout << kCases << " mutated scenes: " << loaded << " loaded and ran, " << refused << " refused clearly\n";
    // The corpus tries both sides: some mutations are harmless, most are not.
    EXPECT_GT(loaded, 10);
    EXPECT_GT(refused, kCases / 2);
    fs::remove_all(work);
}

}  // namespace
}  // namespace morva
