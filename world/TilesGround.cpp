// Opaque ground and building tiles.
#include <cmath>

#include "world/TileCanvas.h"

namespace {

constexpr int N = Canvas::N;

// Ordered dark to light, so a higher value passed to Pick gives a brighter pixel.
const Color DIRT[] = {Rgb(94, 64, 42), Rgb(112, 78, 52), Rgb(126, 89, 60), Rgb(140, 101, 69),
                      Rgb(152, 112, 78)};
// Also dark to light; the grass painters index it directly, with 0 for shaded feet and 4 for lit
// tips.
const Color GRASS[] = {Rgb(58, 104, 36), Rgb(72, 124, 44), Rgb(86, 142, 52), Rgb(100, 160, 60),
                       Rgb(118, 178, 72)};

// Mottled base: smooth noise plus a little per-pixel grain.
float Mottle(const Canvas& c, int x, int y, int cells, float grain, uint32_t salt = 0) {
    // The two weights add up to 1, so the result stays in the 0 to 1 range that Pick expects. The
    // grain uses the next salt, so it doesn't follow the noise.
    return c.Noise(float(x), float(y), cells, cells, salt) * (1.0f - grain) +
           c.Rand(x, y, salt + 1) * grain;
}

// A crack: a thin line wandering downwards, with a lit pixel beside each step.
void Crack(Canvas& c, int x, int y, int length, int salt, Color dark, Color lit) {
    // The salt picks the first direction as well as the walk, so each crack in a tile needs its
    // own.
    int dx = c.RandInt(salt, 2, 3) ? 1 : -1;
    for (int i = 0; i < length; ++i) {
        c.Put(x, y, dark);
        Color side = c.Get(x - dx, y);
        // Comparing red alone is enough to keep a pixel already in the crack's colour from being
        // lightened.
        if (side.r != dark.r) c.Put(x - dx, y, Mix(side, lit, 0.5f));
        float r = c.Rand(salt, i, 9);
        // A roll of 0.3 steps sideways and 0.7 goes straight down. A roll of 0.9 also goes
        // straight down, but turns the crack for later sideways steps.
        if (r < 0.55f) x += dx;
        if (r > 0.85f) dx = -dx;
        ++y;
    }
}

}  // namespace

void PaintDirt(Canvas& c) {
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) c.Put(x, y, Pick(DIRT, Mottle(c, x, y, 4, 0.55f)));
    // Dark specks and small pale pebbles.
    for (int i = 0; i < 14; ++i) {
        // Column and row need different salts; with the same one x would equal y and the specks
        // would line up on the diagonal.
        int x = c.RandInt(i, N, 1), y = c.RandInt(i, N, 2);
        c.Put(x, y, i % 3 == 0 ? Rgb(160, 146, 126) : Rgb(74, 50, 33));
        // Every third speck is a pebble two pixels wide. At column 15 its second pixel wraps to
        // column 0.
        if (i % 3 == 0) c.Put(x + 1, y, Rgb(128, 116, 100));
    }
}

void PaintGrassTop(Canvas& c) {
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) c.Put(x, y, Pick(GRASS, Mottle(c, x, y, 4, 0.5f)));
    // Blades: short strokes with a lit tip and a shaded foot.
    for (int i = 0; i < 30; ++i) {
        // Strokes started near the bottom wrap to the top rows, which keeps the tile seamless.
        int x = c.RandInt(i, N, 3), y = c.RandInt(i, N, 4);
        c.Put(x, y, GRASS[4]);
        c.Put(x, y + 1, GRASS[3]);
        c.Put(x, y + 2, GRASS[0]);
    }
}

