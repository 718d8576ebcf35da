#include "backends/sdl/GlShaders.h"

#include <stdexcept>
#include <vector>

#include "engine/MeshRegion.h"

namespace {

const char* VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec3 aNormal;
layout(location = 3) in vec4 aColor;
// Chunk meshes (engine/PackedVertex.h): position in sixteenths plus half a
// block and a normal index in one word, texture coordinates, light in 180ths.
layout(location = 4) in uint aPacked;
layout(location = 5) in uvec2 aPackedUv;
layout(location = 6) in vec2 aPackedLight;
// 0: the float layout; 1: the chunk layout; 2: a region of chunks, each
// vertex's chunk in spare bits (engine/MeshRegion.h).
uniform int uPacked;
const vec3 kNormals[8] = vec3[8](vec3(0, 0, 1), vec3(0, 0, -1), vec3(1, 0, 0), vec3(-1, 0, 0),
                                 vec3(0, 1, 0), vec3(0, -1, 0), vec3(-0.7, 0, 0.7),
                                 vec3(0.7, 0, 0.7));
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec3 vNormal;
out vec3 vWorld;
void main() {
    vec3 position = aPosition;
    vec3 normal = aNormal;
    vUv = aUv;
    vColor = aColor;
    if (uPacked != 0) {
        position = vec3(uvec3(aPacked, aPacked >> 9u, aPacked >> 18u) & 511u) / 16.0 - 0.5;
        normal = kNormals[(aPacked >> 27u) & 7u];
        // The two low bits of each coordinate may carry a slot.
        vUv = vec2(aPackedUv & 0xFFFCu) / 65535.0;
        if (uPacked == 2) {
            uint slot = (aPacked >> 30u) | (aPackedUv.x & 3u) << 2u | (aPackedUv.y & 3u) << 4u;
            uvec3 chunk = uvec3(slot, slot / (REGION_ACROSS * REGION_ACROSS), slot / REGION_ACROSS);
            position += vec3(chunk % uvec3(REGION_ACROSS, REGION_HIGH, REGION_ACROSS)) * 16.0;
        }
        float block = aPackedLight.x / 180.0;
        vColor = vec4(block, block, block, aPackedLight.y / 180.0);
    }
    vec4 world = uModel * vec4(position, 1.0);
    gl_Position = uViewProj * world;
    vNormal = mat3(uModel) * normal;
    vWorld = world.xyz;
}
)";

// The sky: a gradient from the horizon colour up to the zenith colour, a
// little darker below the horizon, a sun disc with a glow round it. The
// scene's fog takes the same colour, so far terrain melts into the sky
// behind it.
//
// Under water the same directions give the water's own gradient: light
// towards the surface, dark into the deep, so up and down stay readable.
// Distance fog takes the sky without its sun glow and no darker than the
// horizon, so far land across water fades into the horizon as the water
// before it does, with no glowing band between them.
const char* SKY = R"(
uniform bool uHasSky;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyZenith;
uniform vec3 uSunDir;
uniform bool uUnderwater;
uniform vec3 uWaterColor;
vec3 SkyColor(vec3 dir, bool sunDisc) {
    float up = clamp(dir.y, -1.0, 1.0);
    vec3 color = up >= 0.0 ? mix(uSkyHorizon, uSkyZenith, pow(up, 0.6))
                           : uSkyHorizon * (1.0 - 0.25 * min(-up * 4.0, 1.0));
    float toSun = max(dot(dir, uSunDir), 0.0);
    color += vec3(1.0, 0.9, 0.7) * (0.25 * pow(toSun, 12.0) + 0.35 * pow(toSun, 180.0));
    if (sunDisc) color = mix(color, vec3(1.0, 0.97, 0.86), smoothstep(0.9990, 0.9996, toSun));
    return color;
}
vec3 WaterColor(vec3 dir) {
    float up = clamp(dir.y, -1.0, 1.0);
    return uWaterColor * mix(0.55, 1.8, smoothstep(-0.8, 0.9, up));
}
vec3 FogSkyColor(vec3 dir) {
    float up = max(dir.y, 0.0);
    return mix(uSkyHorizon, uSkyZenith, pow(up, 0.6));
}
)";

const char* SKY_VERTEX = R"(
out vec2 vNdc;
void main() {
    // One triangle over the whole screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* SKY_FRAGMENT = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCamera;
out vec4 fragColor;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCamera);
    fragColor = vec4(uUnderwater ? WaterColor(dir) : SkyColor(dir, true), 1.0);
}
)";

// Block mode: the vertex colour is light, not tint. Red/green/blue carry
// block light and alpha sun light, each level / 15. Brightness is a power
// curve of the level: bright close to a source (a wall beside a lamp keeps
// most of daylight's brightness), falling off over several blocks, black
// where no light reaches. Block light is warm, sun light white; the brighter
// of the two wins.
const char* FRAGMENT = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vNormal;
in vec3 vWorld;
uniform sampler2D uTexture;
uniform vec3 uCamera;
uniform vec4 uTint;
uniform int uMode;
uniform float uAlphaCut;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uDaylight;
uniform vec2 uObjectLight;
out vec4 fragColor;

