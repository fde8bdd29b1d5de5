// The generated building parts: sizes as the scene gives them, faces that
// point outwards (so back-face culling never hides a wall seen from the room),
// and the mesh cache sharing equal shapes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/mesh.h"

namespace morva {
namespace {

struct PrimitiveCase {
    const char* name;
    Vec3 size;
};
void PrintTo(const PrimitiveCase& c, std::ostream* os) { *os << c.name; }

class GeneratedShapes : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(GeneratedShapes, FitTheirSizeCentredOnTheOrigin) {
    auto mesh = MakePrimitive(GetParam().name, GetParam().size, 24);
    ASSERT_NE(mesh, nullptr);
    Bounds b = mesh->bounds();
    Vec3 size = GetParam().size;
    float expectedHeight = std::string(GetParam().name) == "plane" ? 0 : size.y;
    EXPECT_NEAR(b.max.x - b.min.x, size.x, 1e-3f);
    EXPECT_NEAR(b.max.y - b.min.y, expectedHeight, 1e-3f);
    EXPECT_NEAR(b.max.z - b.min.z, size.z, 1e-3f);
    EXPECT_NEAR(b.Centre().x, 0, 1e-3f);
    EXPECT_NEAR(b.Centre().z, 0, 1e-3f);
    EXPECT_EQ(mesh->indices.size() % 3, 0u);
    ASSERT_EQ(mesh->subMeshes.size(), 1u);
    EXPECT_EQ(mesh->subMeshes[0].indexCount, mesh->indices.size());
}

// The renderer culls faces that are clockwise on screen; seen from the side a
// face's normal points to, its corners must run counter-clockwise. In our
// left-handed space that makes the cross product of its edges point inwards.
TEST_P(GeneratedShapes, EveryTriangleFacesTheWayItsNormalsPoint) {
    auto mesh = MakePrimitive(GetParam().name, GetParam().size, 24);
    ASSERT_NE(mesh, nullptr);
    int wrong = 0, degenerate = 0;
    for (size_t i = 0; i < mesh->indices.size(); i += 3) {
        const MeshVertex& a = mesh->vertices[mesh->indices[i]];
        const MeshVertex& b = mesh->vertices[mesh->indices[i + 1]];
        const MeshVertex& c = mesh->vertices[mesh->indices[i + 2]];
        Vec3 geometric = Cross(b.position - a.position, c.position - a.position);
        if (geometric.Length() < 1e-9f) {
            ++degenerate;
            continue;
        }
        Vec3 n = a.normal + b.normal + c.normal;
        if (Dot(geometric, n) >= 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << GetParam().name << " of " << mesh->indices.size() / 3;
    EXPECT_LT(degenerate, 1 + int(mesh->indices.size() / 30)) << GetParam().name;
}

TEST_P(GeneratedShapes, NormalsAreUnitLengthAndPointAwayFromTheCentre) {
    auto mesh = MakePrimitive(GetParam().name, GetParam().size, 24);
    ASSERT_NE(mesh, nullptr);
    for (const MeshVertex& v : mesh->vertices) {
        EXPECT_NEAR(v.normal.Length(), 1, 1e-3f);
        // The plane is flat at the centre; every other shape's surface is around it.
        if (std::string(GetParam().name) != "plane" && v.position.Length() > 1e-3f)
            EXPECT_GE(Dot(v.normal, v.position), -1e-4f) << GetParam().name << " " << ToString(v.position);
    }
}

INSTANTIATE_TEST_SUITE_P(Primitives, GeneratedShapes,
                         ::testing::Values(PrimitiveCase{"box", {4, 2.6f, 0.2f}}, PrimitiveCase{"plane", {3, 1, 5}},
                                           PrimitiveCase{"cylinder", {0.7f, 1.2f, 0.5f}},
                                           PrimitiveCase{"sphere", {1, 2, 1}},
                                           PrimitiveCase{"wedge", {1, 0.5f, 1.5f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GeneratedShapes, BoxTexturesRunOneUnitPerMetre) {
    auto mesh = MakePrimitive("box", {4, 2, 1}, 24);
    float maxU = 0, maxV = 0;
    for (const MeshVertex& v : mesh->vertices) {
        maxU = std::fmax(maxU, v.uv.x);
        maxV = std::fmax(maxV, v.uv.y);
    }
    EXPECT_FLOAT_EQ(maxU, 4);  // the long wall repeats its texture four times
    EXPECT_FLOAT_EQ(maxV, 2);  // the walls are 2 m high
}

TEST(GeneratedShapes, EqualShapesShareOneMeshAndOthersDoNot) {
    auto a = MakePrimitive("box", {1, 2, 3}, 24);
    auto b = MakePrimitive("box", {1, 2, 3}, 24);
    auto c = MakePrimitive("box", {1, 2, 4}, 24);
    EXPECT_EQ(a.get(), b.get());
    EXPECT_NE(a.get(), c.get());
    EXPECT_NE(a->id(), c->id());
}

TEST(GeneratedShapes, UnknownShapeNamesMakeNoMesh) {
    EXPECT_EQ(MakePrimitive("torus", {1, 1, 1}, 24), nullptr);
    EXPECT_FALSE(IsPrimitiveName("torus"));
    EXPECT_TRUE(IsPrimitiveName("wedge"));
}

}  // namespace
}  // namespace morva