void PaintGrassSide(Canvas& c) {
    // The dirt goes down first, because the grass is painted over it and the shadow below darkens
    // what is already there.
    PaintDirt(c);
    for (int x = 0; x < N; ++x) {
        // Grass hangs 2-4 px over the edge, with the odd longer tuft.
        int depth = 2 + c.RandInt(x, 3, 5);
        // About one column in five gets a tuft, so the deepest grass is 4 + 2 = 6 rows.
        if (c.RandInt(x, 5, 6) == 0) depth += 2;
        // Grass darkens on its way down, but the value never falls below 0.35, which picks shade
        // 1. The darkest shade is left for the hanging edge.
        for (int y = 0; y < depth; ++y)
            c.Put(x, y, Pick(GRASS, 0.35f + 0.65f * c.Rand(x, y, 7) * (1.0f - 0.15f * float(y))));
        c.Put(x, depth - 1, GRASS[0]);
        // The dirt pixel just under the grass is darkened as its shadow.
        c.Put(x, depth, Shade(c.Get(x, depth), 0.78f));
    }
}

void PaintSand(Canvas& c) {
    const Color sand[] = {Rgb(204, 190, 140), Rgb(216, 203, 155), Rgb(224, 212, 166),
                          Rgb(232, 222, 180)};
    // Mostly grain, so sand looks finer and less patchy than dirt.
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) c.Put(x, y, Pick(sand, Mottle(c, x, y, 4, 0.7f)));
    for (int i = 0; i < 12; ++i)
        c.Put(c.RandInt(i, N, 1), c.RandInt(i, N, 2),
              i % 2 ? Rgb(180, 163, 118) : Rgb(244, 238, 212));
}

void PaintStone(Canvas& c) {
    const Color stone[] = {Rgb(100, 100, 102), Rgb(112, 112, 114), Rgb(122, 122, 124),
                           Rgb(132, 132, 134), Rgb(144, 144, 146)};
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // Patches of 4 pixels, patches of 2 pixels and single-pixel grain, weighted to add up
            // to 1.
            float v = c.Noise(float(x), float(y), 4, 4, 0) * 0.5f +
                      c.Noise(float(x), float(y), 8, 8, 5) * 0.25f + c.Rand(x, y, 1) * 0.25f;
            c.Put(x, y, Pick(stone, v));
        }
    // One row per step: this crack takes rows 1 to 7 and the next one rows 8 to 13, so they never
    // cross.
    Crack(c, 3, 1, 7, 1, Rgb(86, 86, 88), Rgb(150, 150, 152));
    Crack(c, 11, 8, 6, 2, Rgb(90, 90, 92), Rgb(150, 150, 152));
}

void PaintGravel(Canvas& c) {
    const Color grit[] = {Rgb(96, 90, 86), Rgb(118, 112, 108), Rgb(136, 130, 124),
                          Rgb(152, 146, 140), Rgb(108, 96, 88)};
    // Halving the coordinates gives each 2x2 block one roll, and so one shade. The choice is pure
    // chance, so these shades need no order.
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) c.Put(x, y, Pick(grit, c.Rand(x / 2, y / 2, 1)));
    // Dark gaps on roughly 15% of the pixels, rolled one by one so they break up the square
    // grains.
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x)
            if (c.Rand(x, y, 2) < 0.15f) c.Put(x, y, Rgb(74, 70, 68));
}