const float LIGHT_CURVE = 1.4;
float Brightness(float level) {
    return pow(clamp(level, 0.0, 1.0), LIGHT_CURVE);
}

float FaceShade(vec3 n) {
    n = normalize(n);
    float top = n.y > 0.0 ? 1.0 : 0.5;
    return n.x * n.x * 0.8 + n.z * n.z * 0.65 + n.y * n.y * top;
}

void main() {
    vec4 base = texture(uTexture, vUv) * uTint;
    if (base.a < uAlphaCut) discard;
    vec3 light;
    if (uMode == 0) {
        vec3 blockLight = vec3(1.0, 0.9, 0.75) * Brightness(vColor.r);
        vec3 sunLight = vec3(Brightness(vColor.a) * uDaylight);
        light = max(max(blockLight, sunLight), vec3(0.02)) * FaceShade(vNormal);
    } else if (uMode == 1) {
        light = vColor.rgb;
    } else {
        // Models take the block and sun light where they stand.
        vec3 blockLight = vec3(1.0, 0.9, 0.75) * Brightness(uObjectLight.x);
        vec3 sunLight = vec3(Brightness(uObjectLight.y) * uDaylight);
        vec3 around = max(max(blockLight, sunLight), vec3(0.06));
        light = vColor.rgb * (0.35 + 0.65 * FaceShade(vNormal)) * around;
    }
    vec3 color = base.rgb * light;
    vec3 toPoint = vWorld - uCamera;
    vec3 fogColor = uFogColor;
    if (uUnderwater) {
        // Water swallows red first, and scatters a little of its own blue.
        color = color * mix(vec3(1.0), uWaterColor * 2.2, 0.5) + uWaterColor * 0.3;
        fogColor = WaterColor(normalize(toPoint));
    } else if (uHasSky) {
        fogColor = FogSkyColor(normalize(toPoint));
    }
    // Per fragment: large triangles would smear an interpolated distance.
    float fog = smoothstep(uFogRange.x, uFogRange.y, length(toPoint));
    fragColor = vec4(mix(color, fogColor, fog), base.a);
}
)";

GLuint Compile(GLenum type, const std::string& source) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(size_t(len) + 1);
        glGetShaderInfoLog(shader, len, nullptr, log.data());
        glDeleteShader(shader);
        throw std::runtime_error(std::string("shader compile failed: ") + log.data());
    }
    return shader;
}

GLuint Link(const std::string& vertex, const std::string& fragment) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment);
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        glDeleteProgram(program);
        throw std::runtime_error(std::string("shader link failed: ") + log);
    }
    return program;
}

std::string Header(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
}

}  // namespace

void SkyUniforms::Find(GLuint program) {
    hasSky = glGetUniformLocation(program, "uHasSky");
    horizon = glGetUniformLocation(program, "uSkyHorizon");
    zenith = glGetUniformLocation(program, "uSkyZenith");
    sunDir = glGetUniformLocation(program, "uSunDir");
    underwater = glGetUniformLocation(program, "uUnderwater");
    waterColor = glGetUniformLocation(program, "uWaterColor");
}

void SkyProgram::Build(bool gles) {
    program = Link(Header(gles) + SKY_VERTEX, Header(gles) + SKY + SKY_FRAGMENT);
    sky.Find(program);
    invViewProj = glGetUniformLocation(program, "uInvViewProj");
    camera = glGetUniformLocation(program, "uCamera");
}

void SceneProgram::Build(bool gles) {
    // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) on the chain of +.
    std::string vertex = Header(gles);
    vertex.append("#define REGION_ACROSS ")
        .append(std::to_string(meshregion::ACROSS))
        .append("u\n");
    vertex.append("#define REGION_HIGH ").append(std::to_string(meshregion::HIGH)).append("u\n");
    vertex.append(VERTEX);
    program = Link(vertex, Header(gles) + SKY + FRAGMENT);
    model = glGetUniformLocation(program, "uModel");
    viewProj = glGetUniformLocation(program, "uViewProj");
    camera = glGetUniformLocation(program, "uCamera");
    tint = glGetUniformLocation(program, "uTint");
    texture = glGetUniformLocation(program, "uTexture");
    mode = glGetUniformLocation(program, "uMode");
    alphaCut = glGetUniformLocation(program, "uAlphaCut");
    fogColor = glGetUniformLocation(program, "uFogColor");
    fogRange = glGetUniformLocation(program, "uFogRange");
    daylight = glGetUniformLocation(program, "uDaylight");
    packed = glGetUniformLocation(program, "uPacked");
    objectLight = glGetUniformLocation(program, "uObjectLight");
    sky.Find(program);
}
