#pragma once

// 2D gradient noise with values about 0 to 1 (a lattice point reads 0.5).
float PerlinNoise(float x, float y);