// Rounded stones in dark mortar: a wrapping Voronoi pattern lit from the top left.
void PaintCobblestone(Canvas& c) {
    // Nine stones on a 3x3 grid, each cell about 5.3 pixels wide.
    constexpr int G = 3;
    float px[G * G], py[G * G], shade[G * G];
    for (int i = 0; i < G * G; ++i) {
        float cell = float(N) / G;
        float shift = (i / G) % 2 ? 0.5f : 0.0f;  // stagger the rows like laid stones
        // The jitter stays within 0.2 to 0.8 of a cell, so neighbours in a row can't crowd
        // together. A shifted stone in the last column may have its centre beyond pixel 16; the
        // wrapped distances below allow for that.
        px[i] = (float(i % G) + shift + 0.2f + 0.6f * c.Rand(i, 0, 1)) * cell;
        py[i] = (float(i / G) + 0.2f + 0.6f * c.Rand(i, 1, 1)) * cell;
        shade[i] = 0.78f + 0.36f * c.Rand(i, 2, 1);
    }
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            float d1 = 1e9f, d2 = 1e9f, ox = 0, oy = 0;
            int best = 0;
            for (int i = 0; i < G * G; ++i)
                for (int wy = -1; wy <= 1; ++wy)
                    for (int wx = -1; wx <= 1; ++wx) {
                        // Each stone is also measured from copies one tile away in every
                        // direction, so one that crosses an edge carries on at the opposite side.
                        float dx = float(x) + 0.5f - (px[i] + float(wx * N));
                        float dy = float(y) + 0.5f - (py[i] + float(wy * N));
                        float d = std::sqrt(dx * dx + dy * dy);
                        if (d < d1) {
                            // The old nearest stone becomes the second nearest. ox and oy keep the
                            // offset from the winning centre for the lighting below.
                            d2 = d1, d1 = d, best = i, ox = dx, oy = dy;
                        } else if (d < d2) {
                            d2 = d;
                        }
                    }
            Color col;
            // The two distances are equal on the border between stones, so a small gap means
            // mortar. Distances 5 and 5.9 give mortar, 5 and 6.5 a darkened rim, 5 and 8 plain
            // stone.
            if (d2 - d1 < 1.1f) {
                col = Rgb(64, 64, 66);
            } else {
                // Two pixels up and left of the centre gives 1.24, two pixels down and right 0.76.
                float light = 1.0f - 0.06f * (ox + oy);  // lit top left, shaded bottom right
                float g = 122.0f * shade[best] * light + 22.0f * (c.Rand(x, y, 3) - 0.5f);
                col = Rgb(int(g), int(g), int(g + 2));
                if (d2 - d1 < 2.0f) col = Shade(col, 0.8f);
            }
            c.Put(x, y, col);
        }
}

void PaintSnow(Canvas& c) {
    const Color snow[] = {Rgb(222, 230, 240), Rgb(236, 242, 248), Rgb(244, 248, 252),
                          Rgb(250, 252, 255)};
    // Little grain, so the smooth noise shows as soft drifts.
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) c.Put(x, y, Pick(snow, Mottle(c, x, y, 4, 0.35f)));
    for (int i = 0; i < 8; ++i) c.Put(c.RandInt(i, N, 1), c.RandInt(i, N, 2), Rgb(206, 218, 234));
}

void PaintIce(Canvas& c) {
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // Only two lattice steps, so the tint changes slowly over 8 pixels.
            float v = Mottle(c, x, y, 2, 0.15f);
            Color col = Mix(Rgb(128, 170, 228), Rgb(160, 198, 242), v);
            // The sum is taken modulo the tile size, so a band that leaves on the right continues
            // on the left of the next tile.
            int d = (x + y) % N;  // diagonal shine bands
            if (d == 3 || d == 4 || d == 11) col = Mix(col, Rgb(220, 236, 255), 0.55f);
            c.Put(x, y, col);
        }
    // Colours are swapped compared with stone: the crack itself is pale and the pixels beside it
    // are tinted darker.
    Crack(c, 3, 9, 5, 1, Rgb(236, 244, 255), Rgb(140, 180, 232));
    Crack(c, 11, 2, 4, 2, Rgb(236, 244, 255), Rgb(140, 180, 232));
}

// Bark: wavy vertical grooves between rough ridges.
void PaintBark(Canvas& c) {
    const Color bark[] = {Rgb(62, 46, 28), Rgb(86, 64, 40), Rgb(102, 77, 48), Rgb(118, 90, 57)};
    int stripe[N];
    // Ridge columns get shades 1 to 3; shade 0 is kept for the grooves.
    for (int x = 0; x < N; ++x) stripe[x] = 1 + c.RandInt(x, 3, 1);
    // One groove in every four columns, moved by 0 or 1, so grooves lie 3 to 5 columns apart, also
    // across the tile's edge.
    for (int x = 0; x < N; x += 4) stripe[(x + c.RandInt(x, 2, 2)) % N] = 0;
    for (int y = 0; y < N; ++y) {
        // The noise is read at a fixed x, so a whole row shifts together by 0 to 2 columns and the
        // grooves bend without breaking.
        int wobble = int(std::lround(2.0f * c.Noise(0.0f, float(y), 1, 4, 3)));
        for (int x = 0; x < N; ++x) {
            int s = stripe[(x + wobble) % N];
            // Roughens a fifth of the ridge pixels by one shade, but never down to the groove
            // colour.
            if (s > 0 && c.Rand(x, y, 4) < 0.2f) s = std::max(1, s - 1);
            c.Put(x, y, bark[s]);
        }
    }
}

