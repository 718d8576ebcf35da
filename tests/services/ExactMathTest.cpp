/*
 * Checks ExactSinCos in three ways: against the C library over many random angles, against a few
 * known values, and bit for bit against pinned results. The first two show that it is accurate,
 * the last that its results do not change between builds.
 */
#include "services/ExactMath.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "services/Random.h"

namespace {
// Copies the bit pattern, as a pointer cast would break the aliasing rules.
uint32_t Bits(float v) {
    uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}
}  // namespace

TEST(ExactMath, SinCosFollowLibmWithinAFloatStepOverManyTurns) {
    Random random(7);
    const float STEP = 6e-8f;  // one float step near 1, with rounding slack
    // The range is a little over six turns each way.
    for (int i = 0; i < 20000; ++i) {
        const float a = random.Range(-40.0f, 40.0f);
        const SinCos sc = ExactSinCos(a);
        // The reference is worked out in double, so its own error is far below STEP.
        ASSERT_NEAR(sc.sin, std::sin(double(a)), STEP) << a;
        ASSERT_NEAR(sc.cos, std::cos(double(a)), STEP) << a;
    }
}

TEST(ExactMath, KnownAnglesGiveTheirExactValues) {
    struct Case {
        float angle, sin, cos;
    };
    // The float nearest pi/2 is not pi/2 itself, so its cosine is about -4.4e-8 rather than 0; the
    // sine at pi differs from 0 likewise.
    const Case cases[] = {
        {0.0f, 0.0f, 1.0f},
        {-0.0f, -0.0f, 1.0f},
        {1e-20f, 1e-20f, 1.0f},
        {float(M_PI / 2), 1.0f, -4.371139e-08f},
        {float(M_PI), -8.742278e-08f, -1.0f},
        {float(M_PI / 6), 0.5f, 0.8660254f},
    };
    for (const Case& c : cases) {
        const SinCos sc = ExactSinCos(c.angle);
        EXPECT_FLOAT_EQ(sc.sin, c.sin) << c.angle;
        EXPECT_FLOAT_EQ(sc.cos, c.cos) << c.angle;
    }
}

// The point is the same bits everywhere: these were computed once and must
// come out of every build (the browser's too) unchanged.
TEST(ExactMath, BitsArePinned) {
    struct Case {
        float angle;
        uint32_t sin, cos;
    };
    const Case cases[] = {
        {0.5f, 0x3ef57744u, 0x3f60a940u},   {2.0f, 0x3f68c7b7u, 0xbed51133u},
        {-3.0f, 0xbe1081c3u, 0xbf7d7026u},  {6.2831855f, 0x343bbd2eu, 0x3f800000u},
        {100.0f, 0xbf01a12eu, 0x3f5cc0eeu},
    };
    for (const Case& c : cases) {
        const SinCos sc = ExactSinCos(c.angle);
        EXPECT_EQ(Bits(sc.sin), c.sin) << c.angle;
        EXPECT_EQ(Bits(sc.cos), c.cos) << c.angle;
    }
}
