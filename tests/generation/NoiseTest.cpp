/*
 * Pins down the noise sources and the chunk-sized arrays that cache them. An array samples its
 * source on a lattice of every fourth element and interpolates the rest, while GetNoise turns a
 * world position into an element index. Sources take their randomness from the Random passed in,
 * so equal seeds give equal fields, which the tests of neighbouring chunks rely on. Many
 * comparisons are exact, so the expected values must be computed in the same order of float
 * operations as the code under test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "generation/Lerp.h"
#include "generation/NoiseArray2D.h"
#include "generation/NoiseArray3D.h"
#include "generation/PerlinNoise2D.h"
#include "generation/PerlinNoise3D.h"
#include "services/Noise.h"
#include "services/Random.h"

TEST(PerlinNoise2D, OctavesSumThePlatformNoise) {
    Random random(7);
    PerlinNoise2D noise(0.02f, random);
    const glm::vec2 off = noise.GetOffset();
    EXPECT_GE(off.x, -100.0f);
    EXPECT_LE(off.x, 100.0f);

    // With no octaves, or a negative count, the sum is empty and the result is 0.
    noise.SetOctaves(0);
    EXPECT_EQ(noise.Noise(3, 4), 0.0f);
    noise.SetOctaves(-2);
    EXPECT_EQ(noise.Noise(3, 4), 0.0f);

    const float sx = 37 * 0.02f + off.x, sy = -12 * 0.02f + off.y;
    noise.SetOctaves(1);
    EXPECT_EQ(noise.Noise(37, -12), PerlinNoise(sx, sy));

    // Each octave doubles the coordinates, offset included, and multiplies the weight by the
    // persistence: 1, 0.25, 0.0625. The sum is not divided by the total weight.
    noise.SetOctaves(3).SetPersistence(0.25f);
    const float expected = PerlinNoise(sx, sy) + 0.25f * PerlinNoise(sx * 2, sy * 2) +
                           0.0625f * PerlinNoise(sx * 4, sy * 4);
    EXPECT_FLOAT_EQ(noise.Noise(37, -12), expected);
}

TEST(PerlinNoise2D, OffsetDrawsXThenY) {
    Random a(11), b(11);
    PerlinNoise2D noise(1.0f, a);
    // Two statements fix the order of the draws; as arguments of one constructor call they could
    // be evaluated in either order.
    const float x = b.Range(-100.0f, 100.0f);
    const float y = b.Range(-100.0f, 100.0f);
    EXPECT_EQ(noise.GetOffset(), glm::vec2(x, y));
}

TEST(PerlinNoise3D, LatticeAndPermutation) {
    Random random(3);
    PerlinNoise3D noise(1.0f, random);
    // At lattice points every fraction is 0, so each gradient dot is 0.
    for (int x : {-3, 0, 5})
        for (int y : {-1, 0, 17}) EXPECT_EQ(noise.Noise(float(x), float(y), 2.0f), 0.5f);

    // Indices wrap at 256, negative ones too: -1 reads entry 255 and 256 reads entry 0.
    EXPECT_EQ(noise.Permutate(-1), 52);
    EXPECT_EQ(noise.Permutate(0), 225);
    EXPECT_EQ(noise.Permutate(256), 225);
    EXPECT_EQ(noise.Permutate(255), 52);
    // The lookups nest, one per axis, so at the origin the innermost gives 225 and two more
    // follow.
    EXPECT_EQ(noise.Index(0, 0, 0), noise.Permutate(noise.Permutate(225)));

    EXPECT_EQ(PerlinNoise3D::Smooth(0.0f), 0.0f);
    EXPECT_EQ(PerlinNoise3D::Smooth(0.5f), 0.5f);
    EXPECT_EQ(PerlinNoise3D::Smooth(1.0f), 1.0f);

    for (int i = 0; i < PerlinNoise3D::GradientSizeTable; ++i) {
        const glm::vec3 g = noise.GetGradient(i);
        EXPECT_NEAR(g.x * g.x + g.y * g.y + g.z * g.z, 1.0f, 1e-5f) << i;
    }
}

TEST(PerlinNoise3D, IsSmoothAndVaries) {
    Random random(5);
    PerlinNoise3D noise(1.0f / 40.0f, random);
    float lo = 1e9f, hi = -1e9f;
    for (int x = -50; x < 50; ++x) {
        // 100 steps at a scale of 1/40 cross two and a half lattice cells, enough for the value to
        // move away from 0.5.
        const float v = noise.Noise(float(x), 13.0f, -7.0f);
        EXPECT_NEAR(v, noise.Noise(x + 0.01f, 13.0f, -7.0f), 0.01f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // Constant noise would pass the smoothness check above, so the range has to spread to both
    // sides of 0.5.
    EXPECT_LT(lo, 0.45f);
    EXPECT_GT(hi, 0.55f);
}

TEST(NoiseArray2D, IndexMappingAndBounds) {
    Random random(1);
    NoiseArray2D array(0.05f, random);
    array.SetOctaves(1);
    array.GenerateNoise(16, 32);
    // The index is position - offset + 1, which leaves a border of one cell around the 16 of the
    // chunk: x = 15 gives 0, 20 gives 5 and 32 gives 17.
    EXPECT_EQ(array.GetNoise(15, 31), array.GetElement(0, 0));
    EXPECT_EQ(array.GetNoise(32, 48), array.GetElement(17, 17));
    EXPECT_EQ(array.GetNoise(20, 40), array.GetElement(5, 9));
    // Valid indices are 0 to 17 on each axis; 33 would give 18, 14 would give -1, and 49 on the
    // second axis 18.
    EXPECT_THROW(array.GetNoise(33, 48), std::out_of_range);
    EXPECT_THROW(array.GetNoise(14, 40), std::out_of_range);
    EXPECT_THROW(array.GetNoise(20, 49), std::out_of_range);
}

TEST(NoiseArray2D, LatticeHoldsRawNoiseAndInterpolatesBetween) {
    Random random(2);
    NoiseArray2D array(0.05f, random);
    array.SetOctaves(2);
    const Vector2i off(-32, 48);
    array.GenerateNoise(off);
    const PerlinNoise2D& noise = array.GetNoiseSource();
    auto raw = [&](int i, int j) { return noise.Noise(float(off.x + i), float(off.y + j)); };
    for (int i = 0; i <= 16; i += 4)
        for (int j = 0; j <= 16; j += 4) EXPECT_EQ(array.GetElement(i, j), raw(i, j));

    // Element 17 lies a quarter of the way toward the lattice point at 20.
    EXPECT_EQ(array.GetElement(17, 0), Lerp(raw(16, 0), raw(20, 0), 0.25f));
    // Element 6 is halfway from 4 to 8, and 3 is three quarters of the way from 0 to 4.
    EXPECT_EQ(array.GetElement(6, 0), Lerp(raw(4, 0), raw(8, 0), 0.5f));
    EXPECT_EQ(array.GetElement(0, 3), Lerp(raw(0, 0), raw(0, 4), 0.75f));
    // Bilinear, first axis first: 5 is a quarter of the way from 4 to 8, then 10 is halfway from 8
    // to 12.
    const float ab = Lerp(raw(4, 8), raw(8, 8), 0.25f), cd = Lerp(raw(4, 12), raw(8, 12), 0.25f);
    EXPECT_EQ(array.GetElement(5, 10), Lerp(ab, cd, 0.5f));
}

TEST(NoiseArray2D, NeighbouringChunksAgreeOnSharedPositions) {
    // Two arrays over one noise field (same seed, same offset).
    Random ra(9), rb(9);
    NoiseArray2D a(1.0f / 180.0f, ra), b(1.0f / 180.0f, rb);
    a.GenerateNoise(0, 0);
    b.GenerateNoise(16, 0);
    // Array a covers x from -1 to 16 and b from 15 to 32, so they share 15 and 16. Position 16 is
    // element 17 in a and element 1 in b, both a quarter of the way between the same lattice
    // points. This holds because the offsets differ by a multiple of the lattice spacing.
    for (int z = -1; z <= 16; ++z) {
        EXPECT_EQ(a.GetNoise(15, z), b.GetNoise(15, z)) << z;
        EXPECT_EQ(a.GetNoise(16, z), b.GetNoise(16, z)) << z;
    }
    b.GenerateNoise(0, -16);
    for (int x = -1; x <= 16; ++x) EXPECT_EQ(a.GetNoise(x, -1), b.GetNoise(x, -1)) << x;
}

TEST(NoiseArray3D, IndexMappingLatticeAndBounds) {
    Random random(4);
    NoiseArray3D array(0.025f, random);
    const Vector3i off(16, 0, -16);
    array.GenerateNoise(off);
    EXPECT_EQ(array.GetNoise(15, -1, -17), array.GetElement(0, 0, 0));
    EXPECT_EQ(array.GetNoise(32, 16, 0), array.GetElement(17, 17, 17));
    // The same mapping on three axes: 20 - 16 + 1 = 5, 3 - 0 + 1 = 4 and -10 + 16 + 1 = 7.
    EXPECT_EQ(array.GetNoise(Vector3i(20, 3, -10)), array.GetElement(5, 4, 7));
    EXPECT_THROW(array.GetNoise(33, 0, 0), std::out_of_range);
    EXPECT_THROW(array.GetNoise(16, -2, 0), std::out_of_range);
    EXPECT_THROW(array.GetNoise(16, 0, 1), std::out_of_range);

    const PerlinNoise3D& noise = array.GetNoiseSource();
    auto raw = [&](int i, int j, int k) {
        // Element i samples the source at offset + i, whereas GetNoise adds one to reach its
        // index, so position 15 reads element 0, which holds the source value at 16.
        return noise.Noise(float(off.x + i), float(off.y + j), float(off.z + k));
    };
    for (int i = 0; i <= 16; i += 4)
        for (int j = 0; j <= 16; j += 8)
            for (int k = 0; k <= 16; k += 4) EXPECT_EQ(array.GetElement(i, j, k), raw(i, j, k));

    // Trilinear: x first, then y, then z.
    const float tx = 0.25f, ty = 0.5f, tz = 0.75f;
    // Element (9, 6, 15) lies in the cell from (8, 4, 12) to (12, 8, 16); the digits in the names
    // pick the low or high side in y, then z.
    const float e00 = Lerp(raw(8, 4, 12), raw(12, 4, 12), tx);
    const float e10 = Lerp(raw(8, 8, 12), raw(12, 8, 12), tx);
    const float e01 = Lerp(raw(8, 4, 16), raw(12, 4, 16), tx);
    const float e11 = Lerp(raw(8, 8, 16), raw(12, 8, 16), tx);
    EXPECT_EQ(array.GetElement(9, 6, 15), Lerp(Lerp(e00, e10, ty), Lerp(e01, e11, ty), tz));
    // The last element needs lattice points at 20, beyond the elements themselves.
    EXPECT_EQ(array.GetElement(17, 17, 17),
              Lerp(Lerp(Lerp(raw(16, 16, 16), raw(20, 16, 16), 0.25f),
                        Lerp(raw(16, 20, 16), raw(20, 20, 16), 0.25f), 0.25f),
                   Lerp(Lerp(raw(16, 16, 20), raw(20, 16, 20), 0.25f),
                        Lerp(raw(16, 20, 20), raw(20, 20, 20), 0.25f), 0.25f),
                   0.25f));
}

TEST(NoiseArray3D, NeighbouringChunksAgreeOnSharedPositions) {
    Random ra(6), rb(6);
    NoiseArray3D a(1.0f / 30.0f, ra), b(1.0f / 30.0f, rb);
    a.GenerateNoise(0, 16, 0);
    b.GenerateNoise(0, 32, 0);  // the chunk above
    // Along y the arrays cover 15 to 32 and 31 to 48, so the shared layers are 31 and 32.
    for (int x = -1; x <= 16; ++x)
        for (int z = -1; z <= 16; ++z) {
            ASSERT_EQ(a.GetNoise(x, 31, z), b.GetNoise(x, 31, z));
            ASSERT_EQ(a.GetNoise(x, 32, z), b.GetNoise(x, 32, z));
        }
    b.GenerateNoise(-16, 16, 0);  // the chunk to the west
    for (int y = 15; y <= 32; ++y)
        for (int z = -1; z <= 16; ++z) ASSERT_EQ(a.GetNoise(-1, y, z), b.GetNoise(-1, y, z));
}
