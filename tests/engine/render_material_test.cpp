// Materials as scripts use them: each renderer owns its copies, colours keep
// what was stored, shaders switch by name (an unknown one is reported once and
// changes nothing), render queues follow the shader unless set, and scene
// files define materials inline or by a shared name.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace morva {
namespace {

// Both doors name the same DoorPaint, so a change to one that leaked into the other would show.
// Only Door1 has a second slot, defined inline.
constexpr const char* kTwoDoors = R"({
  "assets": { "material": { "DoorPaint": { "color": [0.4, 0.3, 0.2], "texture": "wood", "offset": [0.5, 0] } } },
  "objects": [
    { "name": "Door1", "components": [ { "type": "MeshRenderer", "mesh": "box", "size": [1, 2, 0.05],
                                        "materials": [ "DoorPaint", { "shader": "transparent", "color": [1, 1, 1, 0.3] } ] } ] },
    { "name": "Door2", "components": [ { "type": "MeshRenderer", "materials": [ "DoorPaint" ] } ] } ] })";

// The world owns both renderers and the pointers only borrow them. Each test gets a fresh fixture,
// so changes to a material do not carry over. If the scene fails to load, the ASSERT in SetUp
// keeps the test body from running with null pointers.
class Materials : public ::testing::Test {
protected:
    void SetUp() override {
        world.MakeCurrent();
        auto r = SceneLoader(world).LoadText(kTwoDoors, "fixture.json");
        ASSERT_TRUE(r.ok) << r.error;
        door1 = world.Find("Door1")->GetComponent<MeshRenderer>();
        door2 = world.Find("Door2")->GetComponent<MeshRenderer>();
    }
    World world;
    MeshRenderer* door1 = nullptr;
    MeshRenderer* door2 = nullptr;
};

TEST_F(Materials, SceneFilesSetSlotsInlineOrFromASharedDefinition) {
    ASSERT_EQ(door1->materialCount(), 2);
    Material& paint = *door1->GetMaterial(0);
    // DoorPaint gives three numbers for its colour, and the missing alpha becomes 1.
    EXPECT_EQ(paint.color, (Color{0.4f, 0.3f, 0.2f, 1}));
    ASSERT_NE(paint.mainTexture.get(), nullptr);
    EXPECT_EQ(paint.mainTexture->name(), "wood");
    EXPECT_EQ(paint.mainTextureOffset, (Vec2{0.5f, 0}));
    EXPECT_EQ(door1->GetMaterial(1)->shader().name(), "transparent");
    // An index past the last slot gives null, so callers must check before using the result.
    EXPECT_EQ(door1->GetMaterial(2), nullptr);
}

