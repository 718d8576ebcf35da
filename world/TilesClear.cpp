// See-through tiles: leaves, glass, plants and water.
#include <cmath>

#include "world/TileCanvas.h"

namespace {

constexpr int N = Canvas::N;
constexpr float PI = 3.14159265f;
const Color CLEAR = Rgb(0, 0, 0, 0);

// A blade from the bottom row up, leaning as it rises.
void Blade(Canvas& c, float x, int height, float lean, Color base, Color tip) {
    for (int i = 0; i < height; ++i) {
        float t = float(i) / float(height);
        // The squared t keeps the foot upright and bends the top: height 10 and lean 0.4 give a
        // shift of 1 pixel halfway up.
        int px = int(std::lround(x + lean * t * t * float(height)));
        // Put would wrap the pixel to the far side of the tile, so a blade that leans out ends
        // here.
        if (px < 0 || px >= N) break;
        c.Put(px, N - 1 - i, Mix(base, tip, t));
    }
}

void Stem(Canvas& c, int x, int top) {
    for (int y = top; y < N; ++y) c.Put(x, y, y % 5 == 0 ? Rgb(52, 112, 36) : Rgb(64, 132, 44));
    // A leaf on each side.
    c.Put(x - 1, 12, Rgb(70, 144, 48));
    // The leaf rows, 9 to 12, are fixed and don't follow top; both flowers start their stems above
    // them.
    c.Put(x - 2, 11, Rgb(84, 160, 56));
    c.Put(x + 1, 10, Rgb(70, 144, 48));
    c.Put(x + 2, 9, Rgb(84, 160, 56));
}

// A round flower head of petals around a centre.
void Bloom(Canvas& c, float cx, float cy, float radius, Color petal, Color edge, Color centre) {
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // Measured from pixel centres, so a cx of 8 falls between columns 7 and 8 and the head
            // is symmetrical.
            float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            float r = std::sqrt(dx * dx + dy * dy);
            float a = std::atan2(dy, dx);
            // The rim swings between 0.6 and 1 times the radius: 2.4 to 4 pixels for a radius of
            // 4.
            float rim = radius * (0.8f + 0.2f * std::cos(5.0f * a));  // five lobes
            // Pixels outside the rim keep what is there, so the stem stays visible between the
            // lobes.
            if (r > rim) continue;
            Color col = r > rim - 1.0f ? edge : petal;
            if (r < 1.1f) col = centre;
            c.Put(x, y, col);
        }
}

}  // namespace

void PaintLeaves(Canvas& c) {
    const Color leaf[] = {Rgb(38, 84, 28), Rgb(50, 104, 36), Rgb(62, 122, 44), Rgb(76, 140, 54),
                          Rgb(94, 158, 64)};
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // Equal parts of soft 4-pixel patches and single-pixel grain; the weights add up to 1,
            // the range Pick expects.
            float v = c.Noise(float(x), float(y), 4, 4, 1) * 0.5f + c.Rand(x, y, 2) * 0.5f;
            c.Put(x, y, Pick(leaf, v));
        }
    // Holes scattered over the whole tile, a little clumped, with a lit edge above each.
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // Between 6% and 28%, following the noise, which is what makes the holes clump.
            float chance = 0.06f + 0.22f * c.Noise(float(x), float(y), 4, 4, 3);
            if (c.Rand(x, y, 4) >= chance) continue;
            c.Put(x, y, CLEAR);
            // Rows above are already punched, so a hole there stays open. From row 0 this wraps to
            // row 15, where a later hole may still replace the lit pixel.
            if (c.Get(x, y - 1).a) c.Put(x, y - 1, leaf[4]);
        }
}

// Clear glass in a pale frame, with two streaks of shine.
void PaintGlass(Canvas& c) {
    c.Fill(CLEAR);
    const Color frame = Rgb(206, 226, 236), shadow = Rgb(150, 178, 194), shine = Rgb(236, 246, 252);
    for (int i = 0; i < N; ++i) {
        c.Put(i, 0, frame);
        c.Put(0, i, frame);
        // The top right and bottom left corners belong to both colours; they end up pale because
        // the last step writes frame there after the first step wrote shadow.
        c.Put(i, N - 1, shadow);
        c.Put(N - 1, i, shadow);
    }
    // Streaks climb one row per column, here from (3, 7) to (6, 4).
    for (int i = 0; i < 4; ++i) c.Put(3 + i, 7 - i, shine);
    for (int i = 0; i < 3; ++i) c.Put(4 + i, 9 - i, shine);
    for (int i = 0; i < 2; ++i) c.Put(10 + i, 12 - i, shine);
}

