// Models from glTF files: their triangles come into our left-handed space
// still facing the way the file's normals say, with the file's base colour
// as the default material; broken files and paths out of content fail.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/render/model.h"

namespace morva {
namespace {

// Packs each three bytes into four characters of six bits. In a short last group the missing bytes
// count as zero and their characters become '='. TriangleGltf's buffer of 80 bytes ends with a
// group of two, so its 108 characters close with one '='.
std::string Base64(const std::vector<uint8_t>& bytes) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t n = bytes[i] << 16 | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) | (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        out += table[(n >> 18) & 63];
        out += table[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? table[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? table[n & 63] : '=';
    }
    return out;
}

// One triangle facing +Z (counter-clockwise seen from +Z, as glTF wants), a red material.
std::string TriangleGltf(bool withNormals = true) {
    float positions[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    float normals[] = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    // The three indices take 6 bytes. The fourth entry brings the buffer to 80 bytes and is not
    // read as an index, since the view is 6 bytes long and its accessor counts 3.
    uint16_t indices[] = {0, 1, 2, 0};
    std::vector<uint8_t> buffer(sizeof positions + sizeof normals + sizeof indices);
    std::memcpy(buffer.data(), positions, sizeof positions);
    // Nine floats take 36 bytes, so the normals start at 36 and the indices at 72. The bufferViews
    // below repeat these offsets and must change with them.
    std::memcpy(buffer.data() + 36, normals, sizeof normals);
    std::memcpy(buffer.data() + 72, indices, sizeof indices);
    // nlohmann turns a brace list into an object only if every element is a pair starting with a
    // string, and into an array otherwise, so each extra pair of braces counts. Without normals
    // only the NORMAL attribute goes; the bytes, view and accessor stay, which keeps the other
    // indices valid.
    nlohmann::json doc = {
        {"asset", {{"version", "2.0"}}},
        {"scene", 0},
        {"scenes", {{{"nodes", {0}}}}},
        {"nodes", {{{"mesh", 0}, {"translation", {2, 0, 0}}}}},
        {"meshes", {{{"primitives", {{{"attributes", withNormals ? nlohmann::json{{"POSITION", 0}, {"NORMAL", 1}}
                                                                              : nlohmann::json{{"POSITION", 0}}},
                                       {"indices", 2}, {"material", 0}}}}}}},
        {"materials", {{{"pbrMetallicRoughness", {{"baseColorFactor", {1, 0, 0, 1}}}}}}},
        {"buffers", {{{"byteLength", buffer.size()}, {"uri", "data:application/octet-stream;base64," + Base64(buffer)}}}},
        {"bufferViews", {{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", 36}},
                         {{"buffer", 0}, {"byteOffset", 36}, {"byteLength", 36}},
                         {{"buffer", 0}, {"byteOffset", 72}, {"byteLength", 6}}}},
        {"accessors", {{{"bufferView", 0}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"},
                        {"min", {0, 0, 0}}, {"max", {1, 1, 0}}},
                       {{"bufferView", 1}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"}},
                       {{"bufferView", 2}, {"componentType", 5123}, {"count", 3}, {"type", "SCALAR"}}}}};
    return doc.dump();
}

// Gives each test a fresh content folder and removes it afterwards. The process id in its name
// keeps test processes that run side by side from deleting each other's files.
class Models : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::path(::testing::TempDir()) / ("render_model_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "models");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a test loads it.
        std::ofstream(dir / "models" / "triangle.gltf") << TriangleGltf();
        std::ofstream(dir / "models" / "broken.gltf") << "{ not json";
        std::ofstream(dir / "models" / "bare.gltf") << TriangleGltf(false);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(Models, ATriangleComesInMirroredIntoOurSpaceAndStillFacesItsNormal) {
    std::string error;
    auto model = LoadModelFile((dir / "models" / "triangle.gltf").string(), error);
    ASSERT_NE(model, nullptr) << error;
    const Mesh& mesh = *model->mesh;
    ASSERT_EQ(mesh.indices.size(), 3u);
    ASSERT_EQ(mesh.subMeshes.size(), 1u);
    // The node's translation applies; X is mirrored (right-handed file, left-handed world).
    EXPECT_FLOAT_EQ(mesh.vertices[0].position.x, -2);
    // In the file's space the corner is at 1 + 2 = 3, then mirrored to -3. Mirroring before the
    // translation would give -1 + 2 = 1 instead.
    EXPECT_FLOAT_EQ(mesh.vertices[1].position.x, -3);
    const Vec3 a = mesh.vertices[mesh.indices[0]].position, b = mesh.vertices[mesh.indices[1]].position,
               c = mesh.vertices[mesh.indices[2]].position;
    Vec3 n = mesh.vertices[0].normal;
    EXPECT_FLOAT_EQ(n.z, 1);
    // Same rule as the generated shapes: the edges' cross product points against the normal.
    EXPECT_LT(Dot(Cross(b - a, c - a), n), 0);
    ASSERT_EQ(model->materials.size(), 1u);
    EXPECT_EQ(model->materials[0].color, (Color{1, 0, 0, 1}));
}

TEST_F(Models, APartWithoutNormalsGetsThemFromItsTrianglesFacing) {
    std::string error;
    auto model = LoadModelFile((dir / "models" / "bare.gltf").string(), error);
    ASSERT_NE(model, nullptr) << error;
    for (const MeshVertex& v : model->mesh->vertices) {
        // The file's triangle faces +Z, which the X mirror leaves alone. A normal taken straight
        // from the mirrored edges' cross product would come out as -1.
        EXPECT_NEAR(v.normal.z, 1, 1e-5f);
        EXPECT_NEAR(v.normal.Length(), 1, 1e-5f);
    }
}

TEST_F(Models, SceneAssetsLoadFromTheContentFolderAndBadOnesSayWhy) {
    World world;
    world.SetContentDir(dir.string());
    std::string error;
    EXPECT_NE(world.assets().Load("model", "triangle", error), nullptr) << error;  // models/NAME.glb or a file
    world.assets().Define("model", "Chair", nlohmann::json{{"file", "models/triangle.gltf"}});
    EXPECT_NE(world.assets().Load("model", "Chair", error), nullptr) << error;

    // Each definition is paired with a part of the message it must produce. The outside path has
    // to be refused for where it points, not reported as a missing file.
    struct Case {
        nlohmann::json def;
        const char* message;
    } cases[] = {{{{"file", "models/broken.gltf"}}, "cannot read model"},
                 {{{"file", "../outside.glb"}}, "inside the content folder"},
                 {{{"file", "models/none.glb"}}, "no file"},
                 {{{"path", "x"}}, "expected {\"file\""}};
    int i = 0;
    for (auto& c : cases) {
        std::string name = "Bad" + std::to_string(i++);
        world.assets().Define("model", name, c.def);
        // Cleared so that the message of the previous case cannot satisfy the search below.
        error.clear();
        EXPECT_EQ(world.assets().Load("model", name, error), nullptr);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace morva