TEST_F(Materials, EachRendererOwnsItsCopyOfASharedMaterial) {
    // The change goes in through the "_Color" property and is read back from the color field, so
    // the two must be the same value.
    door1->material().SetColor("_Color", {0, 1, 0, 1});
    EXPECT_EQ(door1->material().color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(door2->material().color, (Color{0.4f, 0.3f, 0.2f, 1}));
}

TEST_F(Materials, ACopiedObjectGetsTheMaterialsAsTheyAreNowAndOwnsThem) {
    // The alpha is changed before copying, so a copy rebuilt from the scene file would have 1
    // instead of 0.25 and fail.
    door1->material().color.a = 0.25f;
    GameObject* copy = world.Instantiate(door1->gameObject());
    auto* copied = copy->GetComponent<MeshRenderer>();
    ASSERT_EQ(copied->materialCount(), 2);
    EXPECT_FLOAT_EQ(copied->material().color.a, 0.25f);
    // Now the change runs the other way: writing to the copy must leave the original at 0.25.
    copied->material().color.a = 0.9f;
    EXPECT_FLOAT_EQ(door1->material().color.a, 0.25f);
}

TEST(Material, ColourAlphaIsStoredUnclamped) {
    Material m;
    m.color = {1, 1, 1, 1};
    // 1 - 1.5 gives -0.5, which must be read back as it is; clamping would turn it into 0.
    m.color.a -= 1.5f;  // a fade that overshoots
    EXPECT_FLOAT_EQ(m.GetColor("_Color").a, -0.5f);
    m.SetColor("_Color", {2, 0, 0, 3});
    EXPECT_FLOAT_EQ(m.color.r, 2);
    EXPECT_FLOAT_EQ(m.color.a, 3);
}

TEST(Material, AnUnknownShaderNameIsReportedOnceAndKeepsTheShader) {
    LogCapture log;
    // Reports made once are remembered across tests in the same program. Without the reset, an
    // earlier report of the same name could leave this count at zero.
    Log::ResetOnce();
    Material m;
    ASSERT_TRUE(m.SetShader("transparent"));
    EXPECT_FALSE(m.SetShader("Legacy Shaders/Glass"));
    EXPECT_FALSE(m.SetShader("Legacy Shaders/Glass"));
    EXPECT_EQ(m.shader().name(), "transparent");
    int reports = 0;
    for (auto& l : log.lines()) reports += l.text.find("Legacy Shaders/Glass") != std::string::npos;
    EXPECT_EQ(reports, 1);
    // The cast selects the overload taking a Shader pointer. A null one leaves the current shader
    // in place, just as an unknown name does.
    m.SetShader(static_cast<const Shader*>(nullptr));
    EXPECT_EQ(m.shader().name(), "transparent");
}

struct QueueCase {
    const char* shader;
    int queue;
    bool blended;
    bool lit;
};
void PrintTo(const QueueCase& c, std::ostream* os) { *os << c.shader << ": queue " << c.queue; }

class ShaderTable : public ::testing::TestWithParam<QueueCase> {};

TEST_P(ShaderTable, EveryNamedShaderHasItsQueueBlendingAndLighting) {
    const Shader* s = Shader::Find(GetParam().shader);
    // An ASSERT, because the shader is dereferenced below and a missing one would crash the whole
    // program.
    ASSERT_NE(s, nullptr);
    Material m;
    m.SetShader(s);
    // No queue has been set on this material, so the value comes from the shader.
    EXPECT_EQ(m.renderQueue(), GetParam().queue);
    EXPECT_EQ(s->blended(), GetParam().blended);
    EXPECT_EQ(s->lit(), GetParam().lit);
}

INSTANTIATE_TEST_SUITE_P(Shaders, ShaderTable,
                         ::testing::Values(QueueCase{"opaque", 2000, false, true},
                                           QueueCase{"transparent", 3000, true, true},
                                           QueueCase{"unlit", 2000, false, false},
                                           QueueCase{"vertex-colour transparent", 3000, true, false}),
                         [](const ::testing::TestParamInfo<QueueCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "vertex-colour transparent" becomes
                             // "vertex_colour_transparent".
                             std::string name = info.param.shader;
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(Material, ASetRenderQueueOverridesTheShadersUntilResetByANegativeOne) {
    Material m;
    m.SetRenderQueue(3100);
    EXPECT_EQ(m.renderQueue(), 3100);
    m.SetShader("transparent");
    EXPECT_EQ(m.renderQueue(), 3100);
    m.SetRenderQueue(-1);
    // The shader was switched while the queue was overridden, so the reset gives 3000 from
    // "transparent", not the 2000 of an opaque one.
    EXPECT_EQ(m.renderQueue(), 3000);
}

// The material is raw JSON for one entry of the materials array, either an object or a name with
// its own quotes. The message is a fragment that the load error must contain, not its full text.
struct BadMaterialCase {
    const char* name;
    const char* material;
    const char* message;
};
void PrintTo(const BadMaterialCase& c, std::ostream* os) { *os << c.name << ": " << c.material; }

class BadMaterials : public ::testing::TestWithParam<BadMaterialCase> {};

TEST_P(BadMaterials, FailTheSceneLoadNamingTheObjectAndTheField) {
    World world;
    std::string scene = std::string(R"({ "objects": [ { "name": "Lamp", "components": [ { "type": "MeshRenderer", "materials": [ )") +
                        GetParam().material + " ] } ] } ] }";
    auto r = SceneLoader(world).LoadText(scene, "fixture.json");
    ASSERT_FALSE(r.ok);
    // The quotes are part of the search, so the object has to be named in quotes in the error.
    EXPECT_NE(r.error.find("\"Lamp\""), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("materials"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(GetParam().message), std::string::npos) << r.error;
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, BadMaterials,
    ::testing::Values(BadMaterialCase{"unknown_shader", R"({ "shader": "glass" })", "opaque, transparent"},
                      BadMaterialCase{"unknown_field", R"({ "colour": [1, 0, 0] })", "unknown material field \"colour\""},
                      BadMaterialCase{"unknown_texture", R"({ "texture": "velvet" })", "no texture \"velvet\""},
                      BadMaterialCase{"unknown_material", R"("NoSuchPaint")", "no material \"NoSuchPaint\""},
                      BadMaterialCase{"offset_of_one_number", R"({ "offset": [1] })", "[u, v]"}),
    [](const ::testing::TestParamInfo<BadMaterialCase>& info) { return std::string(info.param.name); });

TEST(MeshRenderers, AnUnknownMeshIsReportedOnceAndNotDrawn) {
    World world;
    LogCapture log;
    Log::ResetOnce();
    auto* r = world.CreateObject("Statue")->AddComponent<MeshRenderer>();
    r->mesh = "dodecahedron";
    // A mesh name is not refused when it is assigned; the lookup fails here and gives null. The
    // second call must fail the same way without another report.
    EXPECT_EQ(r->GetMesh(), nullptr);
    EXPECT_EQ(r->GetMesh(), nullptr);
    int reports = 0;
    for (auto& l : log.lines()) reports += l.text.find("dodecahedron") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

TEST(MeshRenderers, ChangingTheSizeRebuildsTheShapeAndTheWorldBoundsFollowTheObject) {
    World world;
    GameObject* o = world.CreateObject("Plank");
    o->transform().SetPosition({2, 0, 0});
    o->transform().SetLocalScale({2, 1, 1});
    auto* r = o->AddComponent<MeshRenderer>();
    r->size = {1, 0.1f, 0.3f};
    // The size of 1 along x, scaled by 2, is 2 wide and centred on x 2, so it reaches from 1 to 3.
    Bounds b = r->worldBounds();
    EXPECT_NEAR(b.min.x, 1, 1e-4f);
    EXPECT_NEAR(b.max.x, 3, 1e-4f);
    // Only the field is written, with no call to announce it, so the next worldBounds() has to
    // notice. The width becomes 2 x 2 = 4, where a shape kept from before would still give 2.
    r->size = {2, 0.1f, 0.3f};
    b = r->worldBounds();
    EXPECT_NEAR(b.max.x - b.min.x, 4, 1e-4f);
}

}  // namespace
}  // namespace morva