void PaintTallGrass(Canvas& c) {
    c.Fill(CLEAR);
    for (int i = 0; i < 10; ++i) {
        // The largest start is just under 15.05, which rounds to column 15, so no blade is cut off
        // at its foot.
        float x = 1.0f + float(i) * 1.45f + c.Rand(i, 0, 1);
        // Heights run from 6 to 14 rows.
        int height = 6 + c.RandInt(i, 9, 2);
        float lean = (c.Rand(i, 1, 3) - 0.5f) * 0.9f;
        Color base = Rgb(48, 98, 32), tip = i % 3 ? Rgb(110, 176, 70) : Rgb(132, 190, 82);
        Blade(c, x, height, lean, base, tip);
    }
}

void PaintRose(Canvas& c) {
    c.Fill(CLEAR);
    Stem(c, 7, 6);
    // Drawn after the stem so that the head covers its upper end.
    Bloom(c, 8.0f, 4.5f, 4.0f, Rgb(208, 32, 36), Rgb(150, 18, 24), Rgb(60, 26, 16));
}

void PaintDandelion(Canvas& c) {
    c.Fill(CLEAR);
    Stem(c, 7, 7);
    Bloom(c, 8.0f, 5.0f, 3.6f, Rgb(250, 214, 40), Rgb(214, 162, 20), Rgb(236, 150, 18));
}

// A stick with a flame: white core, yellow, orange, red tips.
void PaintTorch(Canvas& c) {
    c.Fill(CLEAR);
    for (int y = 7; y < N; ++y) {
        c.Put(7, y, Rgb(128, 94, 54));
        c.Put(8, y, Rgb(94, 68, 38));
    }
    // A charred top for the stick. The flame stops at row 6, so this row stays visible.
    c.Put(7, 7, Rgb(60, 44, 28));
    c.Put(8, 7, Rgb(60, 44, 28));
    for (int y = 0; y < 8; ++y)
        for (int x = 4; x < 12; ++x) {
            // The flame is an ellipse around row 4.5, squeezed above row 3 to form a point.
            float dx = (float(x) + 0.5f - 8.0f) / (y < 3 ? 1.6f : 2.6f);
            float dy = (float(y) + 0.5f - 4.5f) / 4.0f;
            float d = std::sqrt(dx * dx + dy * dy);
            if (d > 1.0f || y > 6) continue;
            Color col = d < 0.35f   ? Rgb(255, 252, 224)
                        : d < 0.6f  ? Rgb(255, 222, 80)
                        : d < 0.85f ? Rgb(246, 150, 40)
                                    : Rgb(210, 70, 30);
            c.Put(x, y, col);
        }
}

// Translucent water: wavy ripple lines that wrap on every edge.
void PaintWater(Canvas& c) {
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // Both angles make one full turn across the tile, and the sines below use whole
            // multiples of them. A fractional multiple would leave a seam.
            float u = float(x) / N * 2.0f * PI, v = float(y) / N * 2.0f * PI;
            float a = std::sin(3.0f * v + 1.1f * std::sin(u));
            float b = std::sin(2.0f * v - u + 0.9f * std::sin(2.0f * u) + 2.0f);
            Color col = Mix(Rgb(40, 88, 192, 168), Rgb(52, 104, 206, 172), c.Rand(x, y, 1) * 0.6f);
            // The first match wins, so bright crests cover the fainter second ripple where they
            // cross.
            if (a > 0.93f)
                col = Rgb(128, 178, 240, 200);
            else if (b > 0.95f)
                col = Rgb(92, 146, 228, 186);
            else if (a < -0.9f)
                col = Rgb(30, 68, 166, 176);
            c.Put(x, y, col);
        }
}