// A log's cut end: growth rings around the pith inside a bark rim.
void PaintWoodEnd(Canvas& c) {
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            float dx = float(x) - 7.5f, dy = float(y) - 7.5f;
            // A blend of square and round distance gives rings with softened corners. The outer
            // pixel row is above 7 all the way round, so the bark rim has no gaps, and it thickens
            // in the corners.
            float r = std::max(std::fabs(dx), std::fabs(dy)) * 0.55f +
                      std::sqrt(dx * dx + dy * dy) * 0.45f;
            Color col;
            if (r > 7.0f) {
                col = Pick({Rgb(70, 52, 32), Rgb(90, 67, 42), Rgb(102, 77, 48)}, c.Rand(x, y, 1));
            } else if (r < 1.2f) {
                col = Rgb(126, 92, 56);
            } else {
                // The noise moves a ring by up to 0.3 pixels either way, so the circles look
                // grown.
                float ring = r + 0.6f * (c.Noise(float(x), float(y), 4, 4, 2) - 0.5f);
                // Rings are about 1.3 pixels wide: 3 scales to 2.25 and is light, 4.5 scales to
                // 3.375 and is dark.
                bool dark = int(std::floor(ring * 0.75f)) % 2 == 1;
                col = dark ? Rgb(160, 122, 74) : Rgb(190, 152, 100);
            }
            c.Put(x, y, col);
        }
}

// Four boards with grain, dark seams and staggered butt joints.
void PaintPlanks(Canvas& c) {
    for (int board = 0; board < 4; ++board) {
        // One roll per board, so each keeps a single tone along its length.
        float tone = 0.9f + 0.18f * c.Rand(board, 0, 1);
        // Boards 0 to 3 get joints in columns 3-6, 10-13, 1-4 and 8-11, so joints of neighbouring
        // boards in the tile are at least 4 columns apart.
        int joint = (board * 7 + 3 + c.RandInt(board, 4, 2)) % N;
        for (int y = board * 4; y < board * 4 + 4; ++y)
            for (int x = 0; x < N; ++x) {
                // Few steps across and many down stretch the noise into streaks along the board.
                float grain = c.Noise(float(x), float(y), 2, 8, 3);
                Color col = Shade(Mix(Rgb(150, 114, 70), Rgb(184, 146, 94), grain), tone);
                // The seam is tested first, so a joint never cuts through it.
                if (y == board * 4 + 3)
                    col = Rgb(98, 72, 42);
                else if (x == joint)
                    col = Rgb(110, 82, 48);
                else if (y == board * 4)
                    col = Shade(col, 1.08f);
                c.Put(x, y, col);
            }
    }
}

// Running-bond bricks, 8x4 with pale mortar.
void PaintBrick(Canvas& c) {
    const Color mortar = Rgb(176, 168, 156);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            int row = y / 4, ly = y % 4;
            // Odd rows shift by half a brick. At x 5, y 6 the row is 1 and bx is 9, which is
            // column 1 of the second brick.
            int bx = (x + (row % 2) * 4) % N, lx = bx % 8;
            // Mortar takes the last row and column of each 8x4 cell, leaving a 7x3 brick face.
            if (ly == 3 || lx == 7) {
                c.Put(x, y, Shade(mortar, 0.92f + 0.12f * c.Rand(x, y, 1)));
                continue;
            }
            // Rolled by brick number, not by pixel, so a brick that wraps round the tile's edge
            // has the same tone on both sides.
            float tone = 0.82f + 0.3f * c.Rand(bx / 8, row, 2);
            Color col = Shade(Rgb(150, 64, 46), tone + 0.1f * (c.Rand(x, y, 3) - 0.5f));
            if (ly == 0) col = Shade(col, 1.12f);
            // The top right corner gets both factors, 1.12 and 0.86, and ends close to its plain
            // tone.
            if (ly == 2 || lx == 6) col = Shade(col, 0.86f);
            c.Put(x, y, col);
        }
}

