// Camera maths scripts rely on headless: world-to-viewport projection and
// screen-point rays (which physics casts), the main camera, and quality levels.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_module.h"

namespace morva {
namespace {

// A camera away from the origin and turned on two axes, so that mixed-up axes or a forgotten
// offset show up as wrong numbers.
class CameraMaths : public ::testing::Test {
protected:
    void SetUp() override {
        // Camera::main() takes no world, so the fixture's world has to be the current one.
        world.MakeCurrent();
        // Fixes the aspect ratio at 16:9 and the pixel height that the screen-point test expects.
        world.GetModule<RenderModule>().SetScreenSize(1280, 720);
        auto r = SceneLoader(world).LoadText(R"({ "objects": [
            { "name": "Main Camera", "tag": "MainCamera", "position": [1, 2, 3], "rotation": [10, 30, 0],
              "components": [ { "type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.1, "farClipPlane": 100 } ] } ] })",
                                             "fixture.json");
        ASSERT_TRUE(r.ok) << r.error;
        cam = world.Find("Main Camera")->GetComponent<Camera>();
    }
    World world;
    Camera* cam = nullptr;
};

TEST_F(CameraMaths, APointStraightAheadProjectsToTheViewportCentreAtItsDistance) {
    Vec3 p = cam->transform().position() + cam->transform().forward() * 7;
    Vec3 v = cam->WorldToViewportPoint(p);
    EXPECT_NEAR(v.x, 0.5f, 1e-4f);
    EXPECT_NEAR(v.y, 0.5f, 1e-4f);
    // The z of a viewport point is the distance along the view direction in world units, not a
    // depth from 0 to 1.
    EXPECT_NEAR(v.z, 7, 1e-4f);
}

TEST_F(CameraMaths, PointsRightAndAboveLandRightAndAboveAndPointsBehindHaveNegativeDepth) {
    Vec3 eye = cam->transform().position();
    Vec3 ahead = eye + cam->transform().forward() * 5;
    EXPECT_GT(cam->WorldToViewportPoint(ahead + cam->transform().right()).x, 0.5f);
    EXPECT_GT(cam->WorldToViewportPoint(ahead + cam->transform().up()).y, 0.5f);
    // Callers must check the sign of z before using x and y, since points behind the camera are
    // projected too.
    EXPECT_LT(cam->WorldToViewportPoint(eye - cam->transform().forward() * 5).z, 0);
}

TEST_F(CameraMaths, TheTopEdgeOfTheViewIsHalfTheFieldOfViewUp) {
    // A point 30 degrees above the view direction sits on the top edge for a 60 degree field of view.
    Quat up30 = cam->transform().rotation() * Quat::Euler(-30, 0, 0);
    // The turn is multiplied on the right, so it happens about the camera's own axis, and a
    // negative pitch looks up. The distance of 4 does not affect the height in the view.
    Vec3 p = cam->transform().position() + up30 * Vec3::Forward() * 4;
    EXPECT_NEAR(cam->WorldToViewportPoint(p).y, 1.0f, 1e-3f);
    // Screen y counts up from the bottom, so the top edge is 720 and not 0.
    EXPECT_NEAR(cam->WorldToScreenPoint(p).y, 720.0f, 0.5f);
}

TEST_F(CameraMaths, ScreenPointRaysPassThroughThePointThatProjectsThere) {
    for (Vec3 world_point : {Vec3{2, 1, 9}, Vec3{-3, 2.5f, 12}, Vec3{1.5f, 0, 5}}) {
        Vec3 screen = cam->WorldToScreenPoint(world_point);
        Ray ray = cam->ScreenPointToRay({screen.x, screen.y});
        // The length must be 1 for the dot product below to be a distance along the ray.
        EXPECT_NEAR(ray.direction.Length(), 1, 1e-5f);
        // Measured from the ray's own origin, so the test does not depend on whether rays start at
        // the eye or on the near plane.
        Vec3 toPoint = world_point - ray.origin;
        float along = Dot(toPoint, ray.direction);
        // A ray pointing backwards would lie on the same line and pass the distance check, so the
        // direction is tested separately.
        EXPECT_GT(along, 0);
        EXPECT_LT((ray.GetPoint(along) - world_point).Length(), 1e-3f) << ToString(world_point);
    }
}

TEST_F(CameraMaths, ViewportToWorldInvertsWorldToViewport) {
    Vec3 p{0.5f, -1, 11};
    // The way back works because the viewport point keeps its depth in z; x and y alone would
    // describe a whole ray.
    Vec3 back = cam->ViewportToWorldPoint(cam->WorldToViewportPoint(p));
    EXPECT_LT((back - p).Length(), 1e-3f);
}

TEST_F(CameraMaths, TheMainCameraIsTheTaggedOneElseTheHighestDepthAndNoneWhenAllAreOff) {
    GameObject* other = world.CreateObject("BedCam1");
    other->AddComponent<Camera>()->depth = 5;
    EXPECT_EQ(Camera::main(), cam);  // tagged wins over depth
    // Without a tag the depths decide, and the other camera's 5 wins.
    cam->gameObject().SetTag("Untagged");
    EXPECT_EQ(Camera::main(), other->GetComponent<Camera>());
    // An inactive object takes its camera out of the choice, so the untagged one is used despite
    // its lower depth. Disabling the component, as below, counts the same way and leaves none.
    other->SetActive(false);
    EXPECT_EQ(Camera::main(), cam);
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(QualityLevels, AnUnknownLevelIsIgnoredAndTheLastValidOneStays) {
    World world;
    RenderModule& module = world.GetModule<RenderModule>();
    module.SetQuality(0);
    EXPECT_EQ(module.quality(), 0);
    // Valid levels are 0 to 2; 3 is the first one past the end.
    for (int bad : {-1, 3, 99}) {
        SetQualityLevel(world, bad);
        EXPECT_EQ(module.quality(), 0) << bad;
    }
    // A script that writes the render settings directly gets the same treatment.
    world.renderSettings().quality = 7;
    EXPECT_EQ(module.quality(), 0);
    EXPECT_EQ(world.renderSettings().quality, 0);
    SetQualityLevel(world, 2);
    EXPECT_EQ(module.quality(), 2);
}

TEST(QualityLevels, HigherLevelsDrawMoreLightsAtFullerResolution) {
    // Compares 0 with 1 and 1 with 2. The resolution may stay equal between neighbours, but the
    // number of lights must grow.
    for (int level = 0; level < 2; ++level) {
        QualityLevel lo = RenderModule::Level(level), hi = RenderModule::Level(level + 1);
        EXPECT_LE(lo.resolutionScale, hi.resolutionScale);
        EXPECT_LT(lo.maxLightsPerObject, hi.maxLightsPerObject);
    }
    EXPECT_FALSE(RenderModule::Level(0).smoothTextures);
    EXPECT_TRUE(RenderModule::Level(2).smoothTextures);
}

TEST(Lights, AnUnknownKindIsReportedOnceAndLightsAsAPoint) {
    World world;
    LogCapture log;
    Log::ResetOnce();
    auto* light = world.CreateObject("Lamp")->AddComponent<Light>();
    light->kind = "neon";
    EXPECT_EQ(light->GetKind(), Light::Kind::Point);
    // Asked a second time on purpose: the answer is the same, and the count below shows that the
    // warning is not repeated.
    EXPECT_EQ(light->GetKind(), Light::Kind::Point);
    int warnings = 0;
    // The comparison yields 0 or 1, so the sum is the number of lines that mention the kind.
    for (auto& l : log.lines()) warnings += l.text.find("neon") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    // The text is looked at again after a change, so an earlier unknown kind does not stick.
    light->kind = "spot";
    EXPECT_EQ(light->GetKind(), Light::Kind::Spot);
}

}  // namespace
}  // namespace morva
