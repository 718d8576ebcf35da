#pragma once
#include <string>

#include "backends/sdl/Gl.h"

// Where the sky's colours and sun go, in a program that uses them, and
// the water's colour with whether the eye is in it.
struct SkyUniforms {
    GLint hasSky = -1, horizon = -1, zenith = -1, sunDir = -1, underwater = -1, waterColor = -1;
    void Find(GLuint program);
};

// The scene shader's inputs of the chunk layout (engine/PackedVertex.h).
inline constexpr GLuint PACKED_LOCATION = 4, PACKED_UV_LOCATION = 5, PACKED_LIGHT_LOCATION = 6;

// The scene shader. Sources carry no version line: desktop GL 3.3 core gets
// "#version 330 core", OpenGL ES 3.0 "#version 300 es" with a precision.
struct SceneProgram {
    GLuint program = 0;
    GLint model = -1, viewProj = -1, camera = -1, tint = -1, texture = -1, mode = -1, alphaCut = -1,
          fogColor = -1, fogRange = -1, daylight = -1, packed = -1, objectLight = -1;
    SkyUniforms sky;

    // Material shader modes.
    enum Mode { Block = 0, Unlit = 1, Lit = 2 };

    // Throws std::runtime_error with the compiler's log.
    void Build(bool gles);
};

// The sky behind everything: one screen-filling triangle at the far plane.
struct SkyProgram {
    GLuint program = 0;
    GLint invViewProj = -1, camera = -1;
    SkyUniforms sky;
    void Build(bool gles);
};