// A lantern: warm light in four panes behind a dark frame.
void PaintLamp(Canvas& c) {
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // Distance to the nearest side: 0 is the outer frame, 1 the inner one.
            int edge = std::min(std::min(x, N - 1 - x), std::min(y, N - 1 - y));
            Color col;
            if (edge == 0) {
                col = Rgb(58, 44, 30);
            } else if (edge == 1) {
                col = Rgb(112, 86, 54);
            } else if (x == 7 || x == 8 || y == 7 || y == 8) {
                // The second pixel of each bar is darker, which makes the bars look raised.
                col = (x == 8 || y == 8) ? Rgb(150, 112, 62) : Rgb(178, 136, 76);
            } else {
                float dx = float(x) - 7.5f, dy = float(y) - 7.5f;
                // After scaling, the mix runs from about 0.98 beside the crossing bars to 0.11 in
                // the far corners of the panes.
                float glow = 1.0f - std::sqrt(dx * dx + dy * dy) / 8.5f;
                col =
                    Mix(Rgb(236, 170, 60), Rgb(255, 246, 196), std::clamp(glow * 1.3f, 0.0f, 1.0f));
                if (c.Rand(x, y, 1) < 0.08f) col = Rgb(255, 252, 230);
            }
            c.Put(x, y, col);
        }
}

// Cactus skin: ribs of light and dark green with pale spines.
void PaintCactusSide(Canvas& c) {
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // The rib width divides the tile size, so the pattern lines up from one tile to the
            // next.
            int rib = x % 4;
            Color col = rib == 1   ? Rgb(104, 164, 70)
                        : rib == 3 ? Rgb(54, 100, 40)
                                   : Rgb(80, 136, 56);
            // The outer columns override their rib colour, giving a dark line where two faces
            // meet.
            if (x == 0 || x == N - 1) col = Rgb(44, 82, 34);
            col = Shade(col, 0.94f + 0.1f * c.Rand(x, y, 1));
            c.Put(x, y, col);
        }
    for (int i = 0; i < 10; ++i) {
        // Gives column 3, 7, 11 or 15, the dark side of a rib, where a pale spine stands out.
        int x = 1 + 4 * c.RandInt(i, 4, 2) + 2, y = c.RandInt(i, N, 3);
        // Column 15 is the dark border, so that spine moves to 13 and its shadow falls on 14.
        if (x >= N - 1) x = N - 3;
        c.Put(x, y, Rgb(236, 230, 186));
        c.Put(x + 1, y, Rgb(40, 74, 30));
    }
}

// The cut top of a cactus: pale flesh inside a dark green rim.
void PaintCactusTop(Canvas& c) {
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            int edge = std::min(std::min(x, N - 1 - x), std::min(y, N - 1 - y));
            float dx = float(x) - 7.5f, dy = float(y) - 7.5f;
            float r = std::sqrt(dx * dx + dy * dy);
            Color col;
            if (edge == 0)
                col = Rgb(44, 82, 34);
            else if (edge == 1)
                col = Rgb(80, 136, 56);
            else
                col = Mix(Rgb(150, 196, 104), Rgb(112, 170, 78), std::min(r / 7.0f, 1.0f));
            // The radius limit cuts the two-pixel bars down to a small pale cross, from 5 to 10 in
            // each direction.
            if (edge > 1 && (x == 7 || x == 8 || y == 7 || y == 8) && r < 3.0f)
                col = Rgb(186, 214, 140);
            c.Put(x, y, Shade(col, 0.95f + 0.08f * c.Rand(x, y, 1)));
        }
}
