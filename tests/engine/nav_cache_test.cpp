// Building the navmesh once per load: static geometry that comes or goes later
// rebuilds only the tiles under it, and the disk cache is read only when it
// holds exactly the geometry and settings of the scene (a damaged or stale file
// is built again and rewritten).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/world.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/navigation.h"
#include "engine/physics/collider.h"

namespace morva {
namespace {

namespace fs = std::filesystem;

constexpr float kDt = World::kFixedDeltaTime;

// A 20 x 12 m floor split by a wall along x = 0 with a doorway at z = 0, and someone to walk it.
std::string Rooms(float doorwayZ = 0, float agentRadius = 0.35f) {
    auto wall = [](const char* name, float z, float length) {
        return std::string(R"({"name": ")") + name + R"(", "static": true, "position": [0, 1.5, )" + std::to_string(z) +
               R"(], "components": [{"type": "BoxCollider", "size": [0.2, 3, )" + std::to_string(length) + "]}]}";
    };
    const float north = (6 - (doorwayZ + 0.7f)), south = (doorwayZ - 0.7f) + 6;
    return R"({"objects": [
      {"name": "Floor", "static": true, "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "size": [20, 0.2, 12]}]},
      {"name": "Walker", "position": [-5, 0, -4], "components": [{"type": "NavMeshAgent"}]},
      {"name": "Settings", "components": [{"type": "NavMeshSettings", "agentRadius": )" +
           std::to_string(agentRadius) + "}]}, " + wall("WallNorth", doorwayZ + 0.7f + north / 2, north) + ", " +
           wall("WallSouth", doorwayZ - 0.7f - south / 2, south) + "]}";
}

// A scratch folder for one test, with the cache folder pointed into it while the test runs.
class Scratch {
public:
    Scratch() {
        static int counter = 0;
        root_ = fs::temp_directory_path() /
                ("morva-navcache-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        fs::remove_all(root_);
        fs::create_directories(root_);
        NavMesh::SetCacheFolder((root_ / "navmesh").string());
    }
    ~Scratch() {
        NavMesh::SetCacheFolder("");
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    fs::path Scene(const std::string& text) const {
        fs::path p = root_ / "Rooms.json";
        std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
        return p;
    }
    fs::path cacheFile() const { return root_ / "navmesh" / "Rooms.navmesh"; }

private:
    fs::path root_;
};

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// The corners of the way from the west room to the east one.
std::vector<Vec3> WayThrough(World& world) {
    std::vector<Vec3> corners;
    world.MakeCurrent();
    NavMesh::CalculatePath({-5, 0, 4}, {5, 0, 4}, corners);
    return corners;
}

TEST(NavCache, ASceneLoadBuildsOnceAndStaticGeometryAddedOrRemovedLaterRebuildsOnlyItsTiles) {
    Scratch scratch;
    World world;
    ASSERT_TRUE(world.LoadSceneNow(scratch.Scene(Rooms()).string()).ok);
    Navigation& nav = Navigation::Of(world);
    world.Run(0.5f, kDt);
    EXPECT_EQ(nav.buildCount(), 1);
    EXPECT_EQ(nav.tileUpdates(), 0);
    const int polygons = nav.polygonCount();
    const size_t straight = WayThrough(world).size();

    // A crate dropped in the doorway at the day's start: only its tiles are made again, and the way is shut.
    GameObject* crate = world.CreateObject("Crate");
    crate->SetStatic(true);
    crate->transform().SetPosition({0, 1, 0});
    crate->AddComponent<BoxCollider>()->size = {1, 2, 1.6f};
    world.Step(kDt);
    EXPECT_EQ(nav.buildCount(), 1);
    EXPECT_EQ(nav.tileUpdates(), 1);
    EXPECT_TRUE(WayThrough(world).empty() || WayThrough(world).back().x < 0) << "the doorway is blocked";

    // The same mesh as a build from scratch of the house with the crate in it.
    World fresh;
    ASSERT_TRUE(fresh.LoadSceneNow(scratch.Scene(Rooms()).string()).ok);
    GameObject* copy = fresh.CreateObject("Crate");
    copy->SetStatic(true);
    copy->transform().SetPosition({0, 1, 0});
    copy->AddComponent<BoxCollider>()->size = {1, 2, 1.6f};
    Navigation::Of(fresh).Build();
    EXPECT_EQ(nav.polygonCount(), Navigation::Of(fresh).polygonCount());

    // Taken away again: the doorway opens, still without a full build.
    world.MakeCurrent();
    world.Destroy(crate);
    world.Step(kDt);
    world.Step(kDt);
    EXPECT_EQ(nav.buildCount(), 1);
    EXPECT_EQ(nav.tileUpdates(), 2);
    EXPECT_EQ(nav.polygonCount(), polygons);
    EXPECT_EQ(WayThrough(world).size(), straight);
}

struct CacheCase {
    const char* what;
    // Changes the cache file or the scene between the first load and the second.
    void (*change)(const Scratch&);
    bool read;  // the second load reads the cache
};

TEST(NavCache, AWarmLoadReadsTheCacheAndADamagedOrStaleOneIsBuiltAgainAndRewritten) {
    const CacheCase cases[] = {
        {"untouched", [](const Scratch&) {}, true},
        {"a flipped byte in a tile",
         [](const Scratch& s) {
             std::string b = ReadBytes(s.cacheFile());
             b[b.size() / 2] = static_cast<char>(b[b.size() / 2] ^ 0x5a);
             WriteBytes(s.cacheFile(), b);
         },
         false},
        {"cut short",
         [](const Scratch& s) {
             std::string b = ReadBytes(s.cacheFile());
             WriteBytes(s.cacheFile(), b.substr(0, b.size() - 7));
         },
         false},
        {"not a cache at all", [](const Scratch& s) { WriteBytes(s.cacheFile(), "settings 1\nvolume=3\n"); }, false},
        {"empty", [](const Scratch& s) { WriteBytes(s.cacheFile(), ""); }, false},
        {"the doorway moved (other geometry)", [](const Scratch& s) { s.Scene(Rooms(2.0f)); }, false},
        {"a wider agent (other settings)", [](const Scratch& s) { s.Scene(Rooms(0, 0.5f)); }, false},
    };
    for (const CacheCase& c : cases) {
        SCOPED_TRACE(c.what);
        Scratch scratch;
        const fs::path scene = scratch.Scene(Rooms());
        {
            World cold;
            ASSERT_TRUE(cold.LoadSceneNow(scene.string()).ok);
            EXPECT_EQ(Navigation::Of(cold).cacheHits(), 0);
            ASSERT_TRUE(fs::exists(scratch.cacheFile()));
        }
        c.change(scratch);
        const std::string sceneText = ReadBytes(scene);

        // What a build from scratch of the scene as it now stands gives.
        std::vector<Vec3> expected;
        int expectedPolygons = 0;
        {
            NavMesh::SetCacheFolder("");
            World reference;
            ASSERT_TRUE(reference.LoadSceneNow(scene.string()).ok);
            expected = WayThrough(reference);
            expectedPolygons = Navigation::Of(reference).polygonCount();
            NavMesh::SetCacheFolder((scratch.cacheFile().parent_path()).string());
        }
        World warm;
        ASSERT_TRUE(warm.LoadSceneNow(scene.string()).ok);
        Navigation& nav = Navigation::Of(warm);
        EXPECT_EQ(nav.cacheHits(), c.read ? 1 : 0);
        EXPECT_EQ(nav.buildCount(), 1);
        EXPECT_EQ(nav.polygonCount(), expectedPolygons);
        const std::vector<Vec3> way = WayThrough(warm);
        ASSERT_EQ(way.size(), expected.size());
        for (size_t i = 0; i < way.size(); ++i) EXPECT_LT(Distance(way[i], expected[i]), 1e-4f);

        // Whatever was wrong with it, the file now holds this scene: the next load reads it.
        World again;
        ASSERT_TRUE(again.LoadSceneNow(scene.string()).ok);
        EXPECT_EQ(Navigation::Of(again).cacheHits(), 1);
        EXPECT_EQ(Navigation::Of(again).polygonCount(), expectedPolygons);
        (void)sceneText;
    }
}

TEST(NavCache, WithoutACacheFolderNothingIsWrittenAndAnUnsafeSceneNameStaysInsideTheFolder) {
    Scratch scratch;
    NavMesh::SetCacheFolder("");
    {
        World world;
        ASSERT_TRUE(world.LoadSceneNow(scratch.Scene(Rooms()).string()).ok);
        EXPECT_TRUE(Navigation::Of(world).built());
    }
    EXPECT_FALSE(fs::exists(scratch.cacheFile().parent_path()));

    // A scene named with dots and separators is cached under a plain file name in the folder.
    NavMesh::SetCacheFolder((scratch.cacheFile().parent_path()).string());
    const fs::path odd = scratch.cacheFile().parent_path().parent_path() / "..odd name.json";
    WriteBytes(odd, Rooms());
    {
        World world;
        ASSERT_TRUE(world.LoadSceneNow(odd.string()).ok);
    }
    ASSERT_TRUE(fs::exists(scratch.cacheFile().parent_path()));
    for (const auto& entry : fs::directory_iterator(scratch.cacheFile().parent_path()))
        EXPECT_EQ(entry.path().filename().string(), "__odd_name.navmesh");
}

}  // namespace
}  // namespace morva
