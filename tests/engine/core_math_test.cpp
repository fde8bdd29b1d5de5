// The vector helpers scripts lean on.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/math.h"

namespace morva {
namespace {

// The default tolerance absorbs float rounding from the trigonometry. The Euler round trip passes
// a wider one because its values are whole degrees.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, NormalisingAZeroVectorGivesZero) {
    EXPECT_EQ(Vec3().Normalized(), Vec3());
    // The length is 5, so the parts become 3/5 and 4/5.
    ExpectNear(Vec3(0, 3, 4).Normalized(), {0, 0.6f, 0.8f});
}

TEST(Math, EulerAnglesRoundTripInDegrees) {
    struct Case {
        Vec3 euler;
    };
    // Yaw 200 and pitch 350 must come back as they went in, not as -160 and -10, so the angles
    // read back lie in 0..360.
    for (Case c : {Case{{0, 90, 0}}, Case{{30, 200, 0}}, Case{{10, 20, 30}}, Case{{350, 0, 5}}}) {
        Vec3 back = Quat::Euler(c.euler).EulerAngles();
        ExpectNear(back, c.euler, 1e-2f);
    }
}

TEST(Math, YawTurnsForwardTowardsRight) {
    ExpectNear(Quat::Euler(0, 90, 0) * Vec3::Forward(), Vec3::Right());
    ExpectNear(Quat::Euler(-90, 0, 0) * Vec3::Forward(), Vec3::Up());  // pitching up is negative
}

TEST(Math, LookRotationPointsForwardAlongTheDirection) {
    Quat q = Quat::LookRotation({1, 0, 1});
    ExpectNear(q * Vec3::Forward(), Vec3(1, 0, 1).Normalized());
    EXPECT_NEAR(q.EulerAngles().y, 45, 1e-3);
}

TEST(Math, RotateTowardsIsCappedAndStopsAtTheTarget) {
    Quat from = Quat::Identity();
    Quat to = Quat::Euler(0, 90, 0);
    // The rotations are 90 degrees apart: a step of 30 goes part of the way, while 500 must land
    // on the target and not swing past it.
    EXPECT_NEAR(Angle(from, RotateTowards(from, to, 30)), 30, 1e-2);
    EXPECT_NEAR(Angle(RotateTowards(from, to, 500), to), 0, 1e-2);
}

TEST(Math, DeltaAngleTakesTheShortWay) {
    // 10 - 350 is -340, and a full turn added gives 20.
    EXPECT_FLOAT_EQ(DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(WrapDegrees(-90), 270);
}

}  // namespace
TEST(Math, ClampKeepsWithinItsBoundsAndTakesNaNAsTheLowest) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float v, lo, hi, want;
    } cases[] = {{0.5f, 0, 1, 0.5f}, {-1, 0, 1, 0}, {2, 0, 1, 1}, {inf, 0, 1, 1}, {-inf, 0, 1, 0},
                 {nan, 0, 1, 0},     {nan, -1, 1, -1}, {nan, 1, 179, 1}};
    // NaN equals nothing, itself included, so a NaN leaking out of Clamp fails this comparison.
    for (const Case& c : cases) EXPECT_EQ(Clamp(c.v, c.lo, c.hi), c.want) << c.v << " in " << c.lo << ".." << c.hi;
    EXPECT_EQ(Clamp01(nan), 0.0f);
}

}  // namespace morva
